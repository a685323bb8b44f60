// Runner's bomb store.
#include "game/hamsters/runner/BombsContainer.h"

#include <algorithm>

#include "platform/display/Clip.h"
#include "platform/sound/Sound.h"

namespace pelloria {

// Shows a bomb count as one of a fixed set of pictures and passes the charge on to the bar. The
// count has to be set first, because showProduction plays whichever picture setBombsProduced left
// showing.
BombsContainer::BombsContainer(std::shared_ptr<platform::Clip> clip)
    : AbstractViewManager(clip ? std::move(clip) : std::make_shared<platform::Clip>()) {
  bombViews = std::make_unique<ViewSwitcher>(viewComponent);
  // Names count from one and keys from zero, so "bomb3" is view 2, matching the shownPicture - 1
  // used to show it.
  for (int i = 0; i < MAX_PICTURE; ++i) bombViews->addViewByName("bomb" + std::to_string(i + 1), i);
  chargeProgress = std::make_shared<BombChargeProgress>(viewComponent->getChildByNameAs<platform::Clip>("progressBar"));
  producedSound_ = platform::Sound::create("sfx_bombProduced");
  setBombsProduced(0);
}

BombsContainer::~BombsContainer() = default;

void BombsContainer::setBombsProduced(int amount) {
  shownPicture = std::clamp(amount, 0, MAX_PICTURE);
  if (shownPicture == 0) {
    bombViews->clear();
  } else {
    bombViews->showView(shownPicture - 1);
  }
  viewComponent->setButtonMode(amount > 0);
}

void BombsContainer::setProgress(double fraction) { chargeProgress->setProgress(fraction); }

int BombsContainer::showProduction() {
  auto picture = std::dynamic_pointer_cast<platform::Clip>(bombViews->currentView());
  if (shownPicture == 0 || !picture) return 0;
  picture->gotoAndPlay("production_effect");
  playSound(producedSound_);
  // A picture of 20 frames gives 18; a very short one gives 0, not a negative wait.
  return std::max(0, picture->totalFrames() - 2);
}

}  // namespace pelloria
