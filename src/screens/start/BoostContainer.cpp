// A booster slot of the level start popup.
#include "screens/start/BoostContainer.h"

#include "data/boosters/Booster.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "screens/AbstractPopupScreen.h"
#include "screens/ScreenManager.h"
#include "screens/options/CounterTextView.h"
#include "screens/ui/BoosterButton.h"

namespace pelloria {

namespace {
// Keeps one slot in step with its booster and the player's stock. setBooster() builds the button
// and works out isActive_, a click either flips that flag or opens the info popup, and
// updateView() redraws the parts from the booster, the owned count and the flag. The choice is
// written to the user on a toggle and when the info popup closes, so a later setBooster() for the
// same type can read it back.
tarnquill::ListenerId infoHiddenId(const void* owner) { return {owner, "BoostContainer::onInfoHidden"}; }
platform::ListenerId clickId(const void* owner) { return {owner, "BoostContainer::onButtonClick"}; }

void setShown(const std::shared_ptr<platform::DisplayObject>& object, bool on) {
  if (object) object->setVisible(on);
}
}  // namespace

BoostContainer::BoostContainer(std::shared_ptr<platform::Clip> clip) : AnimatedViewManager(std::move(clip)) {
  // Without a clip the parts stay null, and the code below checks them before use.
  if (!viewComponent) return;
  // Only the booster's button takes taps.
  viewComponent->setMouseEnabled(false);
  boosterContainer_ = viewComponent->getChildByNameAs<platform::Container>(BOOSTER_CONTAINER);
  iconPlus_ = viewComponent->getChildByName(ICON_PLUS);
  freeTag_ = viewComponent->getChildByName(FREE_TAG);
  activeMark_ = viewComponent->getChildByName(ACTIVE_MARK);
  glow_ = viewComponent->getChildByName(GLOW);
  for (const auto& part : {iconPlus_, activeMark_, glow_, freeTag_}) {
    if (part) part->setMouseEnabled(false);
    // Switching off a part doesn't stop its children from taking taps, so those of a container are
    // switched off too.
    if (auto container = std::dynamic_pointer_cast<platform::Container>(part)) container->setMouseChildren(false);
  }
  if (auto counterClip = viewComponent->getChildByNameAs<platform::Clip>(COUNTER))
    counter_ = std::make_shared<CounterTextView>(counterClip);
  updateView();
}

BoostContainer::~BoostContainer() {
  stopListeningToInfo();
  if (button_) button_->removeEventListener(platform::Event::CLICK, clickId(this));
}

std::shared_ptr<Booster> BoostContainer::booster() const { return button_ ? button_->booster() : nullptr; }

int BoostContainer::ownedAmount() const {
  auto b = booster();
  User* user = ProfileManager::currentUser;
  return b && user ? user->getBoosterAmount(b->boosterType()) : 0;
}

void BoostContainer::setBooster(std::shared_ptr<Booster> value) {
  // Done first, so that closing a popup opened for the old booster can't change the flag of the
  // new one.
  stopListeningToInfo();
  if (button_) {
    button_->removeEventListener(platform::Event::CLICK, clickId(this));
    button_->deactivate();
  }
  button_.reset();
  if (boosterContainer_) boosterContainer_->removeChildren();
  if (!value) {
    isActive_ = false;
    updateView();
    return;
  }
  User* user = ProfileManager::currentUser;
  const bool free = value->free();
  button_ = std::make_shared<BoosterButton>(value);
  // ownedAmount() finds the booster through button_, so the button must be made before this line.
  // A saved selection with 0 owned doesn't count; with 2 owned and selected the slot starts
  // active.
  isActive_ = free || (ownedAmount() > 0 && user && user->isBoosterSelected(value->boosterType()));
  if (free) {
    // A free booster is always used: its button takes no taps.
    button_->deactivate();
  } else {
    button_->addEventListener(
        platform::Event::CLICK, clickId(this), [this](platform::Event&) { onButtonClick(); }, lifeToken());
  }
  if (boosterContainer_ && button_->skin()) boosterContainer_->addChild(button_->skin());
  updateView();
}

void BoostContainer::setVisible(bool value) {
  AnimatedViewManager::setVisible(value);
  if (!value) {
    // Only the flag is cleared. The user's saved selection stays, so setBooster() can restore it
    // after a refresh has hidden the slot.
    isActive_ = false;
    updateView();
  }
}

void BoostContainer::updateView() {
  auto b = booster();
  const bool free = b && b->free();
  const int owned = ownedAmount();
  // A free booster with 0 owned shows the tag and no plus; one that isn't free shows the plus at 0
  // and the counter at 3. Without a booster all of them are hidden.
  setShown(iconPlus_, b && !free && owned == 0);
  setShown(freeTag_, free);
  if (counter_) {
    if (b && !free && owned > 0) {
      counter_->setAmount(owned);
      counter_->setVisible(true);
    } else {
      counter_->setVisible(false);
    }
  }
  setShown(activeMark_, isActive_);
  setShown(glow_, isActive_);
}

void BoostContainer::onButtonClick() {
  auto b = booster();
  if (!b || b->free()) return;
  User* user = ProfileManager::currentUser;
  if (ownedAmount() > 0) {
    isActive_ = !isActive_;
    updateView();
    if (user) user->setBoosterSelected(b->boosterType(), isActive_, true);
    return;
  }
  if (!ScreenManager::instance) return;
  stopListeningToInfo();
  auto popup = ScreenManager::instance->showBoosterInfoScreen(b, 1);
  if (!popup) return;
  infoPopup_ = popup;
  popup->addEventListener(
      AbstractPopupScreen::EVENT_HIDDEN, infoHiddenId(this), [this](const tarnquill::EventArgs&) { onInfoHidden(); },
      lifeToken());
}

void BoostContainer::onInfoHidden() {
  stopListeningToInfo();
  auto b = booster();
  if (!b) return;
  // Stock after the popup makes the slot active without another tap. If nothing was bought the
  // count is still 0, and the slot is saved as not selected.
  isActive_ = b->free() || ownedAmount() > 0;
  updateView();
  if (User* user = ProfileManager::currentUser) user->setBoosterSelected(b->boosterType(), isActive_, true);
}

// The popup is held weakly, so one that has already gone only leaves the pointer to reset, and a
// repeated call changes nothing.
void BoostContainer::stopListeningToInfo() {
  if (auto popup = infoPopup_.lock()) popup->removeEventListener(AbstractPopupScreen::EVENT_HIDDEN, infoHiddenId(this));
  infoPopup_.reset();
}

}  // namespace pelloria
