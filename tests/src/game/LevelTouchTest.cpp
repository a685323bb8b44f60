// Level play by touch over the real play screen and its art: a press on a gadget's tap area or
// a button starts no aim and fires nothing, the Tesla booster button works by touch and by its
// key (and not under a pause), and a spike shot whose art is missing ends its resolution.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/DataTypeFBClasses.h"
#include "data/DataTypes.h"
#include "data/EmbeddedFiles.h"
#include "data/boosters/Booster.h"
#include "data/boosters/BoosterType.h"
#include "data/hamster/Hamster.h"
#include "data/level/LevelProgress.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "game/LevelManager.h"
#include "game/gamefield/GameField.h"
#include "game/hamsters/psycho/HamsterViewPsycho.h"
#include "platform/anim/Tweener.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "platform/display/Ticker.h"
#include "platform/time/Random.h"
#include "screens/ScreenManager.h"
#include "screens/level/LevelScreen.h"
#include "src/screens/level/RealLevelFixture.h"
#include "system/SystemProperties.h"
#include "tarnquill/ui/components/MaskButton.h"
#include "tarnquill/utils/EnumCodes.h"

namespace pelloria::test {
namespace {

using platform::Point;

nlohmann::json cell(int type, int color = 0) {
  nlohmann::json c = {{"type", type}};
  if (color) c["color"] = color;
  return c;
}

// Level 1-1 with its field written out: four rows of colours, a spike at (5, 3) when asked.
std::string levelFile(bool spike) {
  nlohmann::json rows = nlohmann::json::array();
  const int colors[] = {2, 3, 5, 10};
  for (int y = 0; y < 4; ++y) {
    nlohmann::json row = nlohmann::json::array();
    for (int x = 0; x < 11; ++x) row.push_back(spike && y == 3 && x == 5 ? cell(7) : cell(1, colors[(x + y) % 4]));
    rows.push_back(row);
  }
  return nlohmann::json{{"gameField", rows}, {"scrollSpeed", 0.0}, {"ballsLimit", -1}}.dump();
}

class LevelTouchTest : public RealLevelFixture {
 protected:
  void SetUp() override {
    RealLevelFixture::SetUp();
    platform::Random::seed(3);
    SystemProperties::touchable = true;
  }
  void TearDown() override {
    RealLevelFixture::TearDown();
    platform::Tweener::reset();
    EmbeddedFiles::clearOverrides();
    SystemProperties::reset();
  }
  // Level 1-1's field written out (a spike in it when asked), then the game's pieces, less the
  // art classes named.
  void build(bool spike, const std::set<std::string>& withoutArt = {}) {
    EmbeddedFiles::setOverride("level1-1_config", levelFile(spike));
    RealLevelFixture::build(withoutArt);
  }
  void own(int hamster) {
    User& user = *ProfileManager::currentUser;
    user.setCheesePurchased(user.cheesePurchased() + 100000);
    Hamster* record = user.getHamsterByType(hamster);
    ASSERT_TRUE(record);
    record->setIsUnlocked(true);
    ASSERT_TRUE(record->buy());
  }
  // Level 1-1 started from its card, then its goal popup's wait, the pan and the count-down.
  void play(const std::vector<int>& boosters = {}) {
    if (level->isGamePlaying) level->stopGame();
    LevelProgress& first = *ProfileManager::currentUser->getLevelProgress(0, 0);
    screens->startLevel(first);
    if (!boosters.empty()) {
      std::vector<std::shared_ptr<Booster>> chosen;
      for (int id : boosters) chosen.push_back(std::make_shared<Booster>(rules->getBoosterType(id), true));
      level->useStartBoosters(chosen);
    }
    ASSERT_TRUE(until([&] { return ready(); }, 20)) << "play began";
  }
  bool ready() const {
    return level->isGamePlaying && level->state == LevelManager::STATE_WAITING_FOR_USER_ACTION &&
           level->checkState() == LevelManager::CHECKSTATE_NONE && level->cannon().isReady();
  }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) platform::Ticker::tick();
  }
  // Frames until the condition holds; false after that many seconds.
  static bool until(const std::function<bool()>& done, double seconds = 5) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      platform::Ticker::tick();
    }
    return done();
  }
  LevelScreen& screen() { return *screens->gameScreen; }
  void key(char c) { stage->keyDown(static_cast<int>(c), static_cast<uint32_t>(c)); }
};

TEST_F(LevelTouchTest, APressOnATapAreaOrAButtonStartsNoAimAndFiresNothing) {
  build(false);
  for (int hamster : {1, 2, 3}) own(hamster);
  play();
  struct Row {
    const char* what;
    Point at;
    const std::shared_ptr<tarnquill::MaskButton>* area;  // the tap area the point lies on
    bool aims;
    bool fires;
  };
  LevelScreen& s = screen();
  const Row rows[] = {
      {"Psycho", {72, 1100}, &s.psychoArea, false, false},
      {"Psycho's button, over the aim area", {74, 985}, &s.psychoArea, false, false},
      {"Dizeviruvizo", {612, 1125}, &s.wiseArea, false, false},
      {"his helmet", {602, 1050}, &s.wiseArea, false, false},
      {"Runner", {728, 1100}, &s.runnerArea, false, false},
      {"Runner's store, over the aim area", {700, 1008}, &s.runnerArea, false, false},
      {"the pause button", {740, 1226}, nullptr, false, false},
      {"the sound toggle", {226, 1228}, nullptr, false, false},
      {"the music toggle", {290, 1228}, nullptr, false, false},
      {"the colour-hint toggle", {354, 1228}, nullptr, false, false},
      {"beside the cannon, below the aim area", {200, 1060}, nullptr, true, false},
      {"the field", {400, 600}, nullptr, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.area) {
      ASSERT_TRUE(*row.area && (*row.area)->insideArea(row.at.x, row.at.y)) << "the point is on the tap area";
    }
    ASSERT_TRUE(ready());
    const int shots = level->gameFieldView->hasMovers() ? 1 : 0;
    stage->pointerMove(row.at.x, row.at.y);
    stage->pointerDown(row.at.x, row.at.y);
    EXPECT_EQ(screen().isAimShown(), row.aims);
    stage->pointerUp(row.at.x, row.at.y);
    const bool fired = level->state == LevelManager::STATE_SHOT || level->gameFieldView->hasMovers() != (shots > 0);
    EXPECT_EQ(fired, row.fires);
    // Back to waiting for a shot: a pause the button made ends, the shot lands.
    if (level->isPause) level->unpauseGame();
    ASSERT_TRUE(until([&] { return ready(); })) << "state " << tarnquill::toCode(level->state);
  }
}

TEST_F(LevelTouchTest, TheTeslaBoosterButtonWorksByTouchAndByItsKeyButNotUnderAPause) {
  build(false);
  struct Row {
    const char* what;
    bool byKey;
    bool paused;
    bool strikes;
  };
  const Row rows[] = {
      {"a tap on the button", false, false, true},
      {"Psycho's key", true, false, true},
      {"a tap under a pause", false, true, false},
      {"the key under a pause", true, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    play({BoosterType::TYPE_PSYCHO_CHARGED});
    auto& button = screen().boosterTeslaButtonClip;
    ASSERT_TRUE(button && button->visible()) << "shown without Psycho";
    const int rows0 = level->gameField->rows();
    const Point at = stage->globalToLocal(button->localToGlobal({0, 0}));
    if (row.paused) level->pauseGame();
    if (row.byKey) {
      key('x');
    } else {
      stage->pointerMove(at.x, at.y);
      stage->pointerDown(at.x, at.y);
      EXPECT_FALSE(screen().isAimShown());
      stage->pointerUp(at.x, at.y);
    }
    EXPECT_NE(level->state, LevelManager::STATE_SHOT) << "no shot left";
    EXPECT_EQ(level->state == LevelManager::STATE_TESLA_ACTION, row.strikes);
    EXPECT_EQ(!button->visible(), row.strikes) << "the button goes once used";
    if (row.strikes) {
      ASSERT_TRUE(until([&] { return ready(); }, 8));
      EXPECT_EQ(level->gameField->rows(), rows0 - 1) << "the last row struck";
      EXPECT_NE(screen().hamsterView(2).state, HamsterViewPsycho::STATE_NEGATIVE) << "no refusal from Psycho too";
    } else {
      level->unpauseGame();
      frames(30);
      EXPECT_EQ(level->gameField->rows(), rows0);
    }
  }
}

TEST_F(LevelTouchTest, ASpikeShotWithoutTheSpikesArtEndsItsResolution) {
  build(true, {"SpikeClip", "SpikeBallEffect*"});
  play();
  ASSERT_TRUE(level->gameField->getBallByCellPosition({5, 3}));
  // A shot at the spike: it lands beside it, the shot and the spike burst, spike clips fly to
  // the cannon, and the cannon rolls its ball in anew.
  const Point target =
      stage->globalToLocal(level->gameFieldView->localToGlobal(level->gameFieldView->cellToScreen(5, 3)));
  stage->pointerMove(target.x, target.y);
  stage->pointerDown(target.x, target.y);
  stage->pointerUp(target.x, target.y);
  ASSERT_EQ(level->state, LevelManager::STATE_SHOT);
  ASSERT_TRUE(until([&] { return ready() && !level->cannon().isLocked(); }, 5))
      << "stuck in state " << tarnquill::toCode(level->state);
  EXPECT_EQ(level->gameField->getBallByCellPosition({5, 3}), nullptr) << "the spike is gone";
  EXPECT_TRUE(platform::Trace::capturedContains("No art class SpikeClip"));
  // And the next shot leaves.
  stage->pointerMove(400, 600);
  stage->pointerDown(400, 600);
  stage->pointerUp(400, 600);
  EXPECT_EQ(level->state, LevelManager::STATE_SHOT);
  EXPECT_TRUE(until([&] { return ready(); }, 5));
}

}  // namespace
}  // namespace pelloria::test
