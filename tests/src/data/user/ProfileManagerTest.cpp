// The local profile store: the first run, a rich round trip through the file, tolerant
// loading, a damaged file, the owner test and what a foreign profile clears.
#include <gtest/gtest.h>

#include <filesystem>

#include "../RecordFixture.h"
#include "data/messages/MessageItemTypes.h"
#include "platform/core/Trace.h"

using namespace pelloria;
using nlohmann::json;
using pelloria::testing::RecordFixture;

namespace {

// Each test makes the manager itself, since the manager reads the file when it is made and most
// tests must first write one.
class ProfileManagerTest : public RecordFixture {
 protected:
  void SetUp() override {
    // Set before the base SetUp runs, because that is where it is read.
    makeManagerInSetUp = false;
    RecordFixture::SetUp();
  }
  // Writes a profile file as a previous run left it.
  void storeProfile(const json& profile) {
    pelloria::test::TempDir::write(dir / "userProfile.json", json{{"profile", profile}}.dump());
  }
  // A new run: stores read again from disk, the doubles' memory of the previous run gone.
  void restart() {
    // The order matters. The old manager must be gone before a new one can become the first, and
    // the stores must be closed before it is made so that it reads the file again. The doubles are
    // emptied in between: trophies or an ad setting found later can then only have come from the
    // file. The platform and the clear counters are not reset here.
    manager.reset();
    MessagesManager::reset();
    platform::LocalStore::closeAll();
    trophies.won.clear();
    ads.disabled = false;
    ads.disableCalls = 0;
    logs.entries.clear();
    sync.calls.clear();
    makeManager();
  }
  int foreignTraces() {
    const auto& lines = platform::Trace::captured();
    // Only whole lines that match are counted, and a test must have started the capture first.
    return static_cast<int>(std::count(lines.begin(), lines.end(), "Locale save is for another user"));
  }
};

TEST_F(ProfileManagerTest, TheFirstRunLoadsNothingAndStartsAFullSynchronisation) {
  makeManager();
  EXPECT_TRUE(manager->isFirstTimeRun());
  ASSERT_NE(ProfileManager::currentUser, nullptr);
  manager->initUser();
  EXPECT_EQ(sync.calls, std::vector<std::string>{"full+callback"});
  // Starting without a profile writes none; the file appears only with the first save.
  EXPECT_FALSE(saved());
  // Only the first manager does anything.
  ProfileManager second;
  EXPECT_EQ(ProfileManager::instance, manager.get());
  // There is no profile here either, yet the second manager answers false, because it does not
  // look.
  EXPECT_FALSE(second.isFirstTimeRun());
}

TEST_F(ProfileManagerTest, ARichRecordRoundTripsThroughTheFile) {
  makeManager();
  social.platform = 2;
  User& u = user();
  u.setId("acc-1");
  u.setCheeseEarned(40);
  giveCheese(2000);
  // Each of the two upgrades adds one life to the basic five, so the maximum becomes 7. Removing a
  // life further down leaves the 6 checked after the restart.
  ASSERT_TRUE(u.buyLifeUpgrade(registry->getLifeUpgradeType(0)));
  ASSERT_TRUE(u.buyLifeUpgrade(registry->getLifeUpgradeType(1)));
  ASSERT_TRUE(u.getHamsterByType(1)->buy());
  ASSERT_TRUE(u.getUpgrade(1, 0, 0)->buy());
  ASSERT_TRUE(u.getUpgrade(0, 0, 0)->buy());
  for (int i = 0; i < 10; ++i) {
    LevelProgress& level = *u.getLevelProgress(0, i);
    level.setLocked(false);
    // The last target is the highest one, and passing all ten levels moves the player on to the
    // second experiment once it is open.
    level.setScores(level.targetScores().back());
  }
  u.getLevelProgress(0, 9)->addKey(3, 4);
  u.getLevelProgress(0, 9)->onLoose();
  u.experimentProgress()[1]->unlock();
  u.experimentProgress()[1]->setComicsSeen(true);
  // Given as a number, but kept and read back as the text "77".
  u.addTicketToExperiment(1, json(77));
  u.addBooster(booster(1), 2);
  // A booster with amount 0 is still an entry of its own, and the file must keep it.
  u.addBooster(booster(3), 0);
  // The last argument also selects the booster. It is selected before type 1, so it comes first in
  // the stored selection.
  u.addBooster(booster(4), 1, true);
  u.setBoosterSelected(booster(1), true, false);
  // A booster bound to one level: its id holds the booster, the experiment and the level in one
  // number. This one belongs to level 2 of experiment 1, where it is looked for after the restart.
  u.addBoosterLevel(MessageItemTypes::encodeBoosterLevelId(100, 1, 2), 2);
  u.setRated(true);
  u.setBoughtSale(true);
  u.removeLife();
  // Set after the life is removed, so that the stored time is a known one that can be compared
  // exactly.
  u.setLifeChangedTime(kStart - 7 * kMinute);
  trophies.won = {0, 105};
  ads.disabled = true;
  u.saveProfile();
  const json before = json(u.encodeProfile());
  EXPECT_EQ(profileOnDisk(), before);

  // The keys, in the order written.
  std::vector<std::string> keys;
  // The ordered type is needed here: plain json sorts its keys by name and would hide the order in
  // which they are written.
  const nlohmann::ordered_json ordered = u.encodeProfile();
  for (const auto& [key, value] : ordered.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "platformId", "starsSpent", "starsTotal", "cheese", "cheeseSpent",
                                            "cheesePurchased", "lives", "livesChangedTime", "hamsters", "lifeUpgrades",
                                            "experiments", "boosters", "selectedBoosters", "achievements", "rated",
                                            "boughtSale", "adDisabled"}));
  EXPECT_EQ(before["lifeUpgrades"], json::parse("[1000, 1001]"));
  // Boosters for single levels share this list with the ordinary ones and are told apart only by
  // their large encoded number.
  EXPECT_EQ(before["boosters"], json::parse(R"([{"type": 1, "amount": 2}, {"type": 3, "amount": 0},
    {"type": 4, "amount": 1}, {"type": 40022, "amount": 2}])"));
  EXPECT_EQ(before["selectedBoosters"], json::parse(R"([{"type": 4}, {"type": 1}])"));
  // Buying the first upgrade of a branch unlocks the second one. The first of the other branch is
  // unlocked by the same purchase, while the rest stay closed.
  EXPECT_EQ(before["hamsters"][1], json::parse(R"({"type": 1, "bought": true, "unlocked": true, "branches": [
    [{"bought": true, "unlocked": true}, {"bought": false, "unlocked": true}],
    [{"bought": false, "unlocked": true}, {"bought": false, "unlocked": false}, {"bought": false, "unlocked": false}]]})"));

  restart();
  EXPECT_FALSE(manager->isFirstTimeRun());
  // The owner test compares this id with the stored one, so it must be set before initUser. The
  // platform double still says 2 from before the restart.
  user().setId("acc-1");
  manager->initUser();
  User& back = user();
  // The stars total counts only this run's wins, so it is worked out again as 0.
  json expected = before;
  expected["starsTotal"] = 0;
  EXPECT_EQ(json(back.encodeProfile()), expected);
  EXPECT_EQ(back.maxLives(), 7);
  EXPECT_EQ(back.storedLives(), 6);
  EXPECT_EQ(back.lifeChangedTime(), kStart - 7 * kMinute);
  // 2040 cheese came in and the five purchases cost 909 together, so 1131 is left.
  EXPECT_EQ(back.cheeseAmount(), 40 + 2000 - (99 + 499 + 109 + 199 + 3));
  EXPECT_TRUE(back.getUpgrade(1, 1, 0)->isUnlocked());  // cookies, unlocked by the thoughts
  EXPECT_TRUE(back.getLevelProgress(0, 9)->hasKey(3, 4));
  EXPECT_EQ(back.getLevelProgress(0, 9)->lostTimes(), 1);
  EXPECT_EQ(back.getLevelProgress(1, 2)->levelBoosters().size(), 1u);
  EXPECT_EQ(back.experimentProgress()[1]->tickets(), std::vector<std::string>{"77"});
  EXPECT_EQ(back.currentExperimentNumber(), 1);
  EXPECT_EQ(back.currentLevelNumber(), 0);
  // The restart emptied both doubles, so the trophies and the single call that turns ads off come
  // from loading the file.
  EXPECT_EQ(trophies.won, (std::set<int>{0, 105}));
  EXPECT_EQ(ads.disableCalls, 1);
  EXPECT_TRUE(back.rated());
  EXPECT_TRUE(back.boughtSale());
  // Even a profile that is taken is followed by a full synchronisation; the local file is only the
  // starting point.
  EXPECT_EQ(sync.calls, std::vector<std::string>{"full+callback"});
}

TEST_F(ProfileManagerTest, LoadingSkipsUnknownKindsAndToleratesMissingKeys) {
  // Unknown types, entries of the wrong kind and missing keys are each skipped on their own, so
  // the good entries around them still load. Life upgrade 1000 appears twice but counts once,
  // which gives 6 lives at most and not 7.
  storeProfile(json::parse(R"({
    "id": null, "cheese": 5, "lives": 7,
    "lifeUpgrades": [1009, "x", 1000, 1000],
    "hamsters": [{"type": 9, "bought": true}, {"type": 2, "bought": true},
                 {"type": 0, "bought": false, "unlocked": false, "branches": [[{"bought": true}, 5, {"unlocked": true}], "x"]},
                 "junk"],
    "experiments": [{"type": 7, "unlocked": true}, {"type": 0, "unlocked": false,
                     "levels": [{"level": 0, "locked": false, "scores": 900}, {"level": 99}]}, 3],
    "boosters": [{"type": 99, "amount": 4}, {"type": 2, "amount": 4}, {"amount": 1}, {"type": 40029, "amount": 1}],
    "selectedBoosters": [{"type": 55}, {"type": 2}, {}]
  })"));
  makeManager();
  manager->loadUser();
  User& u = user();
  EXPECT_EQ(u.cheeseEarned(), 5);
  EXPECT_EQ(u.cheeseSpent(), 0);
  EXPECT_EQ(u.maxLives(), 6);
  EXPECT_EQ(u.storedLives(), 6);  // 7 stored, cut to the maximum
  // No time is stored, so the life timer starts at the moment of loading.
  EXPECT_EQ(u.lifeChangedTime(), kStart);
  EXPECT_TRUE(u.getHamsterByType(2)->isBought());
  EXPECT_TRUE(u.getHamsterByType(0)->isBought());  // Vozuv stays owned
  EXPECT_TRUE(u.getUpgrade(0, 0, 0)->isBought());
  // The stored entry for this upgrade is the number 5, which says nothing. It is open because the
  // one before it is bought, while the next one is open because its own entry says so.
  EXPECT_TRUE(u.getUpgrade(0, 0, 1)->isUnlocked());
  EXPECT_TRUE(u.getUpgrade(0, 0, 2)->isUnlocked());
  EXPECT_TRUE(u.experimentProgress()[0]->unlocked());  // always open after loading
  EXPECT_EQ(u.getLevelProgress(0, 0)->scores(), 900);
  EXPECT_FALSE(u.getLevelProgress(0, 1)->locked());
  // Type 99 is unknown, one entry has no type, and 40029 names no known booster for its level, so
  // only type 2 is left.
  EXPECT_EQ(u.boosters(), (std::map<int, int>{{2, 4}}));
  EXPECT_TRUE(u.boostersForLevels().empty());
  EXPECT_EQ(u.selectedBoosters(), std::vector<const BoosterType*>{booster(2)});
  EXPECT_FALSE(u.rated());

  // Stored lives below 0 read as 0.
  storeProfile(json::parse(R"({"id": null, "lives": -3})"));
  restart();
  manager->loadUser();
  EXPECT_EQ(user().storedLives(), 0);
  // This file has no experiments at all, and the player must still have a level to play.
  EXPECT_FALSE(user().experimentProgress()[0]->levelProgresses()[0]->locked());
}

TEST_F(ProfileManagerTest, EveryStoredNumberIsReadWithinItsRange) {
  const int64_t lifeTime = kStart - 7 * kMinute;
  // A value written under one key (or inside the first level, or the first booster) and what
  // the record reads from it.
  struct Row {
    const char* key;
    json stored;
    int64_t read;
  };
  const auto later = kStart + kMinute;  // the moment of loading: a timer started then
  // Two kinds of bad value are told apart. One that is merely below or above its range is cut to
  // the nearest end: -1000 cheese reads as 0 and a million stars as 3. One of the wrong type, or
  // too large for its integer, counts as missing and takes the default: 0 for amounts, all five
  // lives, or the moment of loading for the timer. cheeseSpent has a limit that moves: 5000 is cut
  // to 1000, because the profile below gives the player only 1000 purchased.
  const std::vector<Row> rows = {
      {"cheese", 40, 40},
      {"cheese", -1000, 0},
      {"cheese", 1e19, 0},
      {"cheese", "40", 0},
      {"cheeseSpent", 30, 30},
      {"cheeseSpent", -30, 0},
      {"cheeseSpent", 3e10, 0},
      {"cheeseSpent", 5000, 1000},
      {"cheesePurchased", 900, 900},
      {"cheesePurchased", -1, 0},
      {"cheesePurchased", true, 0},
      {"starsSpent", 6, 6},
      {"starsSpent", -6, 0},
      {"lives", 3, 3},
      {"lives", -3, 0},
      {"lives", 1e19, 5},
      {"lives", "3", 5},
      {"livesChangedTime", lifeTime, lifeTime},
      {"livesChangedTime", 1e19, later},
      {"livesChangedTime", 9.9e300, later},
      {"livesChangedTime", -9.9e300, later},
      {"livesChangedTime", "yesterday", later},
      {"livesChangedTime", json::array({1}), later},
      {"stars", 2, 2},
      {"stars", -2, 0},
      {"stars", 1000000, 3},
      {"stars", "2", 0},
      {"scores", 900, 900},
      {"scores", -900, 0},
      {"scores", 1e19, 0},
      {"cheese of the level", 6, 6},
      {"cheese of the level", -6, 0},
      {"losts", 2, 2},
      {"losts", -2, 0},
      {"amount", 4, 4},
      {"amount", -4, 0},
      {"amount", 1e19, 0},
      {"amount", "4", 0},
  };
  // The names must match the row keys exactly, since at() throws for a name that is not in the
  // map.
  const std::map<std::string, std::function<int64_t(User&)>> readers = {
      {"cheese", [](User& u) { return u.cheeseEarned(); }},
      {"cheeseSpent", [](User& u) { return u.cheeseSpent(); }},
      {"cheesePurchased", [](User& u) { return u.cheesePurchased(); }},
      {"starsSpent", [](User& u) { return u.starsSpent(); }},
      {"lives", [](User& u) { return u.storedLives(); }},
      {"livesChangedTime", [](User& u) { return u.lifeChangedTime(); }},
      {"stars", [](User& u) { return u.getLevelProgress(0, 0)->maxStars(); }},
      {"scores", [](User& u) { return u.getLevelProgress(0, 0)->scores(); }},
      {"cheese of the level", [](User& u) { return u.getLevelProgress(0, 0)->cheese(); }},
      {"losts", [](User& u) { return u.getLevelProgress(0, 0)->lostTimes(); }},
      {"amount", [&](User& u) { return u.getBoosterAmount(booster(1)); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.key) + " " + row.stored.dump());
    json level = {{"level", 0}, {"locked", false}};
    json boosterEntry = {{"type", 1}};
    // The basis for each row. The 1000 purchased is the limit for cheeseSpent, and 2 lives is
    // below the maximum, so the stored life time has a meaning and is kept.
    json profile = {{"id", nullptr}, {"cheesePurchased", 1000}, {"livesChangedTime", lifeTime}, {"lives", 2}};
    const std::string key = row.key;
    if (key == "stars" || key == "scores" || key == "losts") {
      level[key] = row.stored;
    } else if (key == "cheese of the level") {
      // The row uses a made-up name because "cheese" is also a key of the profile itself; in the
      // file both are called the same.
      level["cheese"] = row.stored;
    } else if (key == "amount") {
      boosterEntry["amount"] = row.stored;
    } else {
      // Replaces the value from the basis if the key is already there, as with lives and
      // cheesePurchased.
      profile[key] = row.stored;
    }
    profile["experiments"] = json::array({{{"type", 0}, {"unlocked", true}, {"levels", json::array({level})}}});
    profile["boosters"] = json::array({boosterEntry});
    storeProfile(profile);
    // The manager is made at kStart and loads a minute later. A timer that reads as the later
    // moment was therefore started by loading and not by making the manager.
    platform::Clock::useManualTime(kStart);
    restart();
    platform::Clock::useManualTime(later);
    manager->loadUser();
    EXPECT_EQ(readers.at(key)(user()), row.read);
    // What is read is what the next save writes.
    EXPECT_GE(user().cheeseAmount(), 0);
    // A bad number must not come back through the next save, so the file is checked as well as the
    // record.
    user().saveProfile();
    EXPECT_GE(profileOnDisk()["cheese"].get<int>(), 0);
    EXPECT_GE(profileOnDisk()["experiments"][0]["levels"][0]["stars"].get<int>(), 0);
    EXPECT_LE(profileOnDisk()["experiments"][0]["levels"][0]["stars"].get<int>(), 3);
  }
  // A timer restarted by an unreadable time refills as usual.
  storeProfile(json{{"id", nullptr}, {"lives", 3}, {"livesChangedTime", 9.9e300}});
  restart();
  manager->loadUser();
  // After 31 minutes one life has come back, 3 becoming 4, which shows the timer runs from a
  // usable time.
  platform::Clock::shiftWall(31 * kMinute);
  EXPECT_EQ(user().lives(), 4);
}

TEST_F(ProfileManagerTest, ADamagedFileCountsAsNoProfileAndIsKeptAside) {
  // The text breaks off in the middle, as after a write that was cut short, so it cannot be parsed
  // at all.
  pelloria::test::TempDir::write(dir / "userProfile.json", "{\"profile\": {\"cheese\": 5,");
  platform::Trace::startCapture();
  makeManager();
  platform::Trace::stopCapture();
  EXPECT_TRUE(manager->isFirstTimeRun());
  manager->initUser();
  EXPECT_EQ(user().cheeseAmount(), 0);
  EXPECT_EQ(sync.calls, std::vector<std::string>{"full+callback"});
  int aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    // The rest of the name after the prefix varies, so only its beginning is compared; rfind from
    // position 0 tests just that. Exactly one copy must have been put aside.
    if (entry.path().filename().string().rfind("userProfile.json.damaged-", 0) == 0) ++aside;
  }
  EXPECT_EQ(aside, 1);

  // A profile that is no record is no profile either.
  storeProfile(json("text"));
  restart();
  EXPECT_TRUE(manager->isFirstTimeRun());
  manager->loadUser();
  EXPECT_EQ(user().cheeseAmount(), 0);
}

TEST_F(ProfileManagerTest, TheOwnerTestTakesOnlyThisAccountsProfile) {
  struct Row {
    const char* stored;  // the stored "id" and "platformId" ("-" for no id key)
    json recordId;       // the account logged in (null: none)
    int platform;
    bool taken;
  };
  // A profile needs an "id" key before anything else is looked at. It is then taken if the stored
  // id is null, if nobody is logged in, or if id and platform both match. The number 42 with
  // platform "2" matches "42" on 2, because both are compared by value.
  const Row rows[] = {
      {R"("id": "A", "platformId": 2)", "A", 2, true},
      {R"("id": "A", "platformId": 2)", "B", 2, false},
      {R"("id": "A", "platformId": 2)", "A", 3, false},     // same id, another platform
      {R"("id": null, "platformId": 1)", "B", 2, true},     // saved before any account was known
      {R"("id": "A", "platformId": 2)", nullptr, 1, true},  // no account logged in
      {R"("id": 42, "platformId": "2")", "42", 2, true},    // by value
      {R"("id": "A")", "A", 2, false},                      // no platform: 0, not 2
      {R"("platformId": 2)", nullptr, 1, false},            // no "id" key at all
      {R"("platformId": 2)", "A", 2, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.stored << " / " << r.recordId.dump() << " on " << r.platform);
    // The 50 cheese is the mark: the player has it afterwards only if the profile was taken.
    storeProfile(json::parse(std::string("{") + r.stored + R"(, "cheese": 50})"));
    // restart leaves these two counters alone, so clears from the row before would be counted
    // again.
    logs.clears = 0;
    tutorials.clears = 0;
    restart();
    // Platform and id must both be in place before initUser, which is where the owner test
    // happens.
    social.platform = r.platform;
    if (!r.recordId.is_null()) user().setId(r.recordId);
    platform::Trace::startCapture();
    manager->initUser();
    EXPECT_EQ(foreignTraces(), r.taken ? 0 : 1);
    platform::Trace::stopCapture();
    EXPECT_EQ(user().cheeseEarned(), r.taken ? 50 : 0);
    EXPECT_EQ(logs.clears, r.taken ? 0 : 1);
    EXPECT_EQ(tutorials.clears, r.taken ? 0 : 1);
    // A foreign profile clears the shared data, the logs and the tutorials once each, while a
    // profile that is taken clears none of them.
    EXPECT_EQ(sync.count("clearSharedData"), r.taken ? 0 : 1);
    EXPECT_EQ(sync.calls.back(), "full+callback");  // the account's record comes from the server
  }
}

TEST_F(ProfileManagerTest, AForeignProfileClearsTheTracesOnDiskAndStaysUntilTheNextSave) {
  auto network = platform::LocalStore::getLocal("network");
  network->set("gameId", "game-of-A");
  // restart closes the stores, and the game id must be on disk by then so that the test can see it
  // being forgotten.
  network->flush();
  const json foreign = json::parse(R"({"id": "A", "platformId": 2, "cheese": 50})");
  storeProfile(foreign);
  restart();
  social.platform = 2;
  user().setId("B");
  manager->initUser();
  // The game id is forgotten on disk at once.
  const json networkOnDisk = json::parse(pelloria::test::TempDir::read(dir / "network.json"));
  // The key stays in the file with null as its value; it is not removed.
  EXPECT_TRUE(networkOnDisk.contains("gameId"));
  EXPECT_TRUE(networkOnDisk["gameId"].is_null());
  // The other account's profile stays until this record is first saved.
  EXPECT_EQ(profileOnDisk(), foreign);
  user().saveProfile();
  EXPECT_EQ(profileOnDisk()["id"], "B");
  // The new owner starts with 0, so none of the 50 cheese of the other account was carried over.
  EXPECT_EQ(profileOnDisk()["cheese"], 0);
}

TEST_F(ProfileManagerTest, ALostLevelSavesThroughTheDataHooks) {
  makeManager();
  // The test calls neither saveProfile nor a synchronisation. Losing a level alone must reach the
  // file, and it must not start any exchange with the server.
  user().getLevelProgress(0, 0)->onLoose();
  ASSERT_TRUE(saved());
  EXPECT_EQ(storedProfile()["experiments"][0]["levels"][0]["losts"], 1);
  EXPECT_TRUE(sync.calls.empty());
  // The experiments reach their neighbours through the current record.
  EXPECT_EQ(user().experimentProgress()[1]->prevExperiment(), user().experimentProgress()[0].get());
}

}  // namespace
