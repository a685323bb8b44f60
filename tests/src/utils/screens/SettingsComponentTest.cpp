// The settings toggles: a click flips and stores its setting; selected shows off (hints: on).
#include "utils/screens/SettingsComponent.h"

#include <gtest/gtest.h>

#include "system/PlatformHooks.h"
#include "system/SystemProperties.h"
#include "platform/store/LocalStore.h"
#include "support/TempDir.h"
#include "support/UiFixture.h"
#include "tarnquill/ui/components/CustomButton.h"

namespace pelloria {
namespace {

class SettingsComponentTest : public test::UiTest {
 protected:
  void SetUp() override {
    // The base fixture goes first because the panel is added to its stage and the skins come from
    // its make().
    UiTest::SetUp();
    // The data directory is set before init(), so the settings are loaded from this test's own
    // empty directory and start at their defaults.
    platform::LocalStore::setDataDirectory(dir.path());
    SystemProperties::reset();
    PlatformHooks::reset();
    SystemProperties::init();
    panel = std::make_shared<platform::Clip>();
    stage->addChild(panel);
    double x = 0;
    for (const char* name : {"btnSfx", "btnMusic", "btnCbm"}) {
      auto skin = make("testButton");
      skin->setName(name);
      // The left edges are 0, 200 and 400, which the rows below use to aim their taps.
      skin->setX(x);
      x += 200;
      panel->addChild(skin);
    }
  }
  void TearDown() override {
    SystemProperties::reset();
    platform::LocalStore::closeAll();
    platform::LocalStore::setDataDirectory({});
    UiTest::TearDown();
  }
  nlohmann::json stored() {
    // Closing the stores first makes getLocal open the settings again, so the check is about what
    // was saved and not about an object still held open.
    platform::LocalStore::closeAll();
    return platform::LocalStore::getLocal("settings")->get("settings");
  }
  test::TempDir dir;
  std::shared_ptr<platform::Clip> panel;
};

TEST_F(SettingsComponentTest, AClickFlipsItsSettingStoresItAndShowsIt) {
  struct Row {
    const char* what;
    double x;  // the button's left
    const char* key;
    bool stored;
  };
  const Row rows[] = {
      {"sound off", 0, "soundOn", false},
      {"music off", 200, "musicOn", false},
      {"colour hints on", 400, "blindMode", true},
  };
  SettingsComponent settings(panel);
  // By default sound and music are on and the colour hints are off, so none of the buttons is
  // selected at first.
  EXPECT_FALSE(settings.soundButton->selected());
  EXPECT_FALSE(settings.musicButton->selected());
  EXPECT_FALSE(settings.colorBlindButton->selected());
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // The taps fall at x 50, 250 and 450, inside the three buttons in turn.
    tap(row.x + 50, 25);
    EXPECT_EQ(stored()[row.key], row.stored);
  }
  EXPECT_FALSE(SystemProperties::soundOn());
  EXPECT_FALSE(SystemProperties::musicOn());
  EXPECT_TRUE(SystemProperties::blindMode());
  EXPECT_TRUE(settings.soundButton->selected());
  EXPECT_TRUE(settings.musicButton->selected());
  EXPECT_TRUE(settings.colorBlindButton->selected());
  // A second click on the music button, at 200 + 50, flips the setting back, so a click toggles
  // and does not just switch off.
  tap(250, 25);  // music back on
  EXPECT_TRUE(SystemProperties::musicOn());
  EXPECT_FALSE(settings.musicButton->selected());
}

TEST_F(SettingsComponentTest, TheButtonsShowWhatWasChangedElsewhere) {
  SettingsComponent settings(panel);
  SystemProperties::setSoundOn(false);
  // The setting was changed without a click, so the component is told to read it again.
  settings.updateButtonStates();
  EXPECT_TRUE(settings.soundButton->selected());
  // The selected state has to reach the skin's label too, not just the button's flag.
  EXPECT_EQ(settings.soundButton->skin()->currentLabel(), "off_up");
}

TEST_F(SettingsComponentTest, MissingButtonsAreLeftOut) {
  // Buttons are found by name in the panel. One that is absent leaves its pointer null while the
  // others still work, and a null panel leaves the pointers null, so callers must check them.
  panel->removeChild(panel->getChildByName("btnCbm"));
  SettingsComponent settings(panel);
  EXPECT_NE(settings.musicButton, nullptr);
  EXPECT_EQ(settings.colorBlindButton, nullptr);
  SettingsComponent none(nullptr);
  EXPECT_EQ(none.soundButton, nullptr);
}

}  // namespace
}  // namespace pelloria
