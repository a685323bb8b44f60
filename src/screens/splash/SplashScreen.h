// The studio's splash, the first screen of every run: the full one on the first run, a short
// one after; it tells the application when its animation has ended.
#pragma once

#include <memory>

#include "utils/helpers/FrameHelper.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

class SplashScreen : public AbstractViewManager {
 public:
  static constexpr const char* CLASS_FULL = "spalshBKD";
  static constexpr const char* CLASS_SHORT = "spalshBKDShort";
  static constexpr const char* MUSIC_FULL = "splashMusic";
  static constexpr const char* MUSIC_SHORT = "soundSplashShort";
  static constexpr const char* LABEL_START = "start";
  static constexpr const char* LABEL_MEOW = "meow";
  static constexpr const char* LABEL_END = "BKDSplash_end";

  explicit SplashScreen(bool shortSplash = false);
  ~SplashScreen() override;

  // The view's hook, then the animation.
  void onScreenShown() override;
  // Plays from "start" and waits for "meow".
  void startAnimation();
  // Focus lost: the clip stops where it is. Focus back: it plays on from there.
  void deactivate();
  void activate();

  bool shortSplash() const { return shortSplash_; }
  // The end label was reached and the application told.
  bool finished() const { return finished_; }

 private:
  void onMeow();
  void onEnd();

  bool shortSplash_;
  std::unique_ptr<FrameHelper> frameHelper;
  bool finished_ = false;
  bool stoppedByFocus_ = false;
};

}  // namespace pelloria
