// Trophies: each kind's check, the checks after a win and after an upgrade, the event trophies,
// the cheese they pay, the stored list of won ones and the popups shown one after another.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../RecordFixture.h"
#include "data/achievements/AbstractLevelAchievement.h"
#include "data/achievements/AchievementType.h"
#include "data/achievements/AchievementsLinks.h"
#include "data/achievements/AchievementsManager.h"
#include "data/messages/MessageItemTypes.h"
#include "data/messages/MessageTypes.h"
#include "data/shop/ShopPackage.h"
#include "platform/anim/Tweener.h"
#include "platform/core/Trace.h"

using namespace pelloria;
using nlohmann::json;
using pelloria::testing::RecordFixture;
using T = AchievementType;

namespace {

// The trophy popup: each show is recorded with the millisecond clock; the test hides it.
class RecordingTrophyScreens : public AchievementsScreens {
 public:
  // Null plays the part of a popup that has not been made yet.
  tarnquill::CallbackEventDispatcher* trophyWonPopup() override { return hasPopup ? &popup : nullptr; }
  void showTrophyWonPopup(Achievement& trophy) override {
    shown.push_back(trophy.id());
    shownAt.push_back(platform::Clock::millis());
  }
  // Dispatches the event that the manager waits for between two trophies. Nothing new is shown
  // inside this call; the next trophy comes from a delayed call that step() has to run.
  void hide() { popup.dispatchEvent(AchievementsManager::EVENT_HIDDEN_POST_LOGIC); }

  tarnquill::CallbackEventDispatcher popup;
  bool hasPopup = true;
  std::vector<int> shown;
  std::vector<int64_t> shownAt;
};

class RecordingTrophyAnalytics : public AchievementsAnalytics {
 public:
  void onTrophyGot(const Achievement& trophy) override { got.push_back(trophy.id()); }
  std::vector<int> got;
};

// One small stage of every type (ids type × 5), with rewards that tell them apart.
const char* kSmallFile = R"([
  {"id": 0, "stage": 0, "amount": 1000, "reward": 1, "titleString": "titleA", "descriptionString": "descriptionA"},
  {"id": 1, "stage": 0, "amount": 2, "reward": 2},
  {"id": 2, "stage": 0, "amount": 3, "reward": 3},
  {"id": 3, "stage": 0, "amount": 4, "reward": 4},
  {"id": 4, "stage": 0, "amount": 5, "reward": 5},
  {"id": 5, "stage": 0, "reward": 6},
  {"id": 6, "stage": 0, "reward": 7},
  {"id": 7, "stage": 0, "reward": 8},
  {"id": 8, "stage": 0, "reward": 9},
  {"id": 9, "stage": 0, "reward": 10},
  {"id": 10, "stage": 0, "reward": 11},
  {"id": 11, "stage": 0, "amount": 1, "reward": 12},
  {"id": 12, "stage": 0, "reward": 13},
  {"id": 13, "stage": 0, "reward": 14},
  {"id": 14, "stage": 0, "amount": 6, "reward": 15},
  {"id": 21, "stage": 0, "reward": 16, "hideInScreen": true},
  {"id": 99, "stage": 0, "amount": 0, "reward": 17}
])";

// Runs the real AchievementsManager against the player's record of RecordFixture, with doubles
// only for the popup and the report. Both the manager and the tweener are global, so they are
// reset on the way in and on the way out.
class AchievementsTest : public RecordFixture {
 protected:
  void SetUp() override {
    RecordFixture::SetUp();
    platform::Tweener::reset();
    AchievementsManager::reset();
    // Has to follow RecordFixture::SetUp(), which links the RecordingTrophies double. From here on
    // purchases, gifts and refills reach the real trophies instead.
    AchievementsManager::linkToRecord();
    AchievementsLinks::setScreens(&screens);
    AchievementsLinks::setAnalytics(&trophyAnalytics);
  }
  // The trophies and their links are dropped before the record beneath them is taken down.
  void TearDown() override {
    AchievementsManager::reset();
    AchievementsLinks::reset();
    platform::Tweener::reset();
    RecordFixture::TearDown();
  }

 public:  // the rows of the tables below set the player up through these
  using RecordFixture::booster;
  using RecordFixture::user;
  // Asks for the instance each time, so no test keeps a reference across a reset().
  static AchievementsManager& trophies() { return AchievementsManager::instance(); }
  // The reset makes the next use read the replacement. The override outlasts later resets, so
  // startOver() goes on with the small file.
  void useSmallFile() {
    EmbeddedFiles::setOverride(AchievementsManager::FILE_NAME, std::string(kSmallFile));
    AchievementsManager::reset();
  }
  // A fresh player and fresh trophies, as at the start of another run.
  void startOver() {
    AchievementsManager::reset();
    makeManager();
  }
  LevelProgress& level(int experiment, int number) { return *user().getLevelProgress(experiment, number); }
  // A won play of the level: opened, its score recorded.
  void win(int experiment, int number, int score) {
    LevelProgress& l = level(experiment, number);
    l.setLocked(false);
    l.setScores(score);
  }
  void winThreeStars(int experiment, int number) {
    // The last target score is the one for three stars, and reaching it exactly is enough.
    win(experiment, number, level(experiment, number).targetScores().back());
  }
  // Every upgrade of the hamster bought (but the last of its last branch, when asked).
  void buyAll(int hamster, bool exceptLast = false) {
    Hamster& h = *user().getHamsterByType(hamster);
    // The hamster has to be bought too, as its upgrades alone do not complete it. The flags are
    // set directly and not through buy(), so finishing a hamster this way does not start a trophy
    // check.
    h.setIsBought(true);
    const auto& branches = h.branchProgress();
    for (size_t b = 0; b < branches.size(); ++b)
      for (size_t l = 0; l < branches[b].size(); ++l) {
        // Only the final slot of the final branch counts as the last upgrade. Slots without an
        // upgrade are passed over.
        const bool last = b + 1 == branches.size() && l + 1 == branches[b].size();
        if (branches[b][l] && !(exceptLast && last)) branches[b][l]->setIsBought(true);
      }
  }
  // Moves the game's clock on and runs the delayed calls that are due.
  void step(int64_t ms) {
    // The clock has to move before update() runs; the other way round, calls that fall due within
    // these milliseconds would wait for the next step.
    platform::Clock::setMillis(platform::Clock::millis() + ms);
    platform::Tweener::update();
  }
  std::vector<int> ids(const std::vector<Achievement*>& list) {
    std::vector<int> out;
    for (const Achievement* a : list) out.push_back(a->id());
    return out;
  }
  std::vector<int> wonIds() { return trophies().encodeAchievements(); }
  // Counts synchronisations without a callback only: "full+callback" and the other recorded
  // commands are left out.
  int syncs() const { return sync.count("full") + sync.count("partial"); }

  RecordingTrophyScreens screens;
  RecordingTrophyAnalytics trophyAnalytics;
};

TEST_F(AchievementsTest, EveryKindChecksItsOwnCondition) {
  useSmallFile();
  struct Row {
    const char* what;
    int type;
    bool holds;
    std::function<void(AchievementsTest&)> setUp;
  };
  // The rows come in pairs around a threshold of the small file, for instance 999 and 1000 points
  // against an amount of 1000, or five and six dropped balls against 6.
  const Row rows[] = {
      {"a best score one short", T::TYPE_SCORES, false, [](auto& t) { t.win(0, 2, 999); }},
      {"a best score at the threshold", T::TYPE_SCORES, true, [](auto& t) { t.win(0, 2, 1000); }},
      {"a lower score after a better one counts the best", T::TYPE_SCORES, true,
       [](auto& t) { t.win(0, 2, 1200), t.win(0, 2, 900); }},
      {"one level with three stars", T::TYPE_LEVEL_STARS, false, [](auto& t) { t.winThreeStars(0, 0); }},
      {"two levels with three stars", T::TYPE_LEVEL_STARS, true,
       [](auto& t) { t.winThreeStars(0, 0), t.winThreeStars(0, 1); }},
      {"three stars after a locked level do not count", T::TYPE_LEVEL_STARS, false,
       [](auto& t) {
         // Levels 0 and 3 both have three stars, but level 2 between them is locked and counting
         // stops there. That leaves one level where the small file asks for two.
         t.winThreeStars(0, 0), t.winThreeStars(0, 3);
         t.level(0, 1).setLocked(false), t.level(0, 2).setLocked(true);
       }},
      {"two levels with two stars", T::TYPE_LEVEL_STARS, false,
       [](auto& t) { t.win(0, 0, t.level(0, 0).targetScores()[1]), t.win(0, 1, t.level(0, 1).targetScores()[1]); }},
      {"two keys", T::TYPE_KEYS_AMOUNT, false, [](auto& t) { t.level(0, 9).addKey(1, 1), t.level(0, 9).addKey(2, 1); }},
      {"three keys over two experiments", T::TYPE_KEYS_AMOUNT, true,
       [](auto& t) { t.level(0, 9).addKey(1, 1), t.level(0, 9).addKey(2, 1), t.level(1, 2).addKey(0, 0); }},
      {"three shots at combo 5", T::TYPE_COMBO5, false, [](auto&) { AchievementsManager::onShotsInCombo(3); }},
      {"four, then two reported: the largest stays", T::TYPE_COMBO5, true,
       [](auto&) { AchievementsManager::onShotsInCombo(4), AchievementsManager::onShotsInCombo(2); }},
      {"four green balls, nine of another colour", T::TYPE_RUNNER_BALLS, false,
       [](auto&) { AchievementsManager::onThinkBallsPopped(3, 4), AchievementsManager::onThinkBallsPopped(2, 9); }},
      {"five green balls", T::TYPE_RUNNER_BALLS, true, [](auto&) { AchievementsManager::onThinkBallsPopped(3, 5); }},
      {"Vozuv short of his last upgrade", T::TYPE_UPGRADE_VOZUV, false, [](auto& t) { t.buyAll(0, true); }},
      {"Vozuv with every upgrade", T::TYPE_UPGRADE_VOZUV, true, [](auto& t) { t.buyAll(0); }},
      {"Runner's upgrades without Runner himself", T::TYPE_UPGRADE_RUNNER, false,
       [](auto& t) { t.buyAll(1), t.user().getHamsterByType(1)->Upgrade::clear(); }},
      {"Runner with every upgrade", T::TYPE_UPGRADE_RUNNER, true, [](auto& t) { t.buyAll(1); }},
      {"Psycho with every upgrade", T::TYPE_UPGRADE_PSYCHO, true, [](auto& t) { t.buyAll(2); }},
      {"Runner fully upgraded is not Psycho", T::TYPE_UPGRADE_PSYCHO, false, [](auto& t) { t.buyAll(1); }},
      {"Dizeviruvizo short of his last upgrade", T::TYPE_UPGRADE_WISE, false, [](auto& t) { t.buyAll(3, true); }},
      {"Dizeviruvizo with every upgrade", T::TYPE_UPGRADE_WISE, true, [](auto& t) { t.buyAll(3); }},
      {"the second experiment opened with exactly the first one's keys", T::TYPE_EXPERIMENT_ALL_KEYS, true,
       [](auto& t) {
         // Three different cells of one level, (0,0), (1,0) and (2,0), give three keys. The row
         // after this one does the same with two and must not win.
         for (int x = 0; x < 3; ++x) t.level(0, 9).addKey(x, 0);
         t.user().getExperimentProgress(1)->unlock();
       }},
      {"opened with a key short", T::TYPE_EXPERIMENT_ALL_KEYS, false,
       [](auto& t) {
         for (int x = 0; x < 2; ++x) t.level(0, 9).addKey(x, 0);
         t.user().getExperimentProgress(1)->unlock();
       }},
      {"every key, the experiment still closed", T::TYPE_EXPERIMENT_ALL_KEYS, false,
       [](auto& t) {
         // All three keys are there, but unlock() is not called: the trophy needs the opened
         // experiment as well.
         for (int x = 0; x < 3; ++x) t.level(0, 9).addKey(x, 0);
       }},
      {"no booster bought in the level", T::TYPE_USE_LEVEL_BOOSTER, false, [](auto&) {}},
      {"a last-chance booster used", T::TYPE_USE_LEVEL_BOOSTER, true,
       [](auto& t) { AchievementsManager::onLevelBoosterUsed(t.booster(100)); }},
      {"five balls dropped at once", T::TYPE_DROP_BALLS, false, [](auto&) { AchievementsManager::onBallsDropped(5); }},
      {"six balls dropped at once", T::TYPE_DROP_BALLS, true,
       [](auto&) { AchievementsManager::onBallsDropped(6), AchievementsManager::onBallsDropped(1); }},
      {"eight dropped in the level before, five in this one", T::TYPE_DROP_BALLS, false,
       [](auto&) {
         // Eight would be enough for the amount of 6, but clearStatistics() starts the count
         // again, and the five that follow are too few.
         AchievementsManager::onBallsDropped(8), AchievementsManager::clearStatistics();
         AchievementsManager::onBallsDropped(5);
       }},
      {"a free-cheese flag is never won by a check", T::TYPE_FREE_CHEESE_TWITTER, false,
       [](auto& t) { t.buyAll(0), t.winThreeStars(0, 0); }},
      {"a type the game does not know", 99, false, [](auto& t) { t.win(0, 2, 5000); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    startOver();
    // Combos, popped balls and drops are reported through static calls, so they are cleared for
    // each row; otherwise eight balls from one row could win the next.
    AchievementsManager::clearStatistics();
    row.setUp(*this);
    Achievement* trophy = trophies().getAchievementByType(row.type);
    ASSERT_NE(trophy, nullptr);
    // Trophies tied to a level must be given one before they are checked. Level 2 of experiment 0
    // is the one the score rows play; trophies of other kinds go without.
    if (auto* levelTrophy = dynamic_cast<AbstractLevelAchievement*>(trophy))
      levelTrophy->setLevelProgress(&level(0, 2));
    // Asks for the condition alone. Paying, saving and showing are covered by the tests below.
    EXPECT_EQ(trophy->checkForWin(), row.holds);
  }
}

TEST_F(AchievementsTest, ABestScoreCrossingSeveralStagesPaysEachOnceWithOneSave) {
  // The shipped file: score stages at 5000, 8000, 10000 and 20000.
  win(0, 9, 20000);
  const int cheese = user().cheesePurchased();
  // The stored profile and the recorded calls are emptied, so what is found afterwards comes from
  // the check alone.
  forgetSave();
  sync.calls.clear();
  const auto won = trophies().checkForNewAchievements(level(0, 9));
  EXPECT_EQ(ids(won), (std::vector<int>{0, 1, 2, 3}));
  // 20000 points reach all four stages at once, and each pays its own reward: 2 + 5 + 10 + 20 =
  // 37.
  EXPECT_EQ(user().cheesePurchased(), cheese + 2 + 5 + 10 + 20);
  EXPECT_EQ(trophyAnalytics.got, (std::vector<int>{0, 1, 2, 3}));
  // One synchronisation for four trophies: it follows the whole batch and not each win.
  EXPECT_EQ(sync.calls, (std::vector<std::string>{"full"}));
  EXPECT_EQ(storedProfile()["achievements"], json({0, 1, 2, 3}));

  // Nothing new: nothing paid, saved or reported again.
  forgetSave();
  EXPECT_TRUE(trophies().checkForNewAchievements(level(0, 9)).empty());
  EXPECT_EQ(user().cheesePurchased(), cheese + 37);
  EXPECT_FALSE(saved());
  // The recorded calls were not cleared this time, so 1 is still the synchronisation of the first
  // check.
  EXPECT_EQ(syncs(), 1);
  EXPECT_EQ(trophyAnalytics.got.size(), 4u);
}

TEST_F(AchievementsTest, EveryKindThatHoldsIsWonAfterAWinInFileOrder) {
  useSmallFile();
  buyAll(2);
  AchievementsManager::onBallsDropped(6);
  win(0, 2, 1000);
  const auto won = trophies().checkForNewAchievements(level(0, 2));
  // Type 0 comes from the 1000 points, type 7 from the upgrades of hamster 2 and type 14 from the
  // six balls. The order is that of the file, not that in which the conditions were met.
  EXPECT_EQ(ids(won), (std::vector<int>{0, 7 * 5, 14 * 5}));
  EXPECT_EQ(syncs(), 1);
}

TEST_F(AchievementsTest, PopupsFollowOneAnotherAPointOneSecondAfterEachHidesThenTheCallbackOnce) {
  win(0, 9, 20000);
  const auto won = trophies().checkForNewAchievements(level(0, 9));
  int calls = 0;
  const int64_t start = platform::Clock::millis();
  trophies().showAchievementsWon(won, [&] { ++calls; });
  // The first popup comes up within the call itself; only the later ones wait.
  EXPECT_EQ(screens.shown, (std::vector<int>{0}));
  // Here next is the number of popups shown so far. Each round waits 500 ms with the popup up,
  // hides it, and finds nothing new after 99 ms. The hundredth millisecond brings the next popup
  // or, in the fourth round, the callback.
  for (int next = 1; next <= 4; ++next) {
    step(500);  // the popup stays up as long as the player likes
    EXPECT_EQ(static_cast<int>(screens.shown.size()), next);
    screens.hide();
    const int64_t hiddenAt = platform::Clock::millis();
    step(99);
    EXPECT_EQ(static_cast<int>(screens.shown.size()), next) << "shown before 0.1 second had passed";
    EXPECT_EQ(calls, 0);
    step(1);
    if (next < 4) {
      ASSERT_EQ(static_cast<int>(screens.shown.size()), next + 1);
      EXPECT_EQ(screens.shownAt.back() - hiddenAt, 100);
    }
  }
  EXPECT_EQ(screens.shown, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(calls, 1);
  EXPECT_GT(screens.shownAt.back(), start);
  // A later hide of the popup does not call back again.
  screens.hide();
  step(1000);
  EXPECT_EQ(calls, 1);
  // The manager must take its listener off the popup when the list ends, or later popups would set
  // off the old sequence again.
  EXPECT_EQ(screens.popup.listenerCount(AchievementsManager::EVENT_HIDDEN_POST_LOGIC), 0u);
}

TEST_F(AchievementsTest, AnEmptyListOrNoPopupCallsBackAtOnce) {
  int calls = 0;
  trophies().showAchievementsWon({}, [&] { ++calls; });
  // The callback runs before showAchievementsWon() returns, with no step() needed.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(screens.shown.empty());

  // Before the popups exist, the trophies are passed over rather than holding up the win popup.
  screens.hasPopup = false;
  win(0, 9, 20000);
  trophies().showAchievementsWon(trophies().checkForNewAchievements(level(0, 9)), [&] { ++calls; });
  EXPECT_EQ(calls, 2);
  // Lets any delayed call fall due, to prove that the callback does not come a second time.
  step(1000);
  EXPECT_EQ(calls, 2);
}

TEST_F(AchievementsTest, BuyingTheLastUpgradeWinsItsTrophyWithItsPopupOnePerPurchase) {
  // The purchase goes through the player's record, which asks the trophies.
  buyAll(0, true);
  buyAll(3);  // Dizeviruvizo already complete: his trophy waits for the next check
  giveCheese(1000);
  const int cheese = user().cheesePurchased();
  Upgrade& last = *user().getHamsterByType(0)->branchProgress().back().back();
  // buy() leads to the trophy check by itself; the test does not call the check for this first
  // win.
  ASSERT_TRUE(last.buy());
  EXPECT_TRUE(trophies().getAchievementByType(T::TYPE_UPGRADE_VOZUV)->won());
  EXPECT_FALSE(trophies().getAchievementByType(T::TYPE_UPGRADE_WISE)->won()) << "one upgrade trophy per check";
  EXPECT_EQ(screens.shown, (std::vector<int>{T::TYPE_UPGRADE_VOZUV * 5}));
  EXPECT_EQ(trophyAnalytics.got, (std::vector<int>{T::TYPE_UPGRADE_VOZUV * 5}));
  const int reward = trophies().getAchievementByType(T::TYPE_UPGRADE_VOZUV)->reward();
  // The price does not show here: cheesePurchased() is expected to rise by the reward and not to
  // fall with the purchase.
  EXPECT_EQ(user().cheesePurchased(), cheese + reward);
  EXPECT_EQ(storedProfile()["achievements"], json({T::TYPE_UPGRADE_VOZUV * 5}));

  // This second check finds hamster 3, which was complete all along. The first popup has not been
  // hidden, so popups of separate checks do not wait for one another.
  trophies().checkForNewUpgradesAchievements();
  EXPECT_TRUE(trophies().getAchievementByType(T::TYPE_UPGRADE_WISE)->won());
  // A third check has nothing left to win, so the number of popups stays at two.
  trophies().checkForNewUpgradesAchievements();
  EXPECT_EQ(screens.shown.size(), 2u);
}

TEST_F(AchievementsTest, EventTrophiesAreWonOnceWithRewardAndPopupButNoReport) {
  struct Row {
    const char* what;
    int messageType;
    int item;
    int wins;  // the type won, -1 for none
  };
  // Both parts of a message count: a life or a key wins only as a gift, and a gift of a booster
  // wins nothing.
  const Row rows[] = {
      {"a life given", MessageTypes::GIFT, MessageItemTypes::LIFE_ITEM, T::TYPE_SEND_LIFE},
      {"a key of the first experiment given", MessageTypes::GIFT, MessageItemTypes::encodeKeyId(0),
       T::TYPE_SEND_UNLOCK},
      {"a key of a later experiment given", MessageTypes::GIFT, MessageItemTypes::encodeKeyId(7), T::TYPE_SEND_UNLOCK},
      {"a life asked for", MessageTypes::REQUEST, MessageItemTypes::LIFE_ITEM, -1},
      {"a key asked for", MessageTypes::REQUEST, MessageItemTypes::encodeKeyId(1), -1},
      {"a booster given", MessageTypes::GIFT, MessageItemTypes::encodeBoosterId(1), -1},
      {"more balls given for a level", MessageTypes::GIFT, MessageItemTypes::encodeBoosterLevelId(100, 0, 3), -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    startOver();
    screens.shown.clear();
    sync.calls.clear();
    const int cheese = user().cheesePurchased();
    // Sends the same message twice. A gift that counts must still give one trophy, one popup, one
    // reward and one synchronisation.
    for (int i = 0; i < 2; ++i) {
      MailMessage message(row.messageType, row.item, std::make_shared<Friend>(json("f1")));
      message.onMessageSent();
    }
    if (row.wins < 0) {
      EXPECT_TRUE(wonIds().empty());
      EXPECT_TRUE(screens.shown.empty());
      EXPECT_EQ(syncs(), 0);
      continue;
    }
    const Achievement& trophy = *trophies().getAchievementByType(row.wins);
    EXPECT_EQ(wonIds(), (std::vector<int>{trophy.id()}));
    EXPECT_EQ(screens.shown, (std::vector<int>{trophy.id()})) << "the second gift wins nothing more";
    EXPECT_EQ(user().cheesePurchased(), cheese + trophy.reward());
    EXPECT_EQ(syncs(), 1);
  }
  // Checked after the loop, so it covers all the rows: these trophies skip the report that a win
  // in a level makes.
  EXPECT_TRUE(trophyAnalytics.got.empty());
}

TEST_F(AchievementsTest, OnlyAFullRefillOfLivesWinsTheLivesTrophy) {
  giveCheese(100);
  user().setLives(3);
  ASSERT_TRUE(user().refillLives());  // the missing two
  // Two lives bought out of five are a refill but not a full one, so no trophy yet.
  EXPECT_FALSE(trophies().isAchievementWon(T::TYPE_RENEW_LIVES));
  EXPECT_TRUE(screens.shown.empty());
  user().setLives(0);
  ASSERT_TRUE(user().refillLives());  // all five
  EXPECT_TRUE(trophies().isAchievementWon(T::TYPE_RENEW_LIVES));
  EXPECT_EQ(screens.shown, (std::vector<int>{T::TYPE_RENEW_LIVES * 5}));
}

TEST_F(AchievementsTest, WonTrophiesEncodeAsIdsAndDecodeIgnoringUnknownOnes) {
  // Ids are type × 5 + stage: 1 × 5 + 2 = 7.
  trophies().getAchievementById(7)->setWon(true);  // type 1, stage 2
  EXPECT_EQ(trophies().encodeAchievements(), (std::vector<int>{7}));

  // 99 belongs to no trophy, and the text "3" and the null are no ids. They are dropped without
  // spoiling the valid 0 and 7.
  trophies().decodeAchievements(json({0, 7, 99, "3", nullptr}));
  EXPECT_EQ(trophies().encodeAchievements(), (std::vector<int>{0, 7}));
  trophies().decodeAchievements(json({5}));
  EXPECT_EQ(trophies().encodeAchievements(), (std::vector<int>{5})) << "a decode clears the flags first";
  trophies().decodeAchievements(json());
  EXPECT_TRUE(trophies().encodeAchievements().empty());

  // Through the stored profile into the next run.
  trophies().decodeAchievements(json({10, 0}));
  user().saveProfile();
  // Decoded as 10, 0 but stored as 0, 10: encoding walks the trophies in their own order, not in
  // that of the list it was given.
  EXPECT_EQ(storedProfile()["achievements"], json({0, 10}));
  // Drops the won flags held in memory, so the ids found at the end can only have come from the
  // stored profile through loadUser().
  AchievementsManager::reset();
  makeManager();
  manager->loadUser();
  EXPECT_EQ(trophies().encodeAchievements(), (std::vector<int>{0, 10}));
}

TEST_F(AchievementsTest, AFreeCheeseFlagIsAWonTrophyWithoutItsReward) {
  const ShopPackage& twitter = *registry->getShopPackage("cheeseTwitter");
  const int cheese = user().cheesePurchased();
  EXPECT_FALSE(user().hasBonusCheeseGot("cheeseTwitter"));
  user().getFreeCheese(twitter);
  // The second call must pay nothing, as the flag is already set.
  user().getFreeCheese(twitter);
  EXPECT_TRUE(user().hasBonusCheeseGot("cheeseTwitter"));
  EXPECT_TRUE(trophies().isAchievementWon(T::TYPE_FREE_CHEESE_TWITTER));
  // Only the package's amount is added, once; the trophy's own reward is not paid on top.
  EXPECT_EQ(user().cheesePurchased(), cheese + twitter.itemAmount());
  EXPECT_TRUE(screens.shown.empty());
}

TEST_F(AchievementsTest, TypesWithoutATrophyAndBrokenFilesDoNothing) {
  EmbeddedFiles::setOverride(
      AchievementsManager::FILE_NAME,
      std::string(R"([{"id": 0, "stage": 0, "amount": "many"}, 7, {"id": 1, "stage": 0, "amount": 1}])"));
  AchievementsManager::reset();
  // Capturing starts before the first use after the reset, because the file is read then and the
  // complaints come with it.
  platform::Trace::startCapture();
  EXPECT_EQ(trophies().achievements().size(), 1u);
  // One message for each bad entry, the amount given as text and the bare 7. The valid trophy
  // beside them is kept.
  EXPECT_EQ(platform::Trace::captured().size(), 2u);
  platform::Trace::stopCapture();
  // From here on, events are raised whose trophies are not in this file. Each must pass quietly,
  // with the lives, the gift and the cheese still handled.
  giveCheese(100);
  user().setLives(0);
  user().refillLives();
  MailMessage(MessageTypes::GIFT, MessageItemTypes::LIFE_ITEM, std::make_shared<Friend>(json(1))).onMessageSent();
  user().getFreeCheese(*registry->getShopPackage("cheeseTwitter"));
  buyAll(1);
  trophies().checkForNewUpgradesAchievements();
  // The flag is kept as a won trophy, so without a trophy of that type there is nowhere to
  // remember it.
  EXPECT_FALSE(user().hasBonusCheeseGot("cheeseTwitter"));
  EXPECT_TRUE(trophies().encodeAchievements().empty());
  EXPECT_TRUE(screens.shown.empty());

  // The first text cannot be parsed; the second is valid JSON but an object where a list is
  // needed. Both give one message and no trophies.
  for (const char* broken : {"not json", R"({"id": 0})"}) {
    EmbeddedFiles::setOverride(AchievementsManager::FILE_NAME, std::string(broken));
    AchievementsManager::reset();
    platform::Trace::startCapture();
    EXPECT_TRUE(trophies().achievements().empty()) << broken;
    EXPECT_EQ(platform::Trace::captured().size(), 1u) << broken;
    platform::Trace::stopCapture();
    // A check with no trophies loaded must return an empty list and not fail.
    EXPECT_TRUE(trophies().checkForNewAchievements(level(0, 0)).empty());
  }
}

}  // namespace
