// The saved settings: defaults, what a stored record gives, and a save on every change.
#include <gtest/gtest.h>

#include "system/AudioManager.h"
#include "system/PlatformHooks.h"
#include "system/SystemProperties.h"
#include "platform/core/Trace.h"
#include "platform/sound/SoundLibrary.h"
#include "platform/sound/SoundMixer.h"
#include "platform/store/LocalStore.h"
#include "support/RecordingAudioBackend.h"
#include "support/TempDir.h"

using namespace pelloria;
using nlohmann::json;

namespace {

// Checks how the three saved flags are read at the start, written on each change and passed on to
// the level and to the music. Every test works in its own temporary directory, and the properties
// are static, so they are reset around each one. stored() and startWith() both close the open
// stores, which makes the file the only link between what was written and what is read next.
class SystemPropertiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Trace::startCapture();
    platform::LocalStore::setDataDirectory(dir.path());
    SystemProperties::reset();
    PlatformHooks::reset();
  }
  void TearDown() override {
    SystemProperties::reset();
    PlatformHooks::reset();
    platform::LocalStore::setDataDirectory({});
    platform::Trace::stopCapture();
  }
  // The settings file as the next start would read it.
  json stored() {
    // With the stores closed, getLocal has to open the file again, so the result is what was
    // really written and not what was still held in memory. Without a saved record the result is
    // null.
    platform::LocalStore::closeAll();
    return platform::LocalStore::getLocal("settings")->get("settings");
  }
  void startWith(const std::string& fileContent) {
    // The file must be in place before the stores are closed and the properties reset, so that
    // init reads this content.
    pelloria::test::TempDir::write(dir / "settings.json", fileContent);
    platform::LocalStore::closeAll();
    SystemProperties::reset();
    SystemProperties::init();
  }
  pelloria::test::TempDir dir;
};

TEST_F(SystemPropertiesTest, WhatAStoredRecordGives) {
  struct Row {
    const char* what;
    std::string file;  // empty: no file
    bool sound, music, blind;
  };
  // Two rules meet here. If "settings" is an object, a flag that is missing or not a boolean is
  // off: a record with only soundOn true turns the music off. If there is no such object, as with
  // the 7 or the damaged file, the defaults hold: sound and music on, blind mode off.
  const Row rows[] = {
      {"first run", "", true, true, false},
      {"all stored", R"({"settings": {"soundOn": false, "musicOn": true, "blindMode": true}})", false, true, true},
      {"a flag missing is off", R"({"settings": {"soundOn": true}})", true, false, false},
      {"a flag that is not a boolean is off", R"({"settings": {"soundOn": "yes", "musicOn": 1, "blindMode": true}})",
       false, false, true},
      {"not a record", R"({"settings": 7})", true, true, false},
      {"another key only", R"({"other": {"soundOn": false}})", true, true, false},
      {"a damaged file", R"({"settings": {"soundOn": fal)", true, true, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // Clears the file of the row before; otherwise a row without a file would read its neighbour's
    // settings.
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir.path());
    // startWith would write an empty file, which is not the same as having none.
    if (r.file.empty()) {
      platform::LocalStore::closeAll();
      SystemProperties::reset();
      SystemProperties::init();
    } else {
      startWith(r.file);
    }
    EXPECT_EQ(SystemProperties::soundOn(), r.sound);
    EXPECT_EQ(SystemProperties::musicOn(), r.music);
    EXPECT_EQ(SystemProperties::blindMode(), r.blind);
  }
}

TEST_F(SystemPropertiesTest, EveryChangeSavesTheWholeRecordAtOnce) {
  SystemProperties::init();
  // Starting up with the defaults writes nothing; the record appears with the first change.
  EXPECT_TRUE(stored().is_null());
  SystemProperties::setSoundOn(true);  // the value it already has: still saved
  EXPECT_EQ(stored(), (json{{"soundOn", true}, {"musicOn", true}, {"blindMode", false}}));
  SystemProperties::setMusicOn(false);
  EXPECT_EQ(stored(), (json{{"soundOn", true}, {"musicOn", false}, {"blindMode", false}}));
  SystemProperties::setBlindMode(true);  // no level controller yet: only saved
  EXPECT_EQ(stored(), (json{{"soundOn", true}, {"musicOn", false}, {"blindMode", true}}));
  // The next start reads what was saved.
  SystemProperties::reset();
  SystemProperties::init();
  // Both values differ from the defaults, so they can only have come from the file.
  EXPECT_FALSE(SystemProperties::musicOn());
  EXPECT_TRUE(SystemProperties::blindMode());
}

TEST_F(SystemPropertiesTest, ChangesReachTheirListeners) {
  SystemProperties::init();
  int toggles = 0;
  PlatformHooks::levelManagerBlindModeToggle = [&] { ++toggles; };
  SystemProperties::setBlindMode(true);
  SystemProperties::setBlindMode(true);
  // The second call sets the value already held and still reaches the hook: it fires per call, not
  // per change.
  EXPECT_EQ(toggles, 2);

  platform::SoundMixer::setBackend(nullptr);
  AudioManager audio;
  platform::SoundLibrary::registerWav("m", pelloria::test::silentWav(500));
  auto channel = audio.playMusic(platform::Sound::create("m"));
  // The music is muted, not stopped: the same channel stays and is back at full volume when the
  // flag returns.
  SystemProperties::setMusicOn(false);
  EXPECT_DOUBLE_EQ(channel->volume(), 0.0);
  SystemProperties::setMusicOn(true);
  EXPECT_DOUBLE_EQ(channel->volume(), 1.0);
  audio.stopMusic();
  platform::SoundLibrary::clear();
}

TEST_F(SystemPropertiesTest, PlatformNames) {
  SystemProperties::init();
  struct Row {
    int id;
    const char* name;
  };
  // Ids outside the known ones, here 0 and 7, give an empty name and no failure.
  const Row rows[] = {{1, "Android"}, {2, "Facebook"}, {3, "VK"}, {0, ""}, {7, ""}};
  for (const auto& r : rows) {
    SystemProperties::platformId = r.id;
    EXPECT_EQ(SystemProperties::platformName(), r.name);
  }
  EXPECT_EQ(SystemProperties::socialPlatformName(), "");  // no social layer yet
  // platformId is still 7 from the last row, which has no name, so "Facebook" can only come from
  // the 2 this hook returns.
  PlatformHooks::socialPlatformId = [] { return 2; };
  EXPECT_EQ(SystemProperties::socialPlatformName(), "Facebook");
  EXPECT_STREQ(SystemProperties::APP_VERSION, "1.1.4");
}

}  // namespace
