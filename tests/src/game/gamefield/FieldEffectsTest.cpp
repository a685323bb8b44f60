// How balls leave the field: hits that take a layer, pops with points and their sounds, the
// view leaving at the burst's "remove" frame, score popups, collected items, falling and
// exploding balls.
#include <gtest/gtest.h>

#include <algorithm>

#include "system/AudioManager.h"
#include "game/balls/BallBonusTypes.h"
#include "game/balls/BallColors.h"
#include "game/balls/color/ColorBall.h"
#include "game/balls/shoot/Bomb.h"
#include "platform/display/Clip.h"
#include "platform/sound/SoundLibrary.h"
#include "platform/sound/SoundMixer.h"
#include "src/game/gamefield/FieldViewFixture.h"
#include "support/RecordingAudioBackend.h"

namespace pelloria::testing {
namespace {

using Log = test::RecordingAudioBackend::Log;

// Adds recorded sound to the field view fixture, along with helpers that read effects and popups
// back from the display tree as class names, so the tests compare plain lists of strings.
class FieldEffectsTest : public FieldViewTest {
 protected:
  // The recording backend is installed before the AudioManager is built, so that whatever the
  // manager starts lands in the log. The 45 frames of 16 or 17 ms come to about 750 ms; without
  // them a test's first pop would fall inside the 700 ms during which pops stay quiet.
  void SetUp() override {
    FieldViewTest::SetUp();
    platform::SoundLibrary::clear();
    for (const char* name :
         {"sfx_ballBlast", "sfx_bonus", "sfx_btnTapped02", "sfx_badball", "sfx_hardballPopped", "sfx_magnetUp"}) {
      platform::SoundLibrary::registerWav(name, test::silentWav(50));
    }
    log = test::RecordingAudioBackend::install();
    audio = std::make_unique<AudioManager>();
    ticks(45);  // past the first 700 ms of the program clock
  }
  // Taken down in the opposite order: the manager goes while its backend and sounds still exist,
  // and the base fixture comes last.
  void TearDown() override {
    audio.reset();
    platform::SoundMixer::setBackend(nullptr);
    platform::SoundLibrary::clear();
    FieldViewTest::TearDown();
  }
  // Sound names in the order they were started, repeats included.
  std::vector<std::string> sounds() const {
    std::vector<std::string> names;
    for (const auto& start : log->starts) names.push_back(start.sound);
    return names;
  }
  // The effect clips shown in the field's container, by class.
  std::vector<std::string> effects() const {
    std::vector<std::string> names;
    for (const auto& child : container->children()) {
      // Only clips are listed, children of other kinds being skipped. Children come in drawing
      // order, so back() names the effect added last.
      if (auto clip = std::dynamic_pointer_cast<platform::Clip>(child)) names.push_back(clip->className());
    }
    return names;
  }
  // The score popups on the play screen, by the class of the score in each.
  std::vector<std::string> popups() const {
    std::vector<std::string> names;
    for (const auto& child : screen.clip->children()) {
      auto anim = std::dynamic_pointer_cast<platform::Clip>(child);
      if (!anim || anim->className() != "scoreAnim") continue;
      auto place = anim->getChildByNameAs<platform::Container>("scorePlace");
      auto score = place ? std::dynamic_pointer_cast<platform::Clip>(place->getChildAt(0)) : nullptr;
      // A popup without a score clip is listed as "?", so it makes a comparison fail instead of
      // going unnoticed.
      names.push_back(score ? score->className() : "?");
    }
    return names;
  }
  // Shared with the backend, so a test may clear starts to look at the sounds of one step only.
  std::shared_ptr<Log> log;
  std::unique_ptr<AudioManager> audio;
};

// The shield starts with three layers. The first hit leaves 2 and the hard art, the second leaves
// 1 and the plain art, and the third empties the cell. Points come with that last hit alone: 10
// times the combo of 3 gives score_30.
TEST_F(FieldEffectsTest, EachHitTakesALayerAndOnlyTheLastScores) {
  auto model = show({"3R"});
  auto shield = std::static_pointer_cast<ColorBall>(model->field[0][0]);
  controller.comboValue = 3;
  const std::pair<const char*, int> hits[] = {{"HardBallRed", 2}, {"ColorBallRed", 1}};
  for (const auto& [art, left] : hits) {
    // Without this the second round would also see the first hit's sound.
    log->starts.clear();
    field->destroyColorBall(shield);
    // It keeps its cell, shows the hard burst with its sound, and is drawn with its layers left.
    EXPECT_EQ(model->getBallByCellPosition({0, 0}), shield);
    EXPECT_EQ(effects().back(), "HardBallDestroyEffect");
    EXPECT_EQ(sounds(), (std::vector<std::string>{"sfx_hardballPopped"}));
    ASSERT_TRUE(shield->ballView);
    EXPECT_EQ(shield->ballView->viewComponent->className(), art);
    EXPECT_EQ(shield->getRemovesLeft(), left);
    EXPECT_TRUE(popups().empty());
  }
  field->destroyColorBall(shield);
  EXPECT_EQ(model->getBallByCellPosition({0, 0}), nullptr);
  EXPECT_EQ(effects().back(), "BallDestroyEffect");
  EXPECT_EQ(popups(), (std::vector<std::string>{"score_30"}));
  EXPECT_EQ(controller.pops, 1);
  // The view leaves at the burst's "remove" frame; the burst and the popup go later.
  auto view = shield->ballView->shared_from_this();
  // The shared pointer taken above keeps the view alive, so its parent can still be asked for
  // after the field has dropped it.
  ticks(1);
  EXPECT_EQ(view->viewComponent->parent(), field.get());
  ticks(2);
  EXPECT_EQ(view->viewComponent->parent(), nullptr);
  // The view left is that of the untouched red in column 1.
  EXPECT_EQ(field->ballViews().size(), 1u);
  ticks(60);
  EXPECT_TRUE(effects().empty());
  EXPECT_TRUE(popups().empty());
}

// Ten balls popped in one call give ten popups but a single pop at the controller. The 700 ms run
// from the last pop that was reported, not from the last ball destroyed: the first green is popped
// quietly just before the limit, and the second, only moments later, is reported again.
TEST_F(FieldEffectsTest, BallsPoppingTogetherSoundOnceAndAgainOnlyAfter700Ms) {
  auto model = show({"RRRRRRRRRR", "GG"});
  std::vector<std::shared_ptr<ColorBall>> reds;
  for (int x = 0; x < 10; ++x) reds.push_back(std::static_pointer_cast<ColorBall>(model->field[0][x]));
  field->destroyColorBalls(reds);
  EXPECT_EQ(controller.pops, 1);
  EXPECT_EQ(popups().size(), 10u);
  const int64_t popped = platform::Clock::millis();
  while (platform::Clock::millis() + 17 < popped + 700) ticks(1);
  // The loop above stops once one more 17 ms frame could reach the limit, which puts this pop 683
  // to 699 ms after the first.
  field->destroyColorBall(std::static_pointer_cast<ColorBall>(model->field[1][0]));
  EXPECT_EQ(controller.pops, 1) << "within 700 ms";
  while (platform::Clock::millis() < popped + 700) ticks(1);
  field->destroyColorBall(std::static_pointer_cast<ColorBall>(model->field[1][1]));
  EXPECT_EQ(controller.pops, 2);
}

TEST_F(FieldEffectsTest, OnlyTenToFiftyPointsHaveAPopup) {
  auto model = show({"R"});
  auto view = field->getBallView(model->field[0][0]);
  // Eight values give five popups; 5, 25 and 60 are passed over without one.
  for (int points : {5, 10, 20, 25, 30, 40, 50, 60}) field->showScores(view, points);
  EXPECT_EQ(popups(), (std::vector<std::string>{"score_10", "score_20", "score_30", "score_40", "score_50"}));
}

TEST_F(FieldEffectsTest, PopupsStandBelowTheHudAndClearOfTheirNeighbours) {
  auto model = show({"RR"});
  // The container is added before the popups, so a popup merely appended to the screen would lie
  // above it and fail the index check below.
  auto hud = screen.clip->addChild(std::make_shared<platform::Container>());
  hud->setName("HUD_clip");
  for (int x : {0, 1}) field->showScores(field->getBallView(model->field[0][x]), 40);
  ticks(9);  // the popups at their largest
  std::vector<std::shared_ptr<platform::DisplayObject>> shown;
  for (const auto& child : screen.clip->children()) {
    auto anim = std::dynamic_pointer_cast<platform::Clip>(child);
    if (anim && anim->className() == "scoreAnim") shown.push_back(anim);
  }
  ASSERT_EQ(shown.size(), 2u);
  for (const auto& popup : shown)
    EXPECT_LT(screen.clip->getChildIndex(popup.get()), screen.clip->getChildIndex(hud.get()));
  // Both bounds are taken in the screen's coordinates, since boxes in each popup's own space could
  // not be compared.
  const auto a = shown[0]->getBounds(screen.clip.get()), b = shown[1]->getBounds(screen.clip.get());
  EXPECT_TRUE(a.intersected(b).isEmpty()) << "two neighbours' points run into each other";
}

// A finished burst and a finished popup serve the next pop: the same clips, played again from
// their first frame at the new ball, the popup with the new points.
TEST_F(FieldEffectsTest, LaterPopsReuseTheFinishedBurstsAndPopups) {
  auto model = show({"RG"});
  // Takes the last child of the container, so a reused burst has to be put back on top to be found
  // here.
  auto burstOf = [&] { return std::dynamic_pointer_cast<platform::Clip>(container->children().back()); };
  auto popupOf = [&] {
    for (const auto& child : screen.clip->children()) {
      if (auto anim = std::dynamic_pointer_cast<platform::Clip>(child); anim && anim->className() == "scoreAnim")
        return anim;
    }
    return std::shared_ptr<platform::Clip>{};
  };
  field->destroyColorBall(std::static_pointer_cast<ColorBall>(model->field[0][0]));
  // Holding both pointers keeps the first clips alive, so a new clip cannot turn up at the same
  // address and pass for a reused one.
  const auto firstBurst = burstOf();
  const auto firstPopup = popupOf();
  ASSERT_TRUE(firstBurst && firstPopup);
  // Long enough for burst and popup to finish; a clip still playing would not be free for reuse.
  ticks(70);
  ASSERT_TRUE(effects().empty());
  ASSERT_TRUE(popups().empty());

  controller.comboValue = 2;
  auto green = std::static_pointer_cast<ColorBall>(model->field[0][1]);
  // Read before the pop, while the ball still has its view.
  const double x = field->getBallView(green)->x();
  field->destroyColorBall(green);
  EXPECT_EQ(burstOf(), firstBurst);
  EXPECT_EQ(firstBurst->currentFrame(), 1);
  EXPECT_TRUE(firstBurst->isPlaying());
  EXPECT_DOUBLE_EQ(firstBurst->x(), x);
  EXPECT_EQ(popupOf(), firstPopup);
  EXPECT_EQ(firstPopup->currentFrame(), 1);
  EXPECT_EQ(popups(), (std::vector<std::string>{"score_20"}));
  ticks(70);
  EXPECT_TRUE(effects().empty());
}

// Six balls carry a different item each. The fly is reported at once and has no stage clip; the
// other five play one. Only four of those five end in an event, so five events in all are
// expected.
TEST_F(FieldEffectsTest, CollectedItemsReachTheControllerAfterTheirClips) {
  const nlohmann::json rows = nlohmann::json::parse(R"([[
    {"type":1,"color":5,"item":2}, {"type":1,"color":5,"item":3}, {"type":1,"color":5,"item":5},
    {"type":1,"color":5,"item":6}, {"type":1,"color":5,"item":4}, {"type":1,"color":5,"item":1}]])");
  auto model = std::make_shared<GameField>(&rows);
  field->setGameFieldData(model);
  auto clocks = std::make_shared<BallItemSpawner>(BallBonusTypes::CLOCK);
  field->addItemSpawner(clocks);
  field->startItemSpawners();
  // Moves the countdown off its full period, or the restart checked below would show no
  // difference.
  clocks->update(5000);
  // A copy of the row, because destroying balls changes the field's own row during the loop.
  const auto row = model->field[0];
  for (const auto& ball : row) field->destroyBall(ball, true);
  // The fly is at once; the others when their clips on the stage have played.
  EXPECT_EQ(controller.events, (std::vector<std::string>{"fly"}));
  EXPECT_EQ(clocks->renewTimer, BallItemSpawner::DEFAULT_RENEW_PERIOD) << "a collected clock restarts its spawner";
  int stageClips = 0;
  for (const auto& child : stage->children()) stageClips += std::dynamic_pointer_cast<platform::Clip>(child) != nullptr;
  EXPECT_EQ(stageClips, 5);
  ticks(40);
  std::vector<std::string> events = controller.events;
  // The order after the fly depends on how long each clip plays, so the rest is sorted before
  // comparing.
  std::sort(events.begin() + 1, events.end());
  EXPECT_EQ(events, (std::vector<std::string>{"fly", "addBalls", "clock", "key", "slowDown"}));
  ticks(100);
  EXPECT_EQ(stage->numChildren(), 1) << "only the play screen is left";
  const auto played = sounds();
  EXPECT_EQ(std::count(played.begin(), played.end(), "sfx_bonus"), 4);
  EXPECT_EQ(std::count(played.begin(), played.end(), "sfx_btnTapped02"), 1);
}

TEST_F(FieldEffectsTest, AFlyIsFreedWhateverDestroysItsBall) {
  const nlohmann::json rows =
      nlohmann::json::parse(R"([[{"type":1,"color":5,"item":4}, {"type":1,"color":5,"item":3}]])");
  auto model = std::make_shared<GameField>(&rows);
  field->setGameFieldData(model);
  // With false as the second argument the items are not collected: the key gives no event, while
  // the fly is reported all the same.
  field->destroyBalls({model->field[0][0], model->field[0][1]}, false);  // a bomb's neighbours
  ticks(60);
  EXPECT_EQ(controller.events, (std::vector<std::string>{"fly"})) << "the key goes uncollected";
}

TEST_F(FieldEffectsTest, FallingAndExplodingBalls) {
  auto model = show({"RG", "B"});
  auto blue = model->field[1][0];
  auto blueView = field->getBallView(blue);
  // The view is handed over to the play screen, which continues the fall. The blue ball was alone
  // in row 1, so that row goes too and one is left.
  field->showFallingBall(blue);
  ASSERT_EQ(screen.fallen.size(), 1u);
  EXPECT_EQ(screen.fallen[0], blueView);
  EXPECT_EQ(model->rows(), 1);
  EXPECT_EQ(blue->ballView, nullptr);

  auto bomb = std::make_shared<Bomb>();
  field->setBallToField(GameFieldView::createViewFor(bomb), {2, 0});
  // The cell is free as soon as the call returns, but the bomb keeps its view for a few frames
  // more, which is why the last check waits.
  field->explodeBall(bomb);
  EXPECT_EQ(model->getBallByCellPosition({2, 0}), nullptr);
  EXPECT_EQ(effects().back(), "bombExposion");
  EXPECT_EQ(sounds(), (std::vector<std::string>{"sfx_ballBlast"}));
  ticks(5);
  EXPECT_EQ(bomb->ballView, nullptr);
}

}  // namespace
}  // namespace pelloria::testing
