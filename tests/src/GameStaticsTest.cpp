// The game's process-wide state starts over in one call.
#include "GameStatics.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "AbstractPelloria.h"
#include "data/DataHooks.h"
#include "data/EmbeddedFiles.h"
#include "data/tutorial/TutorialManager.h"
#include "data/user/RecordLinks.h"
#include "data/user/User.h"
#include "game/balls/BallView.h"
#include "game/balls/DesaturatableClip.h"
#include "network/commands/GenericCommand.h"
#include "platform/display/Stage.h"
#include "resources/StringsLibrary.h"
#include "screens/AbstractScreen.h"
#include "screens/ScreenManager.h"
#include "screens/start/LevelPopupHooks.h"
#include "system/PlatformHooks.h"
#include "system/SystemProperties.h"
#include "tarnquill/utils/SoundPlayer.h"

namespace pelloria {
namespace {

// Changes each listed piece of process-wide state, checks that the change shows, resets everything
// in one call and checks that the piece is back to its starting value. Each table row pairs a
// change with a test for freshness, and a single loop drives them all. The stub's methods do
// nothing; the test needs it only as an object whose address differs from that of the default
// tutorials.
struct NoTutorials : RecordTutorials {
  void clear() override {}
  bool isSpecificUpgradeActive() override { return false; }
  const Upgrade* specificTutorialUpgrade() override { return nullptr; }
  void finishSpecificTutorial() override {}
  void updateTutorialStates() override {}
};

TEST(GameStaticsTest, EachSlotIsAsANewProcessFindsIt) {
  NoTutorials tutorials;
  // Held for the whole test on purpose. The screen manager's pointer to the stage would also
  // expire if the stage died, so keeping it alive means only the reset can make it expire.
  auto stage = std::make_shared<platform::Stage>();
  // The freshness test has to be false after the change and true after the reset. Most slots are
  // fresh when empty or zero, but some have another start: the record link is compared by address,
  // the embedded file by content, and the ball sizes with their starting diameters.
  struct Row {
    const char* what;
    std::function<void()> change;
    std::function<bool()> fresh;
  };
  const std::vector<Row> rows = {
      {"a platform hook", [] { PlatformHooks::socialPlatformId = [] { return 2; }; },
       [] { return !PlatformHooks::socialPlatformId; }},
      {"a data hook", [] { DataHooks::current().getString = [](std::string_view) { return std::string("x"); }; },
       [] { return !DataHooks::current().getString; }},
      {"a record link", [&tutorials] { RecordLinks::setTutorials(&tutorials); },
       [&tutorials] { return &RecordLinks::tutorials() != &tutorials; }},
      {"a level popup hook", [] { LevelPopupHooks::showInterstitialAd = [] {}; },
       [] { return !LevelPopupHooks::showInterstitialAd; }},
      {"the tap sound", [] { tarnquill::SoundPlayer::playSfx = [](const auto&) {}; },
       [] { return !tarnquill::SoundPlayer::playSfx; }},
      {"the server's message screen", [] { GenericCommand::showMessageScreen = [](const auto&, const auto&) {}; },
       [] { return !GenericCommand::showMessageScreen; }},
      {"the level's grey-out", [] { DesaturatableClip::levelDesaturated = [] { return true; }; },
       [] { return !DesaturatableClip::levelDesaturated; }},
      {"an embedded-file override", [] { EmbeddedFiles::setOverride("levels_config", "[]"); },
       [] { return EmbeddedFiles::find("levels_config") != std::optional<std::string_view>("[]"); }},
      {"the string table", [] { StringsLibrary::setCurrentStrings("strings_rus_config"); },
       [] { return StringsLibrary::currentStrings().empty(); }},
      {"the settings", [] { SystemProperties::platformId = 2; }, [] { return SystemProperties::platformId == 0; }},
      {"the server time", [] { User::setServerTime(5); }, [] { return !User::serverTime(); }},
      {"the ball sizes", [] { BallView::setCellDiameter(90); },
       [] { return BallView::diameter == BallView::kStartDiameter && BallView::collisionDiameter == 43; }},
      {"the tutorials' pending update", [] { TutorialManager::needUpdateTutorials = true; },
       [] { return !TutorialManager::needUpdateTutorials; }},
      {"the back-key order", [] { AbstractScreen::backKeyPriority = 4; },
       [] { return AbstractScreen::backKeyPriority == 0; }},
      {"the build size",
       [] {
         // Freshness asks only whether a size is set, so any rectangle would do here.
         ScreenManager::buildScreenSize = platform::Rect{0, 0, 800, 1280};
       },
       [] { return !ScreenManager::buildScreenSize; }},
      {"the views' stage", [&stage] { ScreenManager::stage = stage; }, [] { return ScreenManager::stage.expired(); }},
      {"the server address", [] { AbstractPelloria::serverURL = "http://example.test"; },
       [] { return AbstractPelloria::serverURL.empty(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    row.change();
    // Without this check a row whose change had no effect would pass even if the reset forgot its
    // slot.
    EXPECT_FALSE(row.fresh()) << "the change shows";
    // Runs once per row, so each change is undone before the next one and the last reset leaves
    // nothing behind for later tests.
    resetGameStatics();
    EXPECT_TRUE(row.fresh());
  }
}

}  // namespace
}  // namespace pelloria
