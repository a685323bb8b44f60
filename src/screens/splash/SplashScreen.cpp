// The splash: its clip, its music at "meow" and the report at its end label.
#include "screens/splash/SplashScreen.h"

#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/sound/Sound.h"
#include "screens/ApplicationLink.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

namespace {
// Takes the splash from its art class to one report to the application, along a chain of frame
// labels. Playing starts at the start label, the "meow" label brings the music and sets the wait
// for the end label, and that one calls onEnd(). Losing and regaining focus stops the clip and
// plays it on between these steps.
std::shared_ptr<platform::Clip> splashClip(bool shortSplash) {
  const char* name = shortSplash ? SplashScreen::CLASS_SHORT : SplashScreen::CLASS_FULL;
  auto clip = std::dynamic_pointer_cast<platform::Clip>(tarnquill::ClassHelper::createDisplayObjectByName(name));
  if (!clip) {
    // Without its art the splash still ends, a frame after it starts.
    platform::trace("splash: no art class {}", name);
    clip = std::make_shared<platform::Clip>();
  }
  clip->stop();
  return clip;
}
}  // namespace

SplashScreen::SplashScreen(bool shortSplash)
    : AbstractViewManager(splashClip(shortSplash)),
      shortSplash_(shortSplash),
      frameHelper(std::make_unique<FrameHelper>(viewComponent)) {}

SplashScreen::~SplashScreen() = default;

void SplashScreen::onScreenShown() {
  AbstractViewManager::onScreenShown();
  startAnimation();
}

void SplashScreen::startAnimation() {
  if (!viewComponent->hasLabel(LABEL_START)) {
    // Without the start label neither wait is set up, so this one-frame delay is what leads to
    // onEnd(), and no music plays.
    frameHelper->delayCall(1, [this] { onEnd(); });
    return;
  }
  viewComponent->gotoAndPlay(LABEL_START);
  frameHelper->waitForFrame(LABEL_MEOW, [this] { onMeow(); });
}

void SplashScreen::onMeow() {
  playMusic(platform::Sound::create(shortSplash_ ? MUSIC_SHORT : MUSIC_FULL), true);
  frameHelper->waitForFrame(LABEL_END, [this] { onEnd(); });
}

void SplashScreen::onEnd() {
  // A later call returns here, so the application is told at most once.
  if (finished_) return;
  finished_ = true;
  if (ApplicationLink::instance) ApplicationLink::instance->onSplashShown();
}

void SplashScreen::deactivate() {
  // A clip that already stands still is left unmarked, so activate() won't start a clip that
  // deactivate() didn't stop.
  if (!viewComponent->isPlaying()) return;
  viewComponent->stop();
  stoppedByFocus_ = true;
}

void SplashScreen::activate() {
  if (!stoppedByFocus_) return;
  stoppedByFocus_ = false;
  viewComponent->play();
}

}  // namespace pelloria
