// The backdrop between levels.
#include "screens/level/BetweenLevelScreen.h"

#include "platform/display/Clip.h"
#include "screens/PopupArt.h"

namespace pelloria {

BetweenLevelScreen::BetweenLevelScreen() : AbstractScreen(popupArt(CLASS_NAME, "between-level screen")) {}

}  // namespace pelloria
