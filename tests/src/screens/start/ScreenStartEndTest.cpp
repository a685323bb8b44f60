// The level start and end popup over a headless level: Play and its life, the boosters taken
// with the first shot, the score line, the cheese of a win, the losses that ask friends for
// help, and what follows a won level.
#include <gtest/gtest.h>

#include "data/hamster/Hamster.h"
#include "data/user/User.h"
#include "data/messages/MessageItemTypes.h"
#include "data/messages/MessageTypes.h"
#include "data/user/Friend.h"
#include "game/LevelManager.h"
#include "platform/input/Keyboard.h"
#include "platform/store/LocalStore.h"
#include "resources/StringsLibrary.h"
#include "screens/level/hud/scores/ScoreStar.h"
#include "screens/main/UserIcon.h"
#include "screens/options/CounterTextView.h"
#include "screens/start/BoostContainer.h"
#include "screens/ui/BoosterButton.h"
#include "src/screens/LevelPopupsFixture.h"

namespace pelloria::test {
namespace {

// An id without a text comes back as itself, so a failed comparison names the missing string.
std::string str(const char* id) { return StringsLibrary::getString(id).value_or(id); }

// A field the three shots of `winByThreeShots` clear: 40, then 60, then 90 points.
LevelSpec threeShots() {
  // The colours of firstBalls follow the shots: the green ball joins the three greens of row 0,
  // the blue one the two blues of row 1, and the red one the two reds left in row 0. The sum 40 +
  // 60 + 90 = 190 passes the thresholds 100 and 150 but not 200, which is two stars.
  LevelSpec spec;
  spec.rows = {"RRGGG......", "BB........."};
  spec.firstBalls = "GBR";
  spec.stars = {100, 150, 200};
  return spec;
}

// The popup and the level are driven for real, while the screen manager is a recording one: what
// it is asked to do is kept as text in screens->calls, such as game 0-0 or buyLives, and called()
// looks there.
class ScreenStartEndTest : public LevelPopupsTest {
 protected:
  // Level 0 has three slots and the field cleared in three shots, level 1 two slots and a single
  // ball so that one shot can lose it. Levels 2 and 3 have tasks with a count, 1500 points and 4
  // flies, which the loss popup shows as a score line.
  std::vector<LevelSpec> levels() const override {
    auto list = LevelPopupsTest::levels();
    list[0] = threeShots();
    list[0].boosters = {1, 2};
    list[0].freeBoosters = {3};
    list[1].boosters = {6, 2};
    list[1].limitAmount = 1;  // one ball
    list[2].taskType = 2;     // scores
    list[2].taskAmount = 1500;
    list[3].taskType = 1;  // flies
    list[3].taskAmount = 4;
    return list;
  }

  // From the shown start popup into play: Play, the goal popup answered, the cannon ready.
  void play() {
    ASSERT_TRUE(popupSettled());
    tap(popup()->startButton());
    ASSERT_TRUE(hidden(*popup()));
    ASSERT_TRUE(called("game " + RecordingScreens::levelName(*driver->controller().currentLevelProgress)));
    driver->answerGoal();
    ASSERT_TRUE(driver->waitForPlay());
  }
  void winByThreeShots() {
    // Column first, then row. The order matters: the red ball's cell (2, 0) holds a green one
    // until the first shot clears it.
    driver->shootAtCell(5, 0);
    driver->shootAtCell(2, 1);
    driver->shootAtCell(2, 0);
    driver->step(2100);
  }
  // The popup shows the level's end and has done its steps.
  void lose(int index, RestrictionType::Kind reason) {
    screens->showLostScreen(level(index), std::make_shared<Restriction>(reason));
    ASSERT_TRUE(popupSettled());
  }
  int asks() const {
    return static_cast<int>(std::count_if(screens->calls.begin(), screens->calls.end(),
                                          [](const std::string& c) { return c.rfind("askFriend", 0) == 0; }));
  }
};

TEST_F(ScreenStartEndTest, PlayNeedsALifeAndTheLifeAndChosenBoostersGoOnlyWithTheFirstShot) {
  user().addBooster(booster(2), 2, true);   // the colour bomb, selected
  user().addBooster(booster(1), 1, false);  // the first bomb, owned but not chosen
  user().setLives(0);
  screens->showStartLevelScreen(level(0));
  ASSERT_TRUE(popupSettled());
  // The slots follow the level's boosters with the free one first: slot 0 holds booster 3, slot 1
  // booster 1 and slot 2 booster 2.
  const auto& slots = popup()->threeSlots();
  EXPECT_TRUE(slots[0]->isActive()) << "the free booster is always used";
  EXPECT_FALSE(slots[1]->isActive());
  EXPECT_TRUE(slots[2]->isActive());

  tap(popup()->startButton());
  frames(60);
  EXPECT_TRUE(called("buyLives"));
  EXPECT_FALSE(called("game 0-0"));
  EXPECT_TRUE(popup()->popupView()->stage()) << "the popup stays for another try";

  user().setLives(user().maxLives());
  // Without clearing, the buyLives recorded by the first press would fail the check after the
  // second.
  screens->calls.clear();
  tap(popup()->startButton());
  ASSERT_TRUE(hidden(*popup()));
  EXPECT_FALSE(called("buyLives"));
  ASSERT_TRUE(called("game 0-0"));
  driver->answerGoal();
  ASSERT_TRUE(driver->waitForPlay());
  EXPECT_EQ(user().lives(), user().maxLives()) << "nothing is taken before the first shot";
  EXPECT_EQ(user().getBoosterAmount(booster(2)), 2);
  EXPECT_EQ(user().getBoosterAmount(booster(1)), 1);

  driver->shootAtCell(5, 0);
  EXPECT_EQ(user().lives(), user().maxLives() - 1);
  EXPECT_EQ(user().getBoosterAmount(booster(2)), 1) << "the chosen booster goes with the first shot";
  EXPECT_EQ(user().getBoosterAmount(booster(1)), 1) << "a booster not chosen stays";
  driver->shootAtCell(2, 1);
  EXPECT_EQ(user().lives(), user().maxLives() - 1) << "once per attempt";
  EXPECT_EQ(user().getBoosterAmount(booster(2)), 1);
}

TEST_F(ScreenStartEndTest, TheScoreLineShowsTheNextStarThenABetterFriendOrTheOwnBest) {
  auto below = std::make_shared<Friend>(nlohmann::json("f1"));
  below->setHighScore(0, 0, 210);
  auto above = std::make_shared<Friend>(nlohmann::json("f2"));
  above->setHighScore(0, 0, 900);
  auto higher = std::make_shared<Friend>(nlohmann::json("f3"));
  higher->setHighScore(0, 0, 1200);
  // The line goes by steps: with a star still to win it shows the threshold of the next one, even
  // when friends exist; with all three stars it shows the lowest friend above the player's best,
  // and with no such friend that best. For a best of 160, two stars are won and the third needs
  // 200. For 1000 the friend of 900 is passed and 1200 is next.
  const struct Case {
    int best;
    bool friends;
    const char* title;
    std::string value;
    bool photo;
  } cases[] = {
      {0, true, "noteNextStarText", "100", false},    // no star: the first threshold
      {120, true, "noteNextStarText", "150", false},  // one star: the second
      {160, true, "noteNextStarText", "200", false},
      {250, false, "noteYourScoreText", "250", false},  // all stars, no friend: the own best
      {250, true, "noteTargetText", "900", true},       // the lowest friend above the player
      {1000, true, "noteTargetText", "1200", true},
      {1300, true, "noteYourScoreText", "1300", false},  // nobody above
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.best);
    user().clearFriends();
    if (c.friends) {
      user().addFriend(below);
      // Added out of order, so the lowest friend above cannot be found by taking the first that
      // fits.
      user().addFriend(higher);
      user().addFriend(above);
    }
    level(0).clear();
    if (c.best > 0) level(0).setScores(c.best);
    screens->showStartLevelScreen(level(0));
    ASSERT_TRUE(popupSettled());
    EXPECT_EQ(textOf("scoreTextTitle"), str(c.title));
    EXPECT_EQ(textOf("scoreText"), c.value);
    EXPECT_EQ(popup()->friendIcon()->viewComponent->visible(), c.photo);
    if (c.photo) {
      EXPECT_EQ(popup()->friendIcon()->user(), c.value == "900" ? above.get() : higher.get());
    }
  }
}

// A win pays 3 cheese if the level was not won before, and 1 for each star above those of the
// best. With 190 and its two stars: never won gives 3 + 2 = 5; a best of 120 has one star and
// gives 2 - 1 = 1; 160 and 250 have two and three stars and give 0.
TEST_F(ScreenStartEndTest, AFirstWinPaysThreeCheeseAndEachStarAboveTheBestOne) {
  // The three shots score 190: two stars of 100, 150 and 200.
  const struct Case {
    int best;  // before the play (0: never won)
    int cheese;
  } cases[] = {{0, 5}, {120, 1}, {160, 0}, {250, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.best);
    level(0).clear();
    if (c.best > 0) level(0).setScores(c.best);
    const int before = user().cheeseAmount();
    screens->calls.clear();
    screens->showStartLevelScreen(level(0));
    play();
    winByThreeShots();
    ASSERT_TRUE(called("win 0-0"));
    // Before the popup's trophies, which may pay their own rewards.
    EXPECT_EQ(user().cheeseAmount() - before, c.cheese);
    ASSERT_TRUE(popupSettled());
    EXPECT_EQ(textShown("rewardText"), c.cheese > 0);
    EXPECT_EQ(partShown("vozuvReward"), c.cheese == 0);
    if (c.cheese > 0) {
      EXPECT_EQ(textOf("cheeseNumberText"), std::to_string(c.cheese));
    }
    // This is the score of the play just ended, also in the last case, where the best before it
    // was 250.
    EXPECT_EQ(textOf("scoreText"), "190");
  }
}

TEST_F(ScreenStartEndTest, ALevelPlayedFromItsStartPopupLeavesItsResultOnDisk) {
  screens->showStartLevelScreen(level(0));
  play();
  winByThreeShots();
  ASSERT_TRUE(called("win 0-0"));
  ASSERT_TRUE(popupSettled());
  EXPECT_TRUE(popup()->stars()[0]->isShown() && popup()->stars()[1]->isShown());
  EXPECT_FALSE(popup()->stars()[2]->viewComponent->visible());
  EXPECT_EQ(textOf("cheeseNumberText"), "5");
  tap(popup()->getCloseButton());
  ASSERT_TRUE(hidden(*popup()));

  // The one-ball level: out of balls, the offer given up, the loss popup.
  screens->showStartLevelScreen(level(1));
  play();
  driver->shootAtCell(9, 1);
  // The single ball is spent and the level is not cleared, so the play screen is given a
  // last-chance offer. onLoose gives the offer up, and the loss follows some steps later.
  ASSERT_TRUE(driver->stepUntil([&] { return !driver->screen().offers.empty(); }, 5000)) << driver->summary();
  driver->controller().onLoose();
  ASSERT_TRUE(driver->stepUntil([&] { return called("lost 0-1 1"); }, 5000));
  ASSERT_TRUE(popupSettled());
  EXPECT_TRUE(partShown("reasonOutOfBalls"));

  const int cheese = user().cheeseAmount();
  const int lives = user().lives();
  // Closing the stores makes the next getLocal read from disk, and a new User is decoded from it,
  // so that nothing still in memory can satisfy the checks.
  platform::LocalStore::closeAll();  // what a new run reads
  User stored;
  ASSERT_TRUE(stored.decodeProfile(platform::LocalStore::getLocal("userProfile")->get("profile")));
  EXPECT_EQ(stored.getLevelProgress(0, 0)->scores(), 190);
  EXPECT_EQ(stored.getLevelProgress(0, 0)->maxStars(), 2);
  EXPECT_EQ(stored.getLevelProgress(0, 1)->lostTimes(), 1);
  EXPECT_EQ(stored.cheeseAmount(), cheese);
  EXPECT_EQ(stored.lives(), lives);
  EXPECT_EQ(lives, user().maxLives() - 1) << "the win gave its life back, the loss kept it";
}

TEST_F(ScreenStartEndTest, TheWinLayoutTakesNoPressUntilItsSequenceHasEnded) {
  level(0).setScores(190);
  screens->showWinScreen(level(0));
  // settled waits just for the popup to be in place, popupSettled also for its sequence to end.
  // Using the first leaves a stretch in which the win steps still run and the back key can be
  // tested.
  ASSERT_TRUE(settled(*popup()));
  ASSERT_TRUE(popup()->isWinSequenceRunning());
  stage->keyDown(platform::Keyboard::BACK);
  frames(2);
  EXPECT_TRUE(popup()->popupView()->stage()) << "the back key waits for the sequence";
  ASSERT_TRUE(popupSettled());
  tap(popup()->nextButton());
  EXPECT_TRUE(hidden(*popup()));
}

TEST_F(ScreenStartEndTest, TheThirdLossInARowOfABallsOrTimeLevelAsksFriendsAndALaserLevelNever) {
  // The item carries the level that help is asked for: experiment 0 level 1, limited by balls, and
  // experiment 0 level 2, limited by time. Comparing the full call text proves that the request
  // names the right level.
  const int ballsItem = MessageItemTypes::encodeBoosterLevelId(100, 0, 1);
  const int timeItem = MessageItemTypes::encodeBoosterLevelId(101, 0, 2);
  const std::string askBalls = "askFriend " + std::to_string(MessageTypes::REQUEST) + " " + std::to_string(ballsItem);
  const std::string askTime = "askFriend " + std::to_string(MessageTypes::REQUEST) + " " + std::to_string(timeItem);

  lose(1, RestrictionType::TYPE_BALLS);
  lose(1, RestrictionType::TYPE_LASER);  // the reason does not matter, the level does
  EXPECT_EQ(asks(), 0);
  lose(1, RestrictionType::TYPE_BALLS);
  EXPECT_EQ(popup()->looseTimes(), 3);
  EXPECT_EQ(asks(), 1);
  EXPECT_TRUE(called(askBalls));
  lose(1, RestrictionType::TYPE_BALLS);
  EXPECT_EQ(asks(), 2) << "every further loss in a row asks again";

  // Another level's loss starts the count at 1; a start popup leaves it.
  lose(2, RestrictionType::TYPE_TIME);
  EXPECT_EQ(popup()->looseTimes(), 1);
  // The start popup between the losses must not reset the count: 1 before it, then 2 and 3 after
  // it, and the third asks.
  screens->showStartLevelScreen(level(2));
  ASSERT_TRUE(popupSettled());
  lose(2, RestrictionType::TYPE_TIME);
  lose(2, RestrictionType::TYPE_TIME);
  EXPECT_EQ(asks(), 3);
  EXPECT_TRUE(called(askTime));

  // Any win clears the count.
  level(0).setScores(120);
  // The win is on another level and still sets the count to 0, so the two losses after it reach 2
  // and ask nothing.
  screens->showWinScreen(level(0));
  ASSERT_TRUE(popupSettled());
  EXPECT_EQ(popup()->looseTimes(), 0);
  lose(2, RestrictionType::TYPE_TIME);
  lose(2, RestrictionType::TYPE_TIME);
  EXPECT_EQ(asks(), 3);

  // A level limited by the laser alone never asks.
  for (int i = 0; i < 4; ++i) lose(3, RestrictionType::TYPE_LASER);
  EXPECT_EQ(popup()->looseTimes(), 4);
  EXPECT_EQ(asks(), 3);
}

TEST_F(ScreenStartEndTest, SlotsToggleOwnedBoostersAndSaveTheChoiceWhileFreeOnesStayAndNoneOwnedOpensTheInfo) {
  auto info = AbstractViewManager::create<StandInPopup>();
  screens->infoPopup = info;
  // Booster 1 is owned and selected and booster 2 not owned, so the three slots of level 0 show
  // the free, the owned and the empty state at once.
  user().addBooster(booster(1), 2, true);
  screens->showStartLevelScreen(level(0));
  ASSERT_TRUE(popupSettled());
  const auto& slots = popup()->threeSlots();
  auto shown = [](const std::shared_ptr<BoostContainer>& slot, const char* child) {
    return slot->viewComponent->getChildByName(child)->visible();
  };

  // Free: active with its tag, no counter or plus, and taps change nothing.
  tap(slots[0]->button());
  frames(10);
  EXPECT_TRUE(slots[0]->isActive());
  EXPECT_TRUE(shown(slots[0], BoostContainer::FREE_TAG));
  EXPECT_FALSE(shown(slots[0], BoostContainer::ICON_PLUS));
  EXPECT_FALSE(slots[0]->counter()->visible());

  // Owned and selected: the counter and the mark; a tap clears both and saves the choice.
  EXPECT_TRUE(slots[1]->isActive());
  EXPECT_EQ(slots[1]->counter()->amount(), 2);
  auto store = platform::LocalStore::getLocal("userProfile");
  // With the stored profile removed, finding it again after the tap proves that the tap itself
  // wrote it.
  store->remove("profile");
  tap(slots[1]->button());
  EXPECT_FALSE(slots[1]->isActive());
  EXPECT_FALSE(shown(slots[1], BoostContainer::ACTIVE_MARK));
  EXPECT_FALSE(user().isBoosterSelected(booster(1)));
  EXPECT_TRUE(store->has("profile")) << "the choice is saved";

  // None owned: the plus, and a tap opens the info popup at the first offer; a pack bought
  // there selects the booster.
  EXPECT_TRUE(shown(slots[2], BoostContainer::ICON_PLUS));
  EXPECT_FALSE(slots[2]->isActive());
  tap(slots[2]->button());
  EXPECT_TRUE(called("boosterInfo 2 1"));
  ASSERT_TRUE(settled(*info));
  // Plays the part of the purchase: the pack is added while the info popup is open, with nothing
  // said about selecting it. The slot is checked to be active after that popup has closed.
  user().addBooster(booster(2), booster(2)->packAmount());
  info->close();
  ASSERT_TRUE(hidden(*info));
  EXPECT_TRUE(slots[2]->isActive());
  EXPECT_TRUE(user().isBoosterSelected(booster(2)));
  EXPECT_EQ(slots[2]->counter()->amount(), booster(2)->packAmount());

  // The choice holds for the next showing.
  screens->showStartLevelScreen(level(0));
  ASSERT_TRUE(popupSettled());
  EXPECT_FALSE(slots[1]->isActive());
  EXPECT_TRUE(slots[2]->isActive());
}

TEST_F(ScreenStartEndTest, TheLossLayoutShowsItsReasonAndHowFarTheTaskGot) {
  // The levels with a counted task have a score line here: level 2 with 1500 points and level 3
  // with 4 flies. lose plays nothing, so the count reached is 0 in both.
  const struct Case {
    int level;
    RestrictionType::Kind reason;
    const char* picture;
    const char* text;
    bool scoreLine;
    std::string value;
    bool flyPicture;
  } cases[] = {
      {0, RestrictionType::LOOSE_POISON, "reasonPoison", "poisonText", false, "", false},  // clear the field
      {2, RestrictionType::TYPE_TIME, "reasonOutOfTime", "outOfTimeText", true, "0/1500", false},
      {3, RestrictionType::TYPE_LASER, "reasonLaser", "laserText", true, "0/4", true},
      {1, RestrictionType::TYPE_BALLS, "reasonOutOfBalls", "outOfBallsText", false, "", false},
      {0, RestrictionType::LOOSE_GOAL, "reasonGoalNotReached", "goalNotReachedText", false, "", false},
  };
  const char* reasons[] = {"reasonPoison", "reasonOutOfTime", "reasonLaser", "reasonOutOfBalls",
                           "reasonGoalNotReached"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    lose(c.level, c.reason);
    for (const char* r : reasons) EXPECT_EQ(partShown(r), std::string(r) == c.picture) << r;
    EXPECT_TRUE(textShown(c.text));
    EXPECT_TRUE(partShown("lifeLost"));
    EXPECT_EQ(textShown("levelNotClearedText"), !c.scoreLine);
    EXPECT_EQ(textShown("scoreText"), c.scoreLine);
    if (c.scoreLine) {
      EXPECT_EQ(textOf("scoreText"), c.value);
    }
    EXPECT_EQ(partShown("hudImage"), c.flyPicture);
  }
  // The other layouts show none of it.
  screens->showStartLevelScreen(level(0));
  ASSERT_TRUE(popupSettled());
  for (const char* r : reasons) EXPECT_FALSE(partShown(r)) << r;
  EXPECT_FALSE(partShown("lifeLost"));
}

TEST_F(ScreenStartEndTest, WithTwoBoostersTheTwoSlotRowIsUsedAndAHiddenSlotGivesNothing) {
  // Booster 6 is owned and selected too, but level 0 does not offer it, so it does not count among
  // the chosen ones there; level 1 offers 6 and 2 and gets both, with 6 first as in its list.
  user().addBooster(booster(6), 1, true);
  user().addBooster(booster(2), 1, true);
  screens->showStartLevelScreen(level(0));  // three boosters: the three-slot row
  ASSERT_TRUE(popupSettled());
  EXPECT_EQ(popup()->slotsInUse(),
            std::vector<std::shared_ptr<BoostContainer>>(popup()->threeSlots().begin(), popup()->threeSlots().end()));
  EXPECT_EQ(popup()->chosenBoosters().size(), 2u) << "the free one and the chosen colour bomb";

  screens->showStartLevelScreen(level(1));  // two boosters: the two-slot row
  ASSERT_TRUE(popupSettled());
  for (const auto& slot : popup()->twoSlots()) EXPECT_TRUE(slot->visible());
  for (const auto& slot : popup()->threeSlots()) EXPECT_FALSE(slot->visible());
  ASSERT_EQ(popup()->chosenBoosters().size(), 2u);
  EXPECT_EQ(popup()->chosenBoosters()[0]->boosterType(), booster(6));

  screens->showStartLevelScreen(level(2));  // none: no title, no slot
  ASSERT_TRUE(popupSettled());
  EXPECT_FALSE(textShown("boostersTitleText"));
  for (const auto& slot : popup()->twoSlots()) EXPECT_FALSE(slot->visible());
  EXPECT_TRUE(popup()->chosenBoosters().empty()) << "hidden slots drop their active state";
}

// Two experiments of eight levels: the third lends Runner, who is won at the second
// experiment's seventh level.
class WinRoutingTest : public LevelPopupsTest {
 protected:
  // With 8 levels per experiment the 16 entries split into indices 0 to 7 and 8 to 15; index 2 is
  // experiment 0 level 2.
  std::vector<LevelSpec> levels() const override {
    std::vector<LevelSpec> list(16, LevelPopupsTest::levels()[0]);
    list[2].bonusHamster = 1;
    return list;
  }
  int levelsPerExperiment() const override { return 8; }

  // The player's map marker at that level, or at the safe after experiment 0 (level -1).
  void reach(int experiment, int levelNumber) {
    const bool safe = levelNumber < 0;
    for (const auto& e : user().experimentProgress()) {
      const int type = e->experimentType()->type();
      e->setUnlocked(type == 0 || (!safe && type <= experiment));
      for (int l = 0;; ++l) {
        LevelProgress* lp = e->getLevelProgress(l);
        if (!lp) break;
        // For reach(1, 3) all of experiment 0 and levels 0 to 3 of experiment 1 are open. For
        // reach(1, -1) experiment 0 alone is open.
        const bool open = safe ? type == 0 : (type < experiment || (type == experiment && l <= levelNumber));
        lp->setLocked(!open);
        // The safe lies after the last level, so the levels before it have to count as passed. A
        // level that has a score keeps it, the others get 50.
        if (safe && type == 0) lp->setScores(lp->scores() > 0 ? lp->scores() : 50);
      }
    }
    // Comes last, as the marker is worked out from the progress set above.
    user().updateCurrentLevel();
  }
};

TEST_F(WinRoutingTest, WhatFollowsAWonLevel) {
  // Each case wins a level and presses Next or Close. What follows depends on whether the marker
  // had already gone past the level, whether the level brings a hamster or ends its experiment,
  // and whether a comic is shown. The calls must match in full and in order, so an extra step
  // fails as well.
  const struct Case {
    const char* name;
    int experiment, level;
    int markerExperiment, markerLevel;  // marker level -1: at the safe after experiment 0
    bool firstWin;
    bool next;  // Next, else Close
    bool comicShown;
    std::vector<std::string> calls;
  } cases[] = {
      {"a new next level: walk, then its start popup", 0, 0, 0, 0, true, true, false, {"walk 0-0 next", "map"}},
      {"a new next level, closed: walk only", 0, 0, 0, 0, true, false, false, {"walk 0-0", "map"}},
      {"a next level reached before: its start popup",
       0,
       0,
       0,
       3,
       false,
       true,
       false,
       {"startLevel 0-1", "startPopup 0-1"}},
      {"a next level reached before, closed: the map", 0, 0, 0, 3, false, false, false, {"map"}},
      {"the first win of a level that lends a hamster", 0, 2, 0, 2, true, true, false, {"hamsterUnlock 1", "upgrades"}},
      {"a later win of that level", 0, 2, 0, 5, false, true, false, {"startLevel 0-3", "startPopup 0-3"}},
      {"a hamster won at the level: its comic", 1, 6, 1, 6, true, true, true, {"hamsterComics 1 1-6"}},
      {"its comic again while not bought", 1, 6, 1, 7, false, false, true, {"hamsterComics 1 1-6"}},
      {"no comic shown: on as its end would go",
       1,
       6,
       1,
       7,
       false,
       true,
       false,
       {"hamsterComics 1 1-6", "startLevel 1-7", "startPopup 1-7"}},
      {"the last level, safe not reached: the closing comic walks on",
       0,
       7,
       0,
       7,
       true,
       true,
       true,
       {"experimentEnd 0 0-7"}},
      {"the last level without a closing comic: the walk to the safe",
       0,
       7,
       0,
       7,
       true,
       true,
       false,
       {"experimentEnd 0 0-7", "walk 0-7 next", "map"}},
      {"the last level, safe reached: the comic without a walk",
       0,
       7,
       1,
       -1,
       false,
       true,
       true,
       {"experimentEnd 0 none"}},
      {"the last level, safe reached, no comic: the map",
       0,
       7,
       1,
       -1,
       false,
       false,
       false,
       {"experimentEnd 0 none", "map"}},
  };
  int progressAsked = 0;
  LevelPopupHooks::updateFriendsProgress = [&progressAsked] { ++progressAsked; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    progressAsked = 0;
    LevelProgress& won = *user().getLevelProgress(c.experiment, c.level);
    // The order makes the case: the level is cleared, a later win first gets an earlier score of
    // 40, the marker is set, and then 150 is scored. With a score there from before,
    // isFirstTimePassed is false.
    won.clear();
    if (!c.firstWin) won.setScores(40);
    reach(c.markerExperiment, c.markerLevel);
    won.setScores(150);
    ASSERT_EQ(won.isFirstTimePassed(), c.firstWin);
    // These decide whether the recorder acts as if a comic was shown. When it was not, the popup
    // has to go on by itself to where the comic's end would lead.
    screens->hamsterComicsShown = c.comicShown;
    screens->experimentComicsShown = c.comicShown;
    screens->showWinScreen(won);
    ASSERT_TRUE(popupSettled());
    screens->calls.clear();
    auto store = platform::LocalStore::getLocal("userProfile");
    // Removed after the popup has settled, so that a profile found below was written by what the
    // button set off.
    store->remove("profile");
    tap(c.next ? popup()->nextButton() : popup()->getCloseButton());
    frames(60);  // the hide animation, then the routing (which may show the popup again)
    EXPECT_EQ(screens->calls, c.calls);
    EXPECT_EQ(progressAsked, c.next ? 0 : 1) << "Close asks for the friends' progress again";
    if (c.experiment == 1 && c.level == 6) {
      EXPECT_TRUE(user().getHamsterByType(1)->isUnlocked()) << "the hamster won at the level is unlocked";
      if (!c.comicShown) {
        EXPECT_TRUE(store->has("profile")) << "and saved, as the comic's end would";
      }
    }
  }
}

TEST_F(WinRoutingTest, TheRatePopupWaitsForTheEighthLevelAndComesOncePerRun) {
  auto rate = AbstractViewManager::create<StandInPopup>();
  screens->ratePopup = rate;
  LevelProgress& won = level(0);
  won.setScores(150);
  // The marker decides, not the level won: level 0 is won each time, and the marker stands first
  // at the seventh level (index 6), then at the eighth.
  reach(0, 6);
  screens->showWinScreen(won);
  ASSERT_TRUE(popupSettled());
  EXPECT_FALSE(called("rate")) << "the marker has not reached the eighth level";

  reach(0, 7);
  screens->showWinScreen(won);
  // popupSettled would wait here for a sequence that itself waits for the rate popup to close, so
  // settled is used.
  ASSERT_TRUE(settled(*popup()));
  ASSERT_TRUE(driver->stepUntil([&] { return called("rate"); }, 3000));
  frames(120);
  EXPECT_TRUE(popup()->isWinSequenceRunning()) << "the win popup waits for the rate popup";
  rate->close();
  ASSERT_TRUE(hidden(*rate));
  frames(2);
  EXPECT_FALSE(popup()->isWinSequenceRunning());

  screens->calls.clear();
  screens->showWinScreen(won);
  ASSERT_TRUE(popupSettled());
  EXPECT_FALSE(called("rate")) << "once per run";
}

TEST_F(WinRoutingTest, AnAdvertRunsOnLeavingAnEndPopupFromTheNinthLevelOfTheFirstExperimentOn) {
  int adverts = 0;
  // Just counts the request. Nothing reports the advert's end until the test calls onAdShown, so
  // the waiting state can be looked at.
  LevelPopupHooks::showInterstitialAd = [&adverts] { ++adverts; };
  // Indices start at 0, so 0-7 is the eighth level and 1-0, with 8 levels per experiment, the
  // ninth and the first with an advert.
  const struct Case {
    int experiment, level;
    bool advert;
  } cases[] = {{0, 0, false}, {0, 7, false}, {1, 0, true}, {1, 5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(RecordingScreens::levelName(*user().getLevelProgress(c.experiment, c.level)));
    adverts = 0;
    screens->showLostScreen(*user().getLevelProgress(c.experiment, c.level),
                            std::make_shared<Restriction>(RestrictionType::TYPE_LASER));
    ASSERT_TRUE(popupSettled());
    tap(popup()->replayCentreButton());
    frames(60);
    EXPECT_EQ(adverts, c.advert ? 1 : 0);
    if (!c.advert) {
      EXPECT_TRUE(called("startPopup " + std::to_string(c.experiment) + "-" + std::to_string(c.level)));
      continue;
    }
    EXPECT_TRUE(popup()->showingAd());
    EXPECT_TRUE(popup()->popupView()->stage()) << "the popup waits for the advert";
    tap(popup()->getCloseButton());
    frames(60);
    EXPECT_TRUE(popup()->popupView()->stage()) << "presses are ignored while it runs";
    // Reports the end of the advert. The popup then carries out the Replay pressed before it; the
    // Close pressed meanwhile is dropped.
    popup()->onAdShown();
    frames(60);
    EXPECT_TRUE(called("startPopup " + std::to_string(c.experiment) + "-" + std::to_string(c.level)))
        << "the pressed Replay goes on";
  }
}

}  // namespace
}  // namespace pelloria::test
