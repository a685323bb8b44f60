// The lives counter.
#include "screens/ui/LivesViewComponent.h"

#include "data/tutorial/TutorialManager.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "platform/sound/Sound.h"
#include "screens/ScreenManager.h"

namespace pelloria {

namespace {
// Supplies the player's lives to the base class's per-frame refresh, which calls timer(), amount()
// and maxAmount() while the clip is on the stage. These read the current user afresh at every
// call, so a change of user needs no rebinding. With taps enabled, a click on the clip goes
// through onTap() to the buy-lives popup.
platform::ListenerId tapId(const void* owner) { return {owner, "LivesViewComponent::onTap"}; }
}  // namespace

LivesViewComponent::LivesViewComponent(std::shared_ptr<platform::Clip> clip, bool clickEnable,
                                       const std::string& amountName, const std::string& timerName)
    : TimedValueComponent(std::move(clip), amountName, timerName), clickEnable_(clickEnable) {
  if (!viewComponent || !clickEnable_) return;
  viewComponent->setButtonMode(true);
  viewComponent->setUseHandCursor(true);
  // The clip itself becomes the click target, wherever inside it the tap lands.
  viewComponent->setMouseChildren(false);
  viewComponent->addEventListener(
      platform::Event::CLICK, tapId(this), [this](platform::Event&) { onTap(); }, lifeToken());
}

LivesViewComponent::~LivesViewComponent() {
  if (viewComponent) viewComponent->removeEventListener(platform::Event::CLICK, tapId(this));
}

int64_t LivesViewComponent::timer() {
  User* user = ProfileManager::currentUser;
  return user ? user->nextLifeTime() : 0;
}

// Without a user the amount and the maximum are both 0, which refresh() treats as full: it shows 0
// and no countdown.
int LivesViewComponent::amount() {
  User* user = ProfileManager::currentUser;
  return user ? user->lives() : 0;
}

int LivesViewComponent::maxAmount() {
  const User* user = ProfileManager::currentUser;
  return user ? user->maxLives() : 0;
}

void LivesViewComponent::onTap() {
  // Tested before the sound, so a tap during a guided upgrade does nothing at all.
  if (TutorialManager::instance && TutorialManager::instance->isSpecificUpgradeActive()) return;
  playSound(platform::Sound::create(TAP_SOUND));
  if (ScreenManager::instance) ScreenManager::instance->showBuyLivesScreen();
}

}  // namespace pelloria
