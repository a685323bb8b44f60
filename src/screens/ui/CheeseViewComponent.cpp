// The cheese counter.
#include "screens/ui/CheeseViewComponent.h"

#include <string>

#include "analytics/AnalyticsManager.h"
#include "data/tutorial/TutorialManager.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "platform/sound/Sound.h"
#include "screens/AbstractScreen.h"
#include "screens/ScreenManager.h"
#include "utils/helpers/HudText.h"
#include "utils/helpers/TextHelper.h"

namespace pelloria {

namespace {
tarnquill::ListenerId cheeseId(const void* owner) { return {owner, "CheeseViewComponent::onCheeseChanged"}; }
platform::ListenerId tapId(const void* owner) { return {owner, "CheeseViewComponent::onTap"}; }
}  // namespace

// Without a parent screen the counter only displays: the clip gets no hand cursor and no click
// listener. With one, the raw pointer is kept, so the screen must outlive the counter. The number
// is not written here; it comes with the first updateView or cheese change.
CheeseViewComponent::CheeseViewComponent(std::shared_ptr<platform::Clip> clip, AbstractScreen* parentScreen)
    : AbstractViewManager(std::move(clip)), parentScreen_(parentScreen) {
  if (viewComponent) {
    // A live value: written here, never by a text list.
    numberText_ = HudText::find(viewComponent, NUMBER_TEXT).field();
    if (parentScreen_) {
      viewComponent->setButtonMode(true);
      viewComponent->setUseHandCursor(true);
      // A click on the icon or the number then counts as one on the whole clip.
      viewComponent->setMouseChildren(false);
      viewComponent->addEventListener(
          platform::Event::CLICK, tapId(this), [this](platform::Event&) { onTap(); }, lifeToken());
    }
  }
  bind();
}

// The user may have been destroyed first, so the raw pointer is used only while its life token
// holds. The clip is shared and can outlive this object, hence its listener is removed too.
CheeseViewComponent::~CheeseViewComponent() {
  if (user_ && !userAlive_.expired()) user_->removeEventListener(User::EVENT_CHEESE_CHANGED, cheeseId(this));
  if (viewComponent) viewComponent->removeEventListener(platform::Event::CLICK, tapId(this));
}

// Keeps the present user as long as it lives, even if currentUser has changed, which also prevents
// a second listener. With no user yet it does nothing; updateView calls it again, so a counter
// built before the profile is loaded attaches later.
void CheeseViewComponent::bind() {
  if (user_ && !userAlive_.expired()) return;
  User* user = ProfileManager::currentUser;
  if (!user) return;
  user_ = user;
  userAlive_ = user->lifeToken();
  user->addEventListener(
      User::EVENT_CHEESE_CHANGED, cheeseId(this), [this](const tarnquill::EventArgs&) { updateView(); }, lifeToken());
}

void CheeseViewComponent::updateView() {
  bind();
  if (!user_ || userAlive_.expired()) return;
  TextHelper::setText(numberText_, std::to_string(user_->cheeseAmount()));
}

void CheeseViewComponent::onTap() {
  // During the guided upgrade a tap is ignored entirely: no sound, no shop, no analytics.
  if (TutorialManager::instance && TutorialManager::instance->isSpecificUpgradeActive()) return;
  playSound(platform::Sound::create(TAP_SOUND));
  // shared_from_this requires the screen to be owned by a shared_ptr. The cast only restores the
  // screen's type.
  if (ScreenManager::instance && parentScreen_)
    ScreenManager::instance->showShopScreen(
        std::static_pointer_cast<AbstractScreen>(parentScreen_->shared_from_this()));
  if (AnalyticsManager::instance) AnalyticsManager::instance->onBuyCheesePlusPressed();
}

}  // namespace pelloria
