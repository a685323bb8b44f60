// The cutscene player in the real game: a skip routes once, taps play on only where the art
// waits, the back key is taken, the background stops and resumes a playing clip, and every
// cutscene of the libraries waits at its panels and ends at its last frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "analytics/AnalyticsManager.h"
#include "data/DataTypes.h"
#include "data/experiment/ExperimentType.h"
#include "data/hamster/types/HamsterType.h"
#include "platform/display/Stage.h"
#include "screens/cutscenes/GameIntro.h"
#include "screens/cutscenes/experiments/ExperimentComicsEnd.h"
#include "screens/cutscenes/experiments/ExperimentComicsStart.h"
#include "screens/cutscenes/hamsters/HamsterComics.h"
#include "screens/level/LevelScreen.h"
#include "src/screens/cutscenes/CutscenesFixture.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria::test {
namespace {

namespace fs = std::filesystem;

using CutsceneTest = CutscenesTest;

TEST_F(CutsceneTest, ASkipRoutesOnceAndASkippedIntroSkipsTheFirstComicsIntoOneLevelStart) {
  struct Row {
    const char* kind;
    std::function<void(CutsceneTest&)> show;
    std::vector<std::string> routing;  // what the screen manager was asked after the skip
  };
  const Row rows[] = {
      {"intro", [](CutsceneTest& t) { t.screens().showMainScreen(true); }, {"comics start 0", "play 0-0"}},
      {"start comics", [](CutsceneTest& t) { t.screens().showExperimentComicsStart(t.experiment(0)); }, {"play 0-0"}},
      {"end comics",
       [](CutsceneTest& t) {
         t.passUpTo(0, 10);
         t.screens().showExperimentComicsEnd(t.experiment(0), &t.level(0, 9));
       },
       {"walk 0-9", "map"}},
      {"hamster comics",
       [](CutsceneTest& t) {
         t.passUpTo(1, 7);
         t.screens().showHamsterComics(*t.user().getHamsterByType(1), t.level(1, 6));
       },
       {"startLevel 1-7", "start popup 1-7"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    start();
    row.show(*this);
    auto shown = cutscene();
    ASSERT_TRUE(shown);
    int finished = 0;
    shown->addEventListener(AbstractCutscene::EVENT_FINISHED, tarnquill::ListenerId{this, "finished"},
                            [&](const tarnquill::EventArgs&) { ++finished; });
    game.step(20);
    screens().calls.clear();
    // The skip button, then skip() twice more: one finish, one routing.
    ASSERT_TRUE(shown->skipButton());
    game.tapOn(shown->skipButton()->skin());
    shown->skip();
    shown->skip();
    game.step(60);
    EXPECT_TRUE(shown->skipped());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(shown->viewComponent->currentFrame(), shown->viewComponent->totalFrames());
    EXPECT_EQ(screens().calls, row.routing);
    EXPECT_NE(screens().currentScreen(), shown);
    game.stop();
  }
}

TEST_F(CutsceneTest, ATapPlaysOnOnlyWhereTheArtWaitsAtAPanel) {
  start();
  screens().showMainScreen(true);
  auto intro = cutscene();
  ASSERT_TRUE(intro);
  game.step(10);
  // Playing: a tap changes nothing, the frames run on one a step.
  const int frame = intro->viewComponent->currentFrame();
  game.tap(400, 640);
  game.step();
  EXPECT_TRUE(intro->viewComponent->isPlaying());
  EXPECT_EQ(intro->viewComponent->currentFrame(), frame + 1);
  // Waiting at the first card: it stays until a tap, which plays on from there.
  ASSERT_TRUE(runToStop(*intro));
  const int panel = intro->viewComponent->currentFrame();
  game.step(120);
  EXPECT_EQ(intro->viewComponent->currentFrame(), panel);
  EXPECT_FALSE(intro->finished());
  game.tap(400, 640);
  game.step();
  EXPECT_TRUE(intro->viewComponent->isPlaying());
  EXPECT_EQ(intro->viewComponent->currentFrame(), panel + 1);
}

// The intro's music, then the comics', each looping while it plays and stopped at its end; two
// comics share one music.
TEST_F(CutsceneTest, EachCutsceneLoopsItsMusicUntilItsEndAndTheComicsShareOne) {
  start();
  const auto& sounds = *game.sounds();
  // Whether a start of that music is still sounding, and whether it loops.
  auto sounding = [&](const std::string& name) {
    for (const auto& s : sounds.starts)
      if (s.sound == name && std::find(sounds.live.begin(), sounds.live.end(), s.voice) != sounds.live.end())
        return s.loops != 0;
    return false;
  };
  screens().showMainScreen(true);
  auto intro = cutscene();
  ASSERT_TRUE(intro);
  game.step();
  EXPECT_TRUE(sounding(GameIntro::MUSIC));
  tapThrough(*intro);
  ASSERT_TRUE(intro->finished());
  auto comics = cutscene();
  ASSERT_TRUE(std::dynamic_pointer_cast<ExperimentComicsStart>(comics));
  game.step();
  EXPECT_FALSE(sounding(GameIntro::MUSIC));
  EXPECT_TRUE(sounding(AbstractComics::MUSIC));
  auto other = AbstractViewManager::create<ExperimentComicsEnd>(
      tarnquill::ClassHelper::createClipByName("cutsceneComicsExp1End"), experiment(0));
  EXPECT_EQ(other->music, comics->music);
  tapThrough(*comics);
  ASSERT_TRUE(comics->finished());
  game.step();
  EXPECT_FALSE(sounding(AbstractComics::MUSIC));
  EXPECT_EQ(screens().currentScreen(), screens().gameScreen);
}

TEST_F(CutsceneTest, TheBackKeyIsTakenAndNothingHappens) {
  start();
  for (const char* kind : {"intro", "comics"}) {
    SCOPED_TRACE(kind);
    if (std::string(kind) == "intro") {
      screens().showMainScreen(true);
    } else {
      screens().showExperimentComicsStart(experiment(0));
    }
    auto shown = cutscene();
    ASSERT_TRUE(shown);
    game.step(5);
    screens().calls.clear();
    const int frame = shown->viewComponent->currentFrame();
    EXPECT_FALSE(game.back()) << "the key's default action (quitting) is stopped";
    game.step();
    EXPECT_FALSE(game.quitRequested());
    EXPECT_EQ(screens().currentScreen(), shown);
    EXPECT_FALSE(screens().isPopupScreenShown()) << "no quit confirmation";
    EXPECT_TRUE(screens().calls.empty());
    EXPECT_EQ(shown->viewComponent->currentFrame(), frame + 1) << "it plays on as before";
    EXPECT_FALSE(shown->finished());
  }
}

TEST_F(CutsceneTest, TheBackgroundStopsAPlayingClipUntilTheForegroundAndKeepsAWaitingOneWaiting) {
  start();
  screens().showMainScreen(true);
  auto intro = cutscene();
  ASSERT_TRUE(intro);
  // In the middle of the first card's animation.
  game.step(50);
  ASSERT_TRUE(intro->viewComponent->isPlaying());
  const int frame = intro->viewComponent->currentFrame();
  game.focusOut();
  game.step(90);
  EXPECT_FALSE(intro->viewComponent->isPlaying());
  EXPECT_EQ(intro->viewComponent->currentFrame(), frame);
  game.focusIn();
  game.step();
  EXPECT_TRUE(intro->viewComponent->isPlaying());
  EXPECT_EQ(intro->viewComponent->currentFrame(), frame + 1) << "on from the same frame";

  // At a panel: the background changes nothing, and a tap still plays on.
  ASSERT_TRUE(runToStop(*intro));
  const int panel = intro->viewComponent->currentFrame();
  game.focusOut();
  game.step(30);
  game.focusIn();
  game.step(30);
  EXPECT_FALSE(intro->viewComponent->isPlaying());
  EXPECT_EQ(intro->viewComponent->currentFrame(), panel);
  game.tap(400, 640);
  game.step();
  EXPECT_EQ(intro->viewComponent->currentFrame(), panel + 1);
}

// Each cutscene tapped through: it waits at each of its panels with the tap hint in view, ends
// at its last frame, and draws; the screenshots land in build/screenshots/cutscenes/.
TEST_F(CutsceneTest, EveryCutsceneWaitsAtItsPanelsAndEndsAtItsLastFrame) {
  GameFixture::Options o;
  o.renderer = true;
  GameFixture drawn(o);
  drawn.start<CutscenesGame>();
  ASSERT_TRUE(drawn.runToPlay());
  auto& manager = static_cast<CutsceneScreens&>(*drawn.screens());
  User& player = *ProfileManager::currentUser;
  // 1-1 passed: the comics route to the map, not into 1-1, whose tutorial would stay over
  // the next cutscene and take its taps.
  passUpTo(0, 1);
  const fs::path dir = fs::path(PELLORIA_BUILD_DIR) / "screenshots" / "cutscenes";
  fs::create_directories(dir);

  struct Shown {
    std::string name;
    std::shared_ptr<AbstractCutscene> cutscene;
  };
  std::vector<std::function<Shown()>> all;
  all.push_back([&] { return Shown{"intro", AbstractViewManager::create<GameIntro>()}; });
  for (const auto& e : player.experimentProgress()) {
    const ExperimentType* type = e->experimentType();
    if (!type || type->isFake()) continue;
    ExperimentProgress* progress = e.get();
    all.push_back([progress, type] {
      return Shown{*type->comicsStartClipName(),
                   AbstractViewManager::create<ExperimentComicsStart>(
                       tarnquill::ClassHelper::createClipByName(*type->comicsStartClipName()), *progress)};
    });
    all.push_back([progress, type] {
      return Shown{*type->comicsEndClipName(),
                   AbstractViewManager::create<ExperimentComicsEnd>(
                       tarnquill::ClassHelper::createClipByName(*type->comicsEndClipName()), *progress)};
    });
  }
  for (int index : {1, 2, 3}) {
    Hamster* hamster = player.getHamsterByType(index);
    LevelProgress* won = player.getLevelProgress(1, 6);
    ASSERT_TRUE(hamster && won && hamster->hamsterType()->unlockComicsClassName());
    all.push_back([hamster, won] {
      const std::string name = *hamster->hamsterType()->unlockComicsClassName();
      return Shown{name, AbstractViewManager::create<HamsterComics>(tarnquill::ClassHelper::createClipByName(name),
                                                                    *hamster, *won)};
    });
  }
  EXPECT_EQ(all.size(), 22u) << "the intro, 18 experiment comics and 3 hamster comics";

  for (const auto& make : all) {
    Shown shown = make();
    SCOPED_TRACE(shown.name);
    AbstractCutscene& c = *shown.cutscene;
    ASSERT_GT(c.viewComponent->totalFrames(), 1) << "no art";
    // Each routes on when it ends; the next one replaces whatever that showed.
    manager.showScreen(shown.cutscene);
    c.start();
    int panels = 0;
    while (!c.finished() && panels < 10) {
      ASSERT_TRUE(drawn.stepUntil([&] { return !c.viewComponent->isPlaying(); }, 900));
      if (c.finished()) break;
      ++panels;
      auto hint = c.viewComponent->getChildByName(shown.name == "intro" ? "clickToProceedClip" : "clickAnywhere");
      ASSERT_TRUE(hint);
      EXPECT_GT(hint->alpha(), 0.9) << "the tap hint at panel " << panels;
      EXPECT_TRUE(drawn.screenshot((dir / (shown.name + "-" + std::to_string(panels) + ".png")).string()));
      drawn.tap(400, 640);
      drawn.step();
    }
    EXPECT_TRUE(c.finished());
    EXPECT_FALSE(c.skipped());
    EXPECT_GE(panels, 3);
    EXPECT_EQ(c.viewComponent->currentFrame(), c.viewComponent->totalFrames());
    manager.hideAll();
  }
}

}  // namespace
}  // namespace pelloria::test
