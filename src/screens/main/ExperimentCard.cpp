// The title card of an experiment's page.
#include "screens/main/ExperimentCard.h"

#include "data/experiment/ExperimentProgress.h"
#include "data/experiment/ExperimentResources.h"
#include "platform/anim/Tweener.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "platform/sound/Sound.h"
#include "screens/ScreenManager.h"
#include "tarnquill/utils/ClassHelper.h"
#include "utils/helpers/TextHelper.h"

namespace pelloria {

namespace {
// Binds one clip of a map page to one experiment at a time. setExperimentProgress stores the
// pointer and swaps the picture, then updateView writes the name and lets setViewType choose
// between the open and the locked parts. A tap reaches the screen manager only while the
// experiment is unlocked. The unlock sequence keeps its callback until a delayed call fires, and
// it is the experiment stored at that moment that the callback gets.
platform::ListenerId tapId(const void* owner) { return {owner, "ExperimentCard::onTap"}; }
}  // namespace

ExperimentCard::ExperimentCard(std::shared_ptr<platform::Clip> clip) : AbstractViewManager(std::move(clip)) {
  unlockSound_ = platform::Sound::create(UNLOCK_SOUND);
  if (!viewComponent) return;
  number_ = viewComponent->getChildByName("experimentNumber");
  numberLocked_ = viewComponent->getChildByName("experimentNumber_locked");
  lockedMessage_ = viewComponent->getChildByName("experimentLocked");
  imageContainer_ = viewComponent->getChildByNameAs<platform::Container>("experimentImageContainer");
  viewComponent->setButtonMode(true);
  viewComponent->addEventListener(
      platform::Event::CLICK, tapId(this), [this](platform::Event&) { onTap(); }, lifeToken());
}

ExperimentCard::~ExperimentCard() {
  // The delayed call is registered with a plain pointer to this card, so it has to go before the
  // card does.
  platform::Tweener::killDelayedCallsOf(this);
  if (viewComponent) viewComponent->removeEventListener(platform::Event::CLICK, tapId(this));
}

void ExperimentCard::setExperimentProgress(ExperimentProgress* experiment) {
  experiment_ = experiment;
  if (imageContainer_) {
    // The old picture goes first, even when the experiment is null or has no clip name, so no
    // other experiment's picture stays behind.
    imageContainer_->removeChildren();
    const auto name = experiment ? ExperimentResources::getClipName(experiment->type()) : std::nullopt;
    if (name) {
      if (auto picture = tarnquill::ClassHelper::createDisplayObjectByName(*name)) imageContainer_->addChild(picture);
    }
  }
  updateView();
}

void ExperimentCard::updateView() {
  if (!viewComponent) return;
  if (!experiment_) {
    hide();
    return;
  }
  show();
  const std::string name = ExperimentResources::getName(experiment_->type());
  TextHelper::setText(number_, name);
  TextHelper::setText(numberLocked_, name);
  setViewType(!experiment_->unlocked());
}

void ExperimentCard::setViewType(bool locked) {
  lockedLook_ = locked;
  if (lockedMessage_) lockedMessage_->setVisible(locked);
  if (numberLocked_) numberLocked_->setVisible(locked);
  if (imageContainer_) imageContainer_->setVisible(!locked);
  if (number_) number_->setVisible(!locked);
  if (viewComponent) viewComponent->setUseHandCursor(!locked);
}

void ExperimentCard::showUnlockAnimation(std::function<void(ExperimentProgress&)> callback) {
  unlockCallback_ = std::move(callback);
  // Forces the locked look even if the experiment is already unlocked; the open look comes back
  // with the next updateView.
  setViewType(true);
  playSound(unlockSound_);
  // A second call within the wait starts it over, and only the newer callback runs.
  platform::Tweener::killDelayedCallsTo(this, &ExperimentCard::onUnlockShown);
  platform::Tweener::delayedCall(UNLOCK_TIME, this, &ExperimentCard::onUnlockShown);
}

void ExperimentCard::onUnlockShown() {
  // Emptied before the call, so a callback that starts another unlock does not have its new
  // callback wiped.
  auto callback = std::move(unlockCallback_);
  unlockCallback_ = nullptr;
  if (callback && experiment_) callback(*experiment_);
}

void ExperimentCard::onTap() {
  if (!experiment_ || !experiment_->unlocked()) return;
  playSound(platform::Sound::create(TAP_SOUND));
  if (ScreenManager::instance) ScreenManager::instance->showExperimentComicsStart(*experiment_);
}

}  // namespace pelloria
