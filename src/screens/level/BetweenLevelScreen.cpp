// The backdrop between levels.
#include "screens/level/BetweenLevelScreen.h"

#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

namespace {
std::shared_ptr<platform::Clip> backdrop() {
  auto clip = tarnquill::ClassHelper::createClipByName(BetweenLevelScreen::CLASS_NAME);
  if (!clip) {
    platform::trace("between-level screen: no art class {}", BetweenLevelScreen::CLASS_NAME);
    clip = std::make_shared<platform::Clip>();
  }
  return clip;
}
}  // namespace

BetweenLevelScreen::BetweenLevelScreen() : AbstractScreen(backdrop()) {}

}  // namespace pelloria
