// The combo picture over the play screen: x2 to x5 in the current language, with its sound.
#pragma once

#include <array>
#include <memory>

#include "utils/viewmanagers/AbstractViewManager.h"

namespace platform {
class Sound;
}

namespace pelloria {

class FrameHelper;

class Combo : public AbstractViewManager {
 public:
  static constexpr int MIN_COMBO = 2;
  static constexpr int MAX_COMBO = 5;
  // The pictures are this prefix, the value, "_" and the language code ("combo_x3_eng").
  static constexpr const char* PICTURE_PREFIX = "combo_x";

  // The combo clip with its child "comboPlace".
  explicit Combo(std::shared_ptr<platform::Clip> clip);
  ~Combo() override;

  // The four pictures anew for the current language.
  void doTranslate();
  // Below 2 nothing; else (at most 5) the picture and sound of the value, the clip from frame
  // 1, and off its parent at its last frame. A new combo meanwhile restarts it.
  void showCombo(int combo);
  // The combo shown last (0 before any).
  int shownCombo() const { return shownCombo_; }

  std::shared_ptr<platform::Container> comboPlace;

 private:
  void onLastFrame();

  std::array<std::shared_ptr<platform::DisplayObject>, 4> pictures_;
  std::array<std::shared_ptr<platform::Sound>, 4> sounds_;
  std::unique_ptr<FrameHelper> frameHelper_;
  int shownCombo_ = 0;
};

}  // namespace pelloria
