// Analytics: the names and properties each game event logs, in order, reached through the links
// the game reports through; the installation's store with the first launch and the games-screen
// flag.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../data/RecordFixture.h"
#include "system/PlatformHooks.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/ExperimentUnlockWays.h"
#include "data/achievements/Achievement.h"
#include "data/achievements/AchievementsLinks.h"
#include "data/messages/MessageItemTypes.h"
#include "data/messages/MessageTypes.h"
#include "data/shop/ShopPackage.h"
#include "network/logs/ServerLogsManager.h"
#include "platform/core/Trace.h"
#include "resources/StringsLibrary.h"
#include "resources/TranslationStrings.h"
#include "social/SocialManager.h"
#include "support/AnalyticsRecorder.h"

using namespace pelloria;
using nlohmann::json;

namespace {

// The wall posts, each noted with the number of events logged before it.
class RecordingSocial : public SocialManager {
 public:
  // The count comes from a callback rather than a fixed recorder, because a test may replace the
  // recorder while this object lives on.
  explicit RecordingSocial(std::function<size_t()> eventsSoFar) : eventsSoFar_(std::move(eventsSoFar)) {}
  void postOnWallBeatedFriendsLevel(LevelProgress& level) override {
    note("wall beaten friends " + AnalyticsManager::levelTitle(level));
  }
  void postOnWallExperiment(ExperimentProgress& experiment) override {
    // Types count from 0 and the posts from 1, so experiment(1) is noted as "wall experiment 2",
    // matching the number in the unlock events.
    note("wall experiment " + std::to_string(experiment.type() + 1));
  }
  // The raw item id is noted, so the expected posts show the encoded numbers: encodeKeyId(2)
  // appears as 22 and encodeBoosterLevelId(100, 0, 3) as 40003.
  void postOnWallGiftSent(const MailMessage& gift) override { note("wall gift " + std::to_string(gift.itemId())); }
  // Each text is paired with the number of events logged before it; eventsAndPosts uses that
  // number as the place to insert it.
  std::vector<std::pair<size_t, std::string>> posts;

 private:
  void note(std::string post) { posts.emplace_back(eventsSoFar_(), std::move(post)); }
  std::function<size_t()> eventsSoFar_;
};

class AnalyticsManagerTest : public pelloria::testing::RecordFixture {
 protected:
  static constexpr int64_t kDay = 24 * kHour;

  // The base fixture comes first because the rest works on its record. The English strings are
  // made current and the data's string lookup is pointed at them before the analytics start, and
  // the social object comes last since its callback reads the recorder.
  void SetUp() override {
    RecordFixture::SetUp();
    platform::Trace::startCapture();
    StringsLibrary::reset();
    StringsLibrary::setCurrentStrings(TranslationStrings::stringsEng);
    DataHooks::current().getString = [](std::string_view id) { return StringsLibrary::getString(id); };
    ServerLogsManager::linkToRecord();
    startAnalytics();
    social = std::make_unique<RecordingSocial>([this] { return recorder->events().size(); });
  }
  // Runs in reverse order of need: the social object reads the recorder, and the manager inside
  // the recorder empties its links as it goes, so both leave before the hooks and the record are
  // reset.
  void TearDown() override {
    social.reset();
    recorder.reset();
    ServerLogsManager::reset();
    PlatformHooks::reset();
    StringsLibrary::reset();
    platform::Trace::stopCapture();
    RecordFixture::TearDown();
  }

  // The phone build's analytics over a fresh stand-in.
  void startAnalytics() {
    // The old manager must be gone before the new one is made. Assigning alone would build the new
    // one first and then destroy the old, whose departure empties the links the new one had just
    // filled.
    recorder.reset();
    recorder = std::make_unique<pelloria::test::AnalyticsRecorder>();
    // Taken again after every restart, since the earlier pointer led into the recorder just
    // destroyed.
    analytics = recorder->manager.get();
  }
  std::vector<std::string> events() { return recorder->events(); }
  // The events with the wall posts among them where they came.
  std::vector<std::string> eventsAndPosts() {
    std::vector<std::string> out = events();
    // Goes from the last post to the first, so an insertion does not shift the places of posts
    // still to come, and posts with the same count keep their order. A post noted after four
    // events lands at index 4, behind them. The min keeps the place inside the list if the events
    // were cleared after the post was noted.
    for (auto it = social->posts.rbegin(); it != social->posts.rend(); ++it)
      out.insert(out.begin() + static_cast<std::ptrdiff_t>(std::min(it->first, out.size())), it->second);
    return out;
  }
  // Both indexes count from 0, so level(0, 3) is the one titled "4". The result is dereferenced
  // unchecked, so the record must hold that level.
  LevelProgress& level(int experiment, int number) { return *user().getLevelProgress(experiment, number); }
  ExperimentProgress& experiment(int index) { return *user().getExperimentProgress(index); }
  // Reads the store under the manager's own name, so the tests see what the manager itself saved
  // and not a copy it keeps.
  nlohmann::json storedData() { return platform::LocalStore::getLocal(AnalyticsManager::STORE_NAME)->get("data"); }
  // Puts any JSON in the manager's store, well formed or not. The flush writes it out, so a
  // manager started afterwards can find it even once the open stores are closed.
  void storeData(nlohmann::json data) {
    auto store = platform::LocalStore::getLocal(AnalyticsManager::STORE_NAME);
    store->set("data", std::move(data));
    store->flush();
  }
  // Reports a message as sent by the player. The type decides between request, gift and invitation
  // events, while the item id decides which thing is named.
  void send(int type, int itemId) {
    MailMessage message(type, itemId, nullptr);
    analytics->onMessageSent(&message);
  }
  // Reports a gift sent in reply. It takes the response path, so a life logs "Life Response" here
  // where send with the same gift logs "Life Gift"; both make a wall post.
  void answer(int itemId) {
    MailMessage message(MessageTypes::GIFT, itemId, nullptr);
    analytics->onResponseSent(message);
  }

  // Owns the manager under test; resetting it ends the manager and starts the emptying of the
  // links.
  std::unique_ptr<pelloria::test::AnalyticsRecorder> recorder;
  // Borrowed from the recorder and valid until that is reset or replaced.
  AnalyticsManager* analytics = nullptr;
  std::unique_ptr<RecordingSocial> social;
};

TEST_F(AnalyticsManagerTest, EachGameEventLogsItsNamesAndPropertiesInOrder) {
  struct Row {
    const char* name;
    std::function<void()> act;
    std::vector<std::string> events;
    // A trace line the row writes, when it writes one.
    const char* trace = nullptr;
  };
  // Ids of the upgrades whose purchase events are expected below: this one is reported as a
  // hamster, the next as an ordinary upgrade with an additional "Any" event.
  const int runner = 100;
  const int wishfulThinking = UpgradeType::encodeId(1, 0, 0);
  // The actions run later, inside the loop, against the record and manager of that moment. An
  // empty event list is a check of its own: an unknown booster kind, an invitation and a null
  // message must log nothing. Item id 150 does not decode as a booster for a level, so it leaves a
  // trace line and no event, yet the same id in an answer still makes its wall post.
  const std::vector<Row> rows = {
      {"a first three-star pass of 1-1",
       [&] {
         // A score of 1000 is enough for three stars on this level, and this first pass earns 6
         // cheese.
         level(0, 0).setScores(1000);
         analytics->levelAnalytics().onLevelWon(level(0, 0));
       },
       {R"(Level Won First Time|{"Level":"1"})", R"(Level Won|{"Level":"1"})", R"(Star 3|{"Level":"1"})",
        R"(Level Won In Exp 1|{"Cheese":6})", "wall beaten friends 1"}},
      {"a replayed win without a new star",
       [&] {
         // The best is already three stars, so the 900 that follows brings no star event and 0
         // cheese. Only the last pass is reported, and it is no longer the first.
         level(0, 0).setScores(1000);
         level(0, 0).setScores(900);
         analytics->levelAnalytics().onLevelWon(level(0, 0));
       },
       {R"(Level Won|{"Level":"1"})", R"(Level Won In Exp 1|{"Cheese":0})", "wall beaten friends 1"}},
      {"a replayed win with a star above the best",
       [&] {
         // Here 600 stays below the second star and 900 reaches it, so the replay logs "Star 2"
         // and 1 cheese.
         level(0, 0).setScores(600);
         level(0, 0).setScores(900);
         analytics->levelAnalytics().onLevelWon(level(0, 0));
       },
       {R"(Level Won|{"Level":"1"})", R"(Star 2|{"Level":"1"})", R"(Level Won In Exp 1|{"Cheese":1})",
        "wall beaten friends 1"}},
      {"a first loss",
       [&] { level(0, 3).onLoose(); },
       {R"(Level Lose First Time|{"Level":"4"})", R"(Level Lose|{"Level":"4"})"}},
      {"a later loss",
       [&] {
         // The first loss would add its "First Time" event, so it is made and cleared before the
         // one being checked.
         level(0, 3).onLoose();
         recorder->clear();
         level(0, 3).onLoose();
       },
       {R"(Level Lose|{"Level":"4"})"}},
      {"a loss of a level without a title",
       [&] { level(1, 1).onLoose(); },
       {R"(Level Lose First Time|{"Level":"null"})", R"(Level Lose|{"Level":"null"})"}},
      {"a booster bought before a level",
       [&] { analytics->onBoosterBought(*booster(1), level(0, 0)); },
       {R"(Booster Any Bought|{"Level":"1","Booster":"First Bomb"})",
        R"(Booster Bought First Bomb|{"Level":"1","Number":1})"}},
      {"a last-chance booster bought",
       [&] { analytics->onBoosterBought(*booster(100), level(0, 3)); },
       {R"(Booster Any Bought|{"Level":"4","Booster":"More Balls"})",
        R"(Booster Bought More Balls|{"Level":"4","Number":1})"}},
      {"a start booster used, the blank after Used kept",
       [&] { analytics->levelAnalytics().onBoosterUsed(1, level(0, 0)); },
       {R"(Booster First Bomb Used |{"Level":"1"})"}},
      {"a booster kind the rules lack", [&] { analytics->levelAnalytics().onBoosterUsed(99, level(0, 0)); }, {}},
      {"three lives bought for cheese",
       [&] {
         // Refilling from 2 lives buys three, and each is logged as a separate event with a
         // running number from 1 to 3.
         user().setLives(2);
         user().refillLives();
       },
       {R"(Life by Cheese|{"Experiment":"1","Number":1})", R"(Life by Cheese|{"Experiment":"1","Number":2})",
        R"(Life by Cheese|{"Experiment":"1","Number":3})"}},
      {"a life upgrade",
       [&] { user().buyLifeUpgrade(registry->getLifeUpgradeType(0)); },
       {R"(Life by Cheese|{"Experiment":"1","Number":1})"}},
      {"a hamster bought",
       [&] { user().buyUpgrade(*user().getUpgradeById(runner)); },
       {R"(Bought Hamster Runner|{"Level":"1"})"}},
      {"an upgrade bought",
       [&] {
         // The hamster is bought first and its event cleared, leaving just the two events of the
         // upgrade.
         user().buyUpgrade(*user().getUpgradeById(runner));
         recorder->clear();
         user().buyUpgrade(*user().getUpgradeById(wishfulThinking));
       },
       {R"(Bought Upgrade Any|{"Level":"1"})", R"(Bought Upgrade Wishful Thinking|{"Level":"1"})"}},
      {"an experiment opened by keys",
       [&] { analytics->onExperimentUnlocked(experiment(1), ExperimentUnlockWays::KEYS); },
       {R"(Unlock Experiment 2|{"way":"keys"})", R"(Unlock Experiment Keys Way|{"Experiment":"2"})",
        "wall experiment 2"}},
      {"an experiment opened by cheese",
       [&] { analytics->onExperimentUnlocked(experiment(1), ExperimentUnlockWays::CHEESE); },
       {R"(Unlock Experiment 2|{"way":"cheese"})", R"(Unlock Experiment Cheese Way|{"Experiment":"2"})",
        "wall experiment 2"}},
      {"an experiment opened by friends",
       [&] { analytics->onExperimentUnlocked(experiment(1), ExperimentUnlockWays::FRIENDS); },
       {R"(Unlock Experiment 2|{"way":"friends"})", R"(Unlock Experiment Friends Way|{"Experiment":"2","Number":1})",
        "wall experiment 2"}},
      {"a key requested",
       [&] { send(MessageTypes::REQUEST, MessageItemTypes::encodeKeyId(1)); },
       {R"(Unlock Experiment Request Friends|{"Experiment":2,"Number":1})"}},
      {"a life requested",
       [&] { send(MessageTypes::REQUEST, MessageItemTypes::LIFE_ITEM); },
       {R"(Life Request|{"Level":"1"})"}},
      {"more balls requested for a level",
       [&] { send(MessageTypes::REQUEST, MessageItemTypes::encodeBoosterLevelId(100, 1, 0)); },
       {R"(Balls Request|{"Level":"Web"})"}},
      {"more time requested for a level",
       [&] { send(MessageTypes::REQUEST, MessageItemTypes::encodeBoosterLevelId(101, 0, 3)); },
       {R"(Time Request|{"Level":"4"})"}},
      {"more balls requested for a level the campaign lacks",
       [&] { send(MessageTypes::REQUEST, MessageItemTypes::encodeBoosterLevelId(100, 6, 0)); },
       {R"(Balls Request|{"Level":"0"})"}},
      {"a booster-for-level request that does not decode",
       [&] { send(MessageTypes::REQUEST, 150); },
       {},
       "incorrect booster level analytics info"},
      {"a key given",
       [&] { send(MessageTypes::GIFT, MessageItemTypes::encodeKeyId(2)); },
       {R"(Unlock Experiment Request Friends|{"Experiment":3,"Number":1})", "wall gift 22"}},
      {"a life given",
       [&] { send(MessageTypes::GIFT, MessageItemTypes::LIFE_ITEM); },
       {R"(Life Gift|{"Level":"1"})", "wall gift 1"}},
      {"a booster given", [&] { send(MessageTypes::GIFT, MessageItemTypes::encodeBoosterId(1)); }, {"wall gift 51"}},
      {"a booster for a level given, the post only",
       [&] { send(MessageTypes::GIFT, MessageItemTypes::encodeBoosterLevelId(100, 0, 3)); },
       {"wall gift 40003"}},
      {"an invitation", [&] { send(MessageTypes::INVITE_FRIEND, MessageItemTypes::LIFE_ITEM); }, {}},
      {"no message", [&] { analytics->onMessageSent(nullptr); }, {}},
      {"a key in answer",
       [&] { answer(MessageItemTypes::encodeKeyId(1)); },
       {R"(Unlock Experiment Request Friends|{"Experiment":2,"Number":1})", "wall gift 21"}},
      {"a life in answer",
       [&] { answer(MessageItemTypes::LIFE_ITEM); },
       {R"(Life Response|{"Level":"1"})", "wall gift 1"}},
      {"more balls in answer",
       [&] { answer(MessageItemTypes::encodeBoosterLevelId(100, 0, 3)); },
       {R"(Balls Response|{"Level":"4"})", "wall gift 40003"}},
      {"more time in answer",
       [&] { answer(MessageItemTypes::encodeBoosterLevelId(101, 1, 0)); },
       {R"(Time Response|{"Level":"Web"})", "wall gift 40420"}},
      {"an answer that does not decode",
       [&] { answer(150); },
       {"wall gift 150"},
       "incorrect booster level analytics info response"},
      {"a package bought 36 hours after the first launch",
       [&] {
         // The launch time is read when a manager starts, so the stored value needs a restart to
         // count. 36 hours over 24 gives 1.5, logged as the text "1.5".
         storeData({{"launchTime", kStart - 36 * kHour}, {"moreGamesClicked", false}});
         startAnalytics();
         ShopPackage package("cheesePack2");
         package.setItemAmount(60);
         analytics->onCheeseBought(package);
       },
       {R"(Cheese bought any|{"Level":"1","Cheese":60,"DaysPassed":"1.5"})", R"(Cheese 60 bought|{"Level":"1"})"}},
      {"a free package taken",
       [&] {
         // A free package is logged under its own id, where a paid one is logged under its amount,
         // as in "Cheese 60 bought".
         ShopPackage package("cheeseTwitter");
         package.setItemAmount(5);
         package.setBonusLink("");
         analytics->onCheeseBought(package);
       },
       {R"(Free Cheese any|{"Level":"1"})", R"(Free Cheese cheeseTwitter bought|{"Level":"1"})"}},
      {"the cheese counter's plus",
       [&] { analytics->onBuyCheesePlusPressed(); },
       {R"(Cheese Click to buy|{"Level":"1"})"}},
      {"a trophy won",
       [&] {
         // Goes through the trophies' link instead of the manager, so the row also proves that the
         // link leads there. The title's string id is logged as it stands, untranslated.
         Achievement trophy(3, 1);
         trophy.setTitleStringId("achievementStarsTitle2");
         AchievementsLinks::analytics().onTrophyGot(trophy);
       },
       {R"(Trophy Got achievementStarsTitle2|{"Level":"1"})"}},
      {"a player at the next experiment's safe has no current level",
       [&] {
         // Every level of the first experiment is passed and the user's state brought up to date,
         // which leaves the player without a current level; the event then carries "0".
         for (const auto& each : experiment(0).levelProgresses()) each->setScores(5000);
         user().updateUserParams();
         analytics->onFBConnect();
       },
       {R"(FB connect|{"Level":"0"})"}},
      {"the stories",
       [&] {
         Achievement trophy(3, 1);
         trophy.setTitleStringId("achievementStarsTitle2");
         analytics->onFBStoryLevel(level(1, 0));
         analytics->onFBStoryAchievement(trophy);
       },
       {R"(FB open story level|{"Level":"Web"})",
        R"(FB open story achievement|{"Achievement":"achievementStarsTitle2"})"}},
      {"the cutscenes",
       [&] {
         analytics->onIntroSeen();
         analytics->onFirstComicsSeen();
       },
       {"Comics Introduction", "Comics Before 1lvl"}},
  };
  // The set-up comes before the clearing, so nothing it may log counts towards the row. Events and
  // posts are cleared together because each post's place is a count of events.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Rows need a record that earlier ones have not touched: two of them buy the same hamster, and
    // several expect a first win or a first loss.
    makeManager();
    // Enough cheese for the purchases in the rows, so none of them depends on the starting
    // balance.
    giveCheese(100000);
    platform::Trace::startCapture();
    recorder->clear();
    social->posts.clear();
    row.act();
    EXPECT_EQ(eventsAndPosts(), row.events);
    if (row.trace) {
      EXPECT_TRUE(platform::Trace::capturedContains(row.trace));
    }
  }
}

TEST_F(AnalyticsManagerTest, TheFirstLaunchIsStoredAtOnceAndKeptOverRuns) {
  EXPECT_EQ(analytics->launchTime(), kStart);
  EXPECT_EQ(storedData(), json({{"launchTime", kStart}, {"moreGamesClicked", false}}));
  // Three days on, a launch time taken afresh would be kStart plus three days, so finding kStart
  // proves the stored one was used.
  platform::Clock::shiftWall(3 * kDay);
  // Drops the open stores, so the next manager has to read from the file and not from memory.
  platform::LocalStore::closeAll();
  startAnalytics();
  EXPECT_EQ(analytics->launchTime(), kStart);
}

TEST_F(AnalyticsManagerTest, TheGamesScreenIsReportedOncePerInstallation) {
  analytics->onMoreGamesClick();
  analytics->onMoreGamesClick();
  EXPECT_EQ(events(), std::vector<std::string>{"MoreGames Click"});
  EXPECT_EQ(storedData()["moreGamesClicked"], true);
  // The next run reads the flag back from the file.
  platform::LocalStore::closeAll();
  // This recorder starts empty, so the empty list below means the second run's click logged
  // nothing at all.
  startAnalytics();
  analytics->onMoreGamesClick();
  EXPECT_TRUE(events().empty());
  // A third run shows that the ignored click left the stored flag set.
  recorder.reset();
  platform::LocalStore::closeAll();
  startAnalytics();
  EXPECT_TRUE(analytics->moreGamesClicked());
}

TEST_F(AnalyticsManagerTest, StoredDataThatCannotTellTheFirstLaunchStartsItNow) {
  struct Row {
    const char* name;
    // Put in the store exactly as given, before a manager starts on it.
    json stored;
    int64_t launchTime;
    bool moreGamesClicked;
    // Whether the start replaces the stored data with a fresh launch time and a cleared flag; if
    // not, the data must stay as it was.
    bool rewritten;
  };
  // Five days before the present, so a launch time that was kept can be told from one started now.
  const int64_t earlier = kStart - 5 * kDay;
  // The launch time decides for the whole object: when it is missing or a text, a true flag beside
  // it is lost too. With a usable launch time, a flag that is absent or no boolean merely counts
  // as false. A number with a fraction is usable and loses the fraction, so earlier + 0.5 reads as
  // earlier.
  const std::vector<Row> rows = {
      {"not an object", json::array({1, 2}), kStart, false, true},
      {"a text launch time", {{"launchTime", "yesterday"}, {"moreGamesClicked", true}}, kStart, false, true},
      {"no launch time", {{"moreGamesClicked", true}}, kStart, false, true},
      {"a flag that is no boolean", {{"launchTime", earlier}, {"moreGamesClicked", "yes"}}, earlier, false, false},
      {"a launch time as a fraction", {{"launchTime", static_cast<double>(earlier) + 0.5}}, earlier, false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The running manager is ended before the data changes, so it cannot write its own values over
    // the row's.
    recorder.reset();
    storeData(row.stored);
    platform::LocalStore::closeAll();
    startAnalytics();
    EXPECT_EQ(analytics->launchTime(), row.launchTime);
    EXPECT_EQ(analytics->moreGamesClicked(), row.moreGamesClicked);
    // Data that is not rewritten must survive untouched, including the "yes" and the half
    // millisecond the manager did not take over.
    const json expected = row.rewritten ? json({{"launchTime", kStart}, {"moreGamesClicked", false}}) : row.stored;
    EXPECT_EQ(storedData(), expected);
  }
}

TEST_F(AnalyticsManagerTest, TheLinksAreEmptiedWhenTheManagerGoes) {
  // The links are tested as empty or filled, not called. Checking that they are filled first keeps
  // the later checks from passing merely because they were never set.
  EXPECT_TRUE(PlatformHooks::startAnalyticsSession);
  EXPECT_TRUE(DataHooks::current().onLevelLoose);
  // Destroys the manager, after which the analytics pointer must not be used; the calls further
  // down reach it only through links.
  recorder.reset();
  EXPECT_FALSE(PlatformHooks::startAnalyticsSession);
  EXPECT_FALSE(PlatformHooks::stopAnalyticsSession);
  EXPECT_FALSE(DataHooks::current().onLevelLoose);
  // The record and the trophies fall back to their quiet defaults.
  user().buyUpgrade(*user().getUpgradeById(100));
  // Nothing is expected of this call or of the purchase before it except that they return: with
  // the manager gone, the record and the trophies must still work.
  Achievement trophy(3, 1);
  AchievementsLinks::analytics().onTrophyGot(trophy);
}

}  // namespace
