// The packed asset libraries and the built-in art as the build makes them: each loads, holds
// its classes, and every sound the game names is there and readable.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/Trace.h"
#include "platform/display/Ticker.h"
#include "platform/library/LibraryArchive.h"
#include "platform/library/LibraryLoader.h"
#include "platform/sound/SoundData.h"
#include "platform/sound/SoundLibrary.h"
#include "platform/time/Clock.h"
#include "platform/timeline/ClassRegistry.h"
#include "resources/BuiltinArt.h"
#include "resources/GameResources.h"
#include "resources/ResourcesConfigAndroid.h"

using namespace pelloria;

namespace {

// Loads the packed libraries and the built-in art, then asks the class registry and the sound
// library what arrived. The first test goes the game's way, through a loader with events and
// ticks, while the last opens the archives straight from their bytes. Sounds land in a store
// reached through static calls, so the fixture empties it before and after each test; the class
// registry is a fresh member for each test. The trace is captured from set-up to tear-down, which
// lets a test search it for messages.
class LibrariesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Trace::startCapture();
    platform::Clock::useManualTime(0);
    platform::Ticker::reset();
    platform::SoundLibrary::clear();
  }
  void TearDown() override {
    platform::SoundLibrary::clear();
    platform::Trace::stopCapture();
  }
  platform::ClassRegistry registry;
};

TEST_F(LibrariesTest, TheFiveLibrariesLoadThroughTheGamesLoader) {
  GameResources resources(ResourcesConfigAndroid::resourcesConfig);
  auto& loader = *resources.resourcesLibrary();
  bool loaded = false;
  std::string error;
  loader.addEventListener(ResourcesLibrary::EVENT_LOADED, tarnquill::ListenerId{this, "l"},
                          [&](const tarnquill::EventArgs&) { loaded = true; });
  loader.addEventListener(ResourcesLibrary::EVENT_LOAD_ERROR, tarnquill::ListenerId{this, "e"},
                          [&](const tarnquill::EventArgs& a) { error = a.get<std::string>(1); });
  loader.loadResources();
  // Loading advances on ticks, so the test drives them itself. The loop ends at success, at an
  // error text or after 2000 ticks; the cap turns a load that never finishes into a failed
  // assertion below, with an empty error text, instead of a hang.
  for (int i = 0; i < 2000 && !loaded && error.empty(); ++i) platform::Ticker::tick();
  ASSERT_TRUE(loaded) << error << " (asset folder " << platform::LibraryLoader::assetDirectory() << ")";
  for (const auto& r : ResourcesConfigAndroid::resourcesConfig) {
    SCOPED_TRACE(r.url);
    // The class looked for is the config's url behind a fixed prefix, so a url of "sounds" would
    // need the class "placeholder_sounds".
    const std::string placeholder = "placeholder_" + r.url;
    EXPECT_EQ(registry.kindOf(placeholder), platform::ClassRegistry::Kind::Graphic);
    auto svg = registry.graphicSource(placeholder);
    ASSERT_TRUE(svg);
    EXPECT_GT(svg->width(), 0);
  }
}

TEST_F(LibrariesTest, TheBuiltInArtHoldsWhatTheStartUpNeeds) {
  EXPECT_GT(BuiltinArt::registerInto(registry), 0);
  // Each name has to turn up twice: as a class of kind Sound in the registry and as data in the
  // sound library. SetUp emptied that library, so what is found here came from the call above.
  for (const char* name : {"splashMusic", "soundSplashShort", "musicMenu", "sfx_btnTapped01"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(registry.kindOf(name), platform::ClassRegistry::Kind::Sound);
    auto data = platform::SoundLibrary::find(name);
    ASSERT_TRUE(data);
    EXPECT_GT(data->lengthMs(), 40);
  }
  // Music loops are long enough to carry a tune, effects short.
  EXPECT_GT(platform::SoundLibrary::find("musicMenu")->lengthMs(), 8000);
  // With the loop's lower bound this leaves a window above 40 ms and below 300 ms. Both lookups
  // are dereferenced unchecked because the loop has already asserted these two names.
  EXPECT_LT(platform::SoundLibrary::find("sfx_btnTapped01")->lengthMs(), 300);
}

TEST_F(LibrariesTest, EverySoundTheGameNamesIsInALibrary) {
  BuiltinArt::registerInto(registry);
  for (const char* lib : {"level_screen", "menu_screens", "sounds", "intro", "cutscenes"}) {
    auto path = platform::LibraryLoader::resolve(lib);
    ASSERT_TRUE(path);
    // Binary mode keeps the archive's bytes exactly as stored; text mode may translate line
    // endings on some platforms.
    std::ifstream in(*path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto archive = platform::LibraryArchive::open(lib, bytes.str());
    ASSERT_TRUE(archive) << lib;
    archive->registerInto(registry);
  }
  const char* sounds[] = {
      "sfx_btnTapped01",    "sfx_btnTapped02",   "sfx_ballPopped1",    "sfx_ballPopped2",    "sfx_ballPopped3",
      "sfx_ballBlast",      "sfx_bonus",         "sfx_badball",        "sfx_hardballPopped", "sfx_magnetUp",
      "sfx_keyAdded",       "sfx_defeat",        "sfx_victory",        "sfx_star",           "sfx_timeOut",
      "sfx_combo2",         "sfx_combo3",        "sfx_combo4",         "sfx_combo5",         "sfx_cannonFrozen",
      "sfx_ballSwap",       "sfx_aimCharged",    "sfx_aimOn",          "sfx_aimOff",         "sfx_teslaShoot",
      "sfx_teslaReady",     "sfx_buttonCharged", "sfx_buttonNegative", "sfx_buttonPush",     "sfx_bombProduced",
      "sfx_wishOn",         "sfx_wishOff",       "sfx_wishCompleted",  "sfx_runnerCookie",   "sfx_runnerRunFast",
      "sfx_helmetNegative", "sfx_helmetUsed",    "sfx_helmetCharged",  "sfx_upgradeBought",  "sfx_upgradeUnlocked",
      "sfx_dailyBonus",     "sfx_btnIn01",       "sfx_btnIn02",        "sfx_btnIn03",        "sfx_swipe",
      "sfx_ballShot1",      "sfx_ballShot2",     "sfx_ballShot3",      "sfx_ballAim1",       "sfx_ballAim2",
      "sfx_ballAim3",       "sfx_bombShot",      "sfx_alarm",          "sfx_fuseBurn",       "musicMenu",
      "musicGameplay1",     "musicGameplay2",    "musicGameplay3",     "musicComics",        "musicIntro",
      "splashMusic",        "soundSplashShort"};
  // The assertion on a sound that isn't found ends the whole test, so names after it go unchecked
  // in that run. The scoped trace tells which name it was.
  for (const char* name : sounds) {
    SCOPED_TRACE(name);
    auto data = platform::SoundLibrary::find(name);
    ASSERT_TRUE(data);
    EXPECT_GT(data->lengthMs(), 20);
    EXPECT_EQ(data->sampleRate(), 22050);
  }
  // The capture began in SetUp, so this covers the built-in art and all five archives. It has to
  // run before TearDown stops the capture.
  EXPECT_FALSE(platform::Trace::capturedContains("defined already"));  // no sound in two places
}

}  // namespace
