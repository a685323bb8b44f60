// A cutscene's frame-label sounds in the real game: the numbered labels match by containing,
// the button labels only by equality, nothing sounds with sound off, and a label the clip stays
// on sounds once.
#include <gtest/gtest.h>

#include "screens/ScreenManager.h"
#include "screens/cutscenes/AbstractCutscene.h"
#include "support/GameFixture.h"
#include "support/TestClips.h"
#include "system/SystemProperties.h"

namespace pelloria::test {
namespace {

class CutscenesSoundPlayerTest : public ::testing::Test {
 protected:
  void TearDown() override { game.stop(); }
  // The effects started since the last call, in order (the music left out).
  std::vector<std::string> played() {
    std::vector<std::string> out;
    const auto& starts = game.sounds()->starts;
    for (; seen < starts.size(); ++seen)
      if (starts[seen].sound.rfind("sfx_", 0) == 0) out.push_back(starts[seen].sound);
    return out;
  }

  GameFixture game;
  size_t seen = 0;
};

TEST_F(CutscenesSoundPlayerTest, LabelsSoundByContainingOrByEqualityOnceAndOnlyWithSoundOn) {
  struct Row {
    const char* label;
    bool soundOn;
    int framesOnLabel;  // the clip stays on the label's frame for this many frames
    std::vector<std::string> sounds;
  };
  const Row rows[] = {
      {"snd_swipe_3b", true, 1, {"sfx_swipe"}},
      {"snd_ballShot2_7", true, 1, {"sfx_ballShot2"}},
      {"snd_alarm_1", true, 1, {"sfx_alarm"}},
      {"snd_btnIn02", true, 1, {"sfx_btnIn02"}},
      {"snd_btnIn01_x", true, 1, {}},
      {"snd_swipe_1", false, 1, {}},
      {"snd_ballShot1_2", true, 40, {"sfx_ballShot1"}},
  };
  game.start();
  ASSERT_TRUE(game.runToPlay());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    SystemProperties::setSoundOn(row.soundOn);
    // Frame 1 "start", the label on frame 3, nothing else.
    auto clip = labelledClip(8, {{"start", 1}, {row.label, 3}});
    auto cutscene = AbstractViewManager::create<AbstractCutscene>(clip, ScreenTextLists::TextList{});
    game.screens()->showCutscene(cutscene);
    played();
    while (clip->currentFrame() != 3) game.step();
    clip->stop();
    game.step(row.framesOnLabel - 1);
    clip->play();
    game.step(2);
    EXPECT_EQ(played(), row.sounds);
  }
  SystemProperties::setSoundOn(true);
}

}  // namespace
}  // namespace pelloria::test
