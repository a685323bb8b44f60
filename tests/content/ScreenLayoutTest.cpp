// The layout check over the real screens: the game headless on the packed art, every scene
// (content/layout/LayoutScene.h) shown in each of the five languages with its live values at
// their widest, and every visible text whole in its box, clear of the other texts and of the
// pictures. With PELLORIA_LAYOUT_SHOTS set, each look is also written to
// build/layout/<look>-<language>.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "data/DataTypes.h"
#include "system/PlatformHooks.h"
#include "system/SystemProperties.h"
#include "data/boosters/Booster.h"
#include "data/boosters/BoosterType.h"
#include "data/experiment/ExperimentProgress.h"
#include "data/restrictions/Restriction.h"
#include "data/tutorial/TutorialStartLevelCustom.h"
#include "game/LevelManager.h"
#include "game/gamefield/GameField.h"
#include "game/gamefield/GameFieldView.h"
#include "data/hamster/Hamster.h"
#include "data/hamster/upgrade/Upgrade.h"
#include "data/tutorial/Tutorial.h"
#include "data/tutorial/TutorialManager.h"
#include "data/tutorial/TutorialUpgrade.h"
#include "data/level/LevelProgress.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "resources/StringsManager.h"
#include "screens/ScreenManager.h"
#include "screens/lang/LanguagePopup.h"
#include "screens/main/ExperimentMapView.h"
#include "screens/main/MainScreen.h"
#include "screens/main/MapScreen.h"
#include "screens/main/SafeView.h"
#include "screens/level/LevelScreen.h"
#include "screens/options/ColorBlindModeScreen.h"
#include "screens/options/OptionsScreen.h"
#include "screens/options/UserInfoPopup.h"
#include "screens/profiles/ProfileScreen.h"
#include "screens/tutorial/CustomTutorialView.h"
#include "screens/tutorial/TutorialPopup.h"
#include "screens/popups/InfoScreen.h"
#include "screens/start/BoostContainer.h"
#include "screens/start/ScreenStartEnd.h"
#include "screens/ui/AnimatedCustomButton.h"
#include "screens/ui/BoosterButton.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "screens/upgrades/UpgradeScreen.h"
#include "support/GameFixture.h"
#include "content/layout/LayoutScene.h"
#include "tarnquill/utils/GraphicsHelper.h"
#include "tarnquill/utils/EnumCodes.h"
#include "ztBitmapFont/ZtTextField.h"

namespace pelloria::test {
namespace {

const char* const kLanguages[] = {"eng", "rus", "es", "ua", "pt"};

void upgradeTree(LayoutRun& run, int hamster) {
  auto& screens = run.screens();
  screens.showUpgradeScreen();
  screens.upgradeScreen->showHamsterTree(hamster * 100);
  screens.upgradeScreen->updateView();
  run.settle(30);
  run.widest("boosterPriceText", "9999");
  run.widest("numberText", "9999");
}

LevelProgress& level(LayoutRun& run, int experiment, int number) {
  return *run.user().getLevelProgress(experiment - 1, number - 1);
}

// Every tutorial page, step-by-step view and last-chance offer over the running level.
void overLevel(LayoutRun& run, const std::string& name) {
  auto& screens = run.screens();
  if (name != "1-1") return;
  for (const auto& tutorial : TutorialManager::instance->tutorials()) {
    if (auto* custom = dynamic_cast<TutorialStartLevelCustom*>(tutorial.get())) {
      auto view = screens.showCustomTutorialPopup(*custom);
      run.settle(30);
      run.look("steps-" + std::to_string(custom->id()));
      if (view) view->removeFromParent();
      screens.customTutorialView.reset();
      continue;
    }
    if (!tutorial->pageClassName()) continue;
    screens.showTutorialPopup(*tutorial);
    run.settle(40);
    run.look("tutorial-" + std::to_string(tutorial->id()));
    screens.tutorialScreen->removeFromParent();
    run.settle(2);
  }
  using R = RestrictionType;
  for (R::Kind reason : {R::TYPE_LASER, R::TYPE_BALLS, R::TYPE_TIME, R::LOOSE_POISON}) {
    screens.gameScreen->showAboutToLooseScreen(std::make_shared<Restriction>(reason), 1);
    run.settle();
    run.widest("boosterPriceText", "9999");
    run.look("last-chance-" + std::to_string(tarnquill::toCode(reason)));
    run.clearWidest();
    screens.hideCurrentPopupScreen();
  }
}

// The level's start popup, then its goal popup and the play screen, each looked at; then the
// pause popup, what stands over the level, and the end popups.
void playLevel(LayoutRun& run, int experiment, int number) {
  const std::string name = std::to_string(experiment) + "-" + std::to_string(number);
  auto& screens = run.screens();
  LevelProgress& progress = level(run, experiment, number);
  screens.startLevel(progress);
  run.settle();
  run.widest("scoreText", "99999");
  run.look("level-start-" + name);
  run.clearWidest();
  run.game.tapOn(screens.screenStart->startButton()->skin());
  run.settle(120);
  run.look("level-goal-" + name);
  run.game.tap(400, 700);
  run.settle(300);
  run.widest("text_collect", "8/8");
  run.widest("text_targetScore", "9999");
  run.widest("scoresText", "99999");
  run.widest("keysNumberText", "8/8");
  run.look("play-" + name);
  // The aim while the finger is down (released outside the aim area: no shot).
  run.game.pointerDown(300, 500);
  run.settle(2);
  run.look("play-aim-" + name);
  run.game.pointerMove(400, 1260);
  run.game.pointerUp(400, 1260);
  // Points over the top row's balls, side by side.
  auto& field = *screens.gameScreen->gameFieldView;
  if (const auto& model = field.gameFieldData(); model && !model->field.empty())
    for (const auto& ball : model->field[0])
      if (ball) field.showScores(field.getBallView(ball), 40);
  run.settle(9);
  run.look("play-points-" + name);
  // The colour hints on: every ball keeps its symbol, items too.
  SystemProperties::setBlindMode(true);
  if (PlatformHooks::levelManagerBlindModeToggle) PlatformHooks::levelManagerBlindModeToggle();
  run.settle(30);
  run.look("play-hints-" + name);
  SystemProperties::setBlindMode(false);
  if (PlatformHooks::levelManagerBlindModeToggle) PlatformHooks::levelManagerBlindModeToggle();
  // The task done: its check mark beside the title.
  screens.gameScreen->taskView()->showWinEffect();
  run.settle(40);
  run.look("play-task-done-" + name);
  run.clearWidest();
  screens.showPauseScreen();
  run.settle();
  run.look("pause-" + name);
  // Back into the level: the pause button shows the pause sign again.
  run.game.back();
  run.settle(60);
  run.look("play-resumed-" + name);
  if (LevelManager::instance) LevelManager::instance->pauseGame();
  overLevel(run, name);
  if (LevelManager::instance) LevelManager::instance->stopGame();
  screens.showWinScreen(progress);
  run.settle(240);
  run.look("win-" + name);
  screens.showLostScreen(progress, std::make_shared<Restriction>(RestrictionType::TYPE_BALLS));
  run.settle(240);
  run.widest("scoreText", "9999/9999");
  run.look("loss-" + name);
  run.clearWidest();
  screens.showMainScreen(false);
  run.settle(10);
}

// The game's own scenes; a new screen or popup adds its scene in a file of tests/content/layout/
// (see content/layout/LayoutScene.h).
PELLORIA_LAYOUT_SCENE(start) {
  run.screens().showProfileScreen();
  run.settle();
  run.look("start");
  run.screens().showLanguagePopup();
  run.settle();
  run.look("language");
  run.screens().languagePopup()->hide();
  run.settle();
  run.screens().showOptionsStartScreen(true);
  run.settle();
  run.look("options-start");
  run.screens().showCreditScreen(true);
  run.settle();
  run.look("credits");
}

PELLORIA_LAYOUT_SCENE(map) {
  run.screens().showMainScreen(true);
  run.scrolling(run.screens().mainScreen->mapScreen()->mapClip().get());
  run.settle();
  run.widest("numberText", "9999");
  run.look("map");
  run.screens().showOptionsMapScreen(true);
  run.settle();
  run.look("options-map");
  run.screens().screenOptions()->removeFromParent();
  // The second experiment open: its cards with their keys.
  ExperimentProgress* second = run.user().getExperimentProgress(1);
  second->setUnlocked(true);
  for (int n = 1; n <= 10; ++n) {
    level(run, 2, n).setLocked(false);
    if (n % 2) level(run, 2, n).addKey(n, 0);  // some keys taken
  }
  run.screens().showMainScreen(false);
  auto& map = *run.screens().mainScreen->mapScreen();
  map.updateView();
  map.centerOnLevel(&level(run, 2, 5));
  run.settle();
  run.look("map-keys");
  for (int n = 1; n <= 10; ++n) level(run, 2, n).setLocked(true);
  second->setUnlocked(false);
  map.updateView();
}

PELLORIA_LAYOUT_SCENE(upgrades) {
  for (int h = 0; h < 4; ++h) {
    upgradeTree(run, h);
    run.look("upgrades-" + std::to_string(h));
  }
}

PELLORIA_LAYOUT_SCENE(upgrade_info) {
  auto& screens = run.screens();
  screens.showUpgradeScreen();
  for (int h = 0; h < 4; ++h) {
    Hamster* hamster = run.user().getHamsterByType(h);
    for (int branch = -1; branch < 2; ++branch)
      for (int step = branch < 0 ? -1 : 0; step < (branch < 0 ? 0 : 4); ++step) {
        Upgrade* upgrade = hamster ? hamster->getUpgradeProgress(branch, step) : nullptr;
        if (!upgrade) continue;
        screens.showUpgradeInfoScreen(upgrade);
        run.settle(40);
        run.widest("boosterPriceText", "9999");
        run.look("upgrade-info-" + std::to_string(h * 100 + (branch + 1) * 10 + step + 1));
        run.clearWidest();
      }
  }
}

// The guided first upgrade: its page over the map, the pointers on the upgrade screen and
// in the swap's info popup, then the pointer on Done.
PELLORIA_LAYOUT_SCENE(guided_upgrade) {
  auto& screens = run.screens();
  auto* tutorials = TutorialManager::instance;
  auto* guided = tutorials->specificTutorial();
  guided->setSeen(false);
  Upgrade* swap = run.user().getHamsterByType(0)->getUpgradeProgress(0, 0);
  screens.showMainScreen(false);
  screens.showTutorialPopup(*guided);
  run.settle();
  run.look("guided-map");
  tutorials->setSpecificTutorialUiEnabled(true);
  upgradeTree(run, 0);
  run.look("guided-upgrades");
  screens.showUpgradeInfoScreen(swap);
  run.settle(40);
  run.look("guided-info");
  // Bought from its popup, as the player does.
  run.game.tapOn(screens.infoScreen->buyButton()->button()->skin());
  run.settle(90);
  EXPECT_TRUE(swap->isBought());
  run.look("guided-done");
  run.user().setCheeseSpent(0);
  swap->setIsBought(false);
  swap->setIsUnlocked(true);
  tutorials->setSpecificTutorialUiEnabled(false);
  guided->setSeen(true);
}

PELLORIA_LAYOUT_SCENE(spending) {
  auto& screens = run.screens();
  screens.showMainScreen(true);
  screens.showBuyLivesScreen();
  run.settle();
  run.widest("livesPriceText", "9999");
  run.look("buy-lives");
  run.clearWidest();
  screens.showNoCheeseScreen(screens.mainScreen);
  run.settle();
  run.look("no-cheese");
}

// No limit with a clear task, flies and keys, a score with balls, flies against the time.
PELLORIA_LAYOUT_SCENE(level_1_1) { playLevel(run, 1, 1); }

PELLORIA_LAYOUT_SCENE(level_2_1) { playLevel(run, 2, 1); }

PELLORIA_LAYOUT_SCENE(level_2_10) { playLevel(run, 2, 10); }

PELLORIA_LAYOUT_SCENE(level_3_13) { playLevel(run, 3, 13); }

// A booster bought from its slot's info popup: the slot shows the count owned.
PELLORIA_LAYOUT_SCENE(booster_bought) {
  auto& screens = run.screens();
  const BoosterType* bomb = DataTypes::instance->getBoosterType(1);
  run.user().addBooster(bomb, -run.user().getBoosterAmount(bomb));
  screens.startLevel(level(run, 2, 10));
  run.settle();
  run.game.tapOn(screens.screenStart->slotsInUse().front()->button()->skin());
  run.settle(60);
  run.game.tapOn(screens.infoScreen->buyButton()->button()->skin());
  run.settle(90);
  run.look("booster-bought");
  screens.showMainScreen(false);
}

PELLORIA_LAYOUT_SCENE(guide) {
  auto& tutorials = TutorialManager::instance->tutorials();
  for (const auto& tutorial : tutorials) tutorial->setActive(false);
  run.screens().showGuideScreen(false);
  run.settle();
  run.look("guide-empty");
  for (const auto& tutorial : tutorials) tutorial->setActive(true);
  run.screens().showMainScreen(false);
  run.screens().showGuideScreen(false);
  run.settle();
  run.look("guide");
}

PELLORIA_LAYOUT_SCENE(options) {
  auto& screens = run.screens();
  screens.showMainScreen(false);
  screens.showOptionsMapScreen(true);
  run.settle();
  auto* options = dynamic_cast<OptionsScreen*>(screens.screenOptions().get());
  screens.showPopupScreen(options->colorBlindScreen(), true);
  run.settle();
  run.look("colour-hints");
  screens.showPopupScreen(options->userInfoPopup(), true);
  run.settle();
  run.look("player-info");
  screens.showProfileScreen();
  screens.profileScreen->showExitConfirmationScreen();
  run.settle();
  run.look("quit");
}

PELLORIA_LAYOUT_SCENE(safes) {
  auto& screens = run.screens();
  screens.showMainScreen(false);
  auto& map = *screens.mainScreen->mapScreen();
  run.scrolling(map.mapClip().get());
  // The first safe, shut, then open; its tip with it.
  map.doLocalization();
  const auto safe = map.page(1)->safeView()->viewComponent->getBounds(map.mapClip().get());
  map.centerOnPosition({safe.x + safe.width / 2, 0});
  run.settle();
  run.widest("keysTotal_text", "88");
  run.widest("keysTotalTarget_text", "88");
  run.look("map-safe");
  // The tip asks for keys while the safe is shut, and goes once it is open.
  auto note = tarnquill::GraphicsHelper::findDescendant(*map.page(1)->viewComponent, "safeNoteContainer");
  ASSERT_TRUE(note);
  EXPECT_TRUE(note->visible());
  EXPECT_EQ(std::dynamic_pointer_cast<platform::Container>(note)->numChildren(), 1);
  screens.showUnlockExperimentScreen(map.page(1)->safeView());
  run.settle();
  run.widest("boosterPriceText", "9999");
  run.widest("keysNumber", "88/88");
  run.look("unlock");
  run.clearWidest();
  screens.hideCurrentPopupScreen();
  ExperimentProgress* second = run.user().getExperimentProgress(1);
  second->setUnlocked(true);
  map.updateView();
  run.settle();
  run.look("map-safe-open");
  EXPECT_FALSE(note->visible());
  second->setUnlocked(false);
  map.updateView();
}

PELLORIA_LAYOUT_SCENE(boosters) {
  auto& screens = run.screens();
  screens.showMainScreen(false);
  for (const auto& [id, type] : DataTypes::instance->boosterTypes()) {
    screens.showBoosterInfoScreen(std::make_shared<Booster>(type.get()), 1);
    run.settle(40);
    run.widest("boosterPriceText", "9999");
    run.look("booster-info-" + std::to_string(id));
    run.clearWidest();
  }
  screens.showLevelTypeInfoScreen(level(run, 3, 13));
  run.settle(40);
  run.look("level-kind-info");
}

class ScreenLayoutTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ScreenLayoutTest, EveryTextIsWholeAndClearInEveryLanguage) {
  const LayoutScene& scene = LayoutScenes::all().at(GetParam());
  LayoutRun run;
  ASSERT_TRUE(run.start());
  for (const char* code : kLanguages) {
    run.language(code);
    run.reset();
    scene(run);
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, ScreenLayoutTest, ::testing::ValuesIn(LayoutScenes::names()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(LayoutScenesTest, EachSceneHasAName) { EXPECT_EQ(LayoutScenes::duplicates(), std::vector<std::string>{}); }

}  // namespace
}  // namespace pelloria::test
