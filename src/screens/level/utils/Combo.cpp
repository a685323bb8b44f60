// The combo picture: x2 to x5 with its sound, played over the play screen.
#include "screens/level/utils/Combo.h"

#include <algorithm>
#include <string>

#include "platform/display/Clip.h"
#include "platform/sound/Sound.h"
#include "resources/GameLocales.h"
#include "resources/StringsManager.h"
#include "tarnquill/utils/ClassHelper.h"
#include "utils/helpers/FrameHelper.h"

namespace pelloria {

// Plays a short picture and sound for a combo, then takes its clip off the parent. Sounds are
// loaded once here, while doTranslate loads the pictures and has to run again when the language
// changes. showCombo does not attach the clip, so the caller has to put it on a parent for each
// showing.
Combo::Combo(std::shared_ptr<platform::Clip> clip)
    : AbstractViewManager(clip ? std::move(clip) : std::make_shared<platform::Clip>()) {
  viewComponent->stop();
  viewComponent->setMouseEnabled(false);
  viewComponent->setMouseChildren(false);
  comboPlace = viewComponent->getChildByNameAs<platform::Container>("comboPlace");
  if (!comboPlace) {
    comboPlace = std::make_shared<platform::Clip>();
    viewComponent->addChild(comboPlace);
  }
  for (int value = MIN_COMBO; value <= MAX_COMBO; ++value) {
    // Values 2 to 5 map to indexes 0 to 3, the size of both arrays; widening the range means
    // enlarging them.
    sounds_[static_cast<size_t>(value - MIN_COMBO)] = platform::Sound::create("sfx_combo" + std::to_string(value));
  }
  frameHelper_ = std::make_unique<FrameHelper>(viewComponent);
  doTranslate();
}

Combo::~Combo() = default;

void Combo::doTranslate() {
  const auto* strings = StringsManager::instance;
  const std::string& locale = strings ? strings->currentLocale() : GameLocales::defaultLocale;
  for (int value = MIN_COMBO; value <= MAX_COMBO; ++value) {
    const std::string base = PICTURE_PREFIX + std::to_string(value);
    auto picture = tarnquill::ClassHelper::createDisplayObjectByName(base + "_" + locale);
    // A language without its picture shows the default language's.
    if (!picture) picture = tarnquill::ClassHelper::createDisplayObjectByName(base + "_" + GameLocales::defaultLocale);
    pictures_[static_cast<size_t>(value - MIN_COMBO)] = picture;
  }
  // Swaps a picture already in place for its new translation; shownCombo_ is 0 before the first
  // combo, which would give a negative index.
  if (shownCombo_ >= MIN_COMBO && comboPlace->numChildren() > 0) {
    comboPlace->removeChildren();
    if (const auto& picture = pictures_[static_cast<size_t>(shownCombo_ - MIN_COMBO)]) comboPlace->addChild(picture);
  }
}

void Combo::showCombo(int combo) {
  if (combo < MIN_COMBO) return;
  // A combo of 7 becomes 5 and so uses index 5 − 2 = 3.
  combo = std::min(combo, MAX_COMBO);
  shownCombo_ = combo;
  const size_t index = static_cast<size_t>(combo - MIN_COMBO);
  // The last picture stays in place after its run, so it is removed before the new one goes in.
  comboPlace->removeChildren();
  if (pictures_[index]) comboPlace->addChild(pictures_[index]);
  playSound(sounds_[index]);
  frameHelper_->waitForFrame(FrameHelper::Frame(viewComponent->totalFrames()), [this] { onLastFrame(); });
  viewComponent->gotoAndPlay(1);
}

void Combo::onLastFrame() {
  viewComponent->stop();
  removeFromParent();
}

}  // namespace pelloria
