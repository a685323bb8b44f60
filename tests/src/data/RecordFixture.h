// Test support for the player's record: stores in a temporary folder, a manual clock, and
// recording doubles of the server link, the change logs, the trophies, the tutorials, the
// social layer and the advert manager.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "DataFixture.h"
#include "data/boosters/BoosterType.h"
#include "data/hamster/upgrade/Upgrade.h"
#include "data/hamster/upgrade/types/UpgradeType.h"
#include "data/lives/LifeUpgradeType.h"
#include "data/messages/MailMessage.h"
#include "data/messages/MessagesManager.h"
#include "data/user/ProfileManager.h"
#include "data/user/RecordLinks.h"
#include "data/user/User.h"
#include "platform/store/LocalStore.h"
#include "platform/time/Clock.h"
#include "support/TempDir.h"

namespace pelloria::testing {

// Every call, in order, as a short line ("full", "partial", "daily 0 1700000000000", ...);
// callbacks wait until the test answers them.
class RecordingSync : public RecordSync {
 public:
  // A call without a callback is noted as plain "full" and queues nothing, so endFullSync() has no
  // empty function to call.
  void fullSyncCommand(std::function<void(bool)> callback) override {
    calls.push_back(callback ? "full+callback" : "full");
    if (callback) fullCallbacks.push_back(std::move(callback));
  }
  void partialSyncCommand() override { calls.push_back("partial"); }
  // The gift day is read from the current user during the call, so the line shows whether the day
  // had already moved on when the command was sent. Without a user it is -1, and a missing start
  // time is written as "none".
  void saveDailyGiftCommand(std::optional<int64_t> startTime, std::function<void()> callback) override {
    const int day = ProfileManager::currentUser ? ProfileManager::currentUser->dailyGiftCycle() : -1;
    calls.push_back(fmt::format("daily {} {}", day, startTime ? std::to_string(*startTime) : "none"));
    dailyCallbacks.push_back(std::move(callback));
  }
  void sendMessagesCommand(Messages messages, bool save, std::function<void()> callback) override {
    // The size has to be read before the messages are moved into the record on the next line.
    calls.push_back(fmt::format("send {} {}", messages.size(), save ? "save" : "nosave"));
    sent.push_back(Sent{std::move(messages), save, std::move(callback)});
  }
  void acceptMessagesCommand(Messages messages, std::function<void(const Messages&)> onProcessed) override {
    calls.push_back(fmt::format("accept {}", messages.size()));
    accepted.push_back(Accepted{std::move(messages), std::move(onProcessed)});
  }
  // Besides noting the call, this one has a real effect: it sets "gameId" to null in the "network"
  // store, so code that reads the store afterwards sees the change.
  void clearSharedData() override {
    calls.push_back("clearSharedData");
    auto store = platform::LocalStore::getLocal("network");
    store->set("gameId", nullptr);
  }

  // Ends the oldest full synchronisation that has a callback.
  void endFullSync(bool isError) {
    // With nothing queued, the ASSERT fails the test and returns, before front() is called on an
    // empty vector.
    ASSERT_FALSE(fullCallbacks.empty());
    // The callback is taken out of the list before it runs. It may start another full
    // synchronisation, which appends to the same vector and could move the function that is
    // running.
    auto callback = std::move(fullCallbacks.front());
    fullCallbacks.erase(fullCallbacks.begin());
    callback(isError);
  }
  // Compares whole lines, so count("full") leaves out the "full+callback" calls.
  int count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

  struct Sent {
    Messages messages;
    bool save;
    std::function<void()> callback;
  };
  struct Accepted {
    Messages messages;
    std::function<void(const Messages&)> onProcessed;
  };
  std::vector<std::string> calls;
  std::vector<std::function<void(bool)>> fullCallbacks;
  std::vector<std::function<void()>> dailyCallbacks;
  std::vector<Sent> sent;
  std::vector<Accepted> accepted;
};

// Each entry as "log call args" ("lives livesBought 3 9").
class RecordingLogs : public RecordLogs {
 public:
  void cheeseEarned(int amount) override { add("cheese cheeseEarned {}", amount); }
  void cheeseSpent(int amount) override { add("cheese cheeseSpent {}", amount); }
  void lifeLost() override { add("lives lifeLost"); }
  void lifeReturned() override { add("lives lifeReturned"); }
  void livesBought(int amount, int cost) override { add("lives livesBought {} {}", amount, cost); }
  void lifeGifted(int amount) override { add("lives lifeGifted {}", amount); }
  void livesRefilledByTimer(int amount, int64_t time) override {
    add("lives livesRefilledByTimer {} {}", amount, time);
  }
  void boosterBought(const BoosterType& kind, int amount) override {
    add("boosters boosterBought {} {}", kind.id(), amount);
  }
  void boosterUsed(int id, int amount) override { add("boosters boosterUsed {} {}", id, amount); }
  void boosterGifted(int id, int amount) override { add("boosters boosterGifted {} {}", id, amount); }
  void upgradeBought(const UpgradeType& kind) override { add("upgrades upgradeBought {}", kind.id()); }
  void lifeUpgradeBought(const LifeUpgradeType& kind) override { add("upgrades lifeUpgradeBought {}", kind.id()); }
  // Drops the entries and counts the call, so a test can tell a log that was cleared from one that
  // nothing was written to.
  void clear() override {
    entries.clear();
    ++clears;
  }

  std::vector<std::string> entries;
  int clears = 0;

 private:
  template <class... A>
  void add(fmt::format_string<A...> f, A&&... a) {
    entries.push_back(fmt::format(f, std::forward<A>(a)...));
  }
};

// Answers from two public fields that a test sets directly; it starts on platform 1 and not
// connected.
class FakeSocial : public RecordSocial {
 public:
  int platformId() const override { return platform; }
  bool isSocialConnected() const override { return connected; }
  int platform = 1;
  bool connected = false;
};

class FakeAds : public RecordAds {
 public:
  bool adDisabled() const override { return disabled; }
  // Really switches adverts off, so adDisabled() is true from then on. The counter shows a
  // repeated call, which the flag alone would hide.
  void disableAd() override {
    disabled = true;
    ++disableCalls;
  }
  bool disabled = false;
  int disableCalls = 0;
};

class FakeAnalytics : public RecordAnalytics {
 public:
  void onUpgradeBought(const UpgradeType& kind) override { upgrades.push_back(kind.id()); }
  std::vector<int> upgrades;
};

// Won trophies by id (the id of a type's first stage is type × 5).
class RecordingTrophies : public RecordTrophies {
 public:
  std::vector<int> encodeAchievements() override { return {won.begin(), won.end()}; }
  // The list replaces the won trophies and is not added to them. A value that is no array leaves
  // none won, and entries that are not integers are skipped.
  void decodeAchievements(const nlohmann::json& ids) override {
    won.clear();
    if (!ids.is_array()) return;
    for (const auto& id : ids) {
      if (id.is_number_integer()) won.insert(id.get<int>());
    }
  }
  // Looks at the first stage only: type 2 is won when id 10 is in the set, while 11 to 14 make no
  // difference.
  bool isAchievementWon(int type) override { return won.count(type * 5) > 0; }
  void setAchievementWon(int type) override { won.insert(type * 5); }
  void onLivesBought(int lives) override { livesBought.push_back(lives); }
  void onGiftSent(const MailMessage& message) override { giftsSent.push_back(message.itemId()); }
  void checkForNewUpgradesAchievements() override { ++upgradeChecks; }

  std::set<int> won;
  std::vector<int> livesBought;
  std::vector<int> giftsSent;
  int upgradeChecks = 0;
};

class RecordingTutorials : public RecordTutorials {
 public:
  void clear() override { ++clears; }
  bool isSpecificUpgradeActive() override { return specificActive; }
  const Upgrade* specificTutorialUpgrade() override { return specificUpgrade; }
  // Ends the active state as well, so code that asks again after finishing is told no. The upgrade
  // pointer stays as the test set it.
  void finishSpecificTutorial() override {
    ++finished;
    specificActive = false;
  }
  void updateTutorialStates() override { ++updates; }
  int clears = 0;
  int updates = 0;
  bool specificActive = false;
  // Not owned: the test keeps the upgrade alive while it is set here.
  const Upgrade* specificUpgrade = nullptr;
  int finished = 0;
};

// A fresh run: the small campaign's registry, empty stores, the clock at a fixed instant, the
// doubles linked in, and the profile manager made (unless a test makes it itself).
class RecordFixture : public DataFixture {
 protected:
  // Instants and the steps below are in milliseconds, as the manual clock takes them.
  static constexpr int64_t kStart = 1'700'000'000'000;
  static constexpr int64_t kMinute = 60'000;
  static constexpr int64_t kHour = 60 * kMinute;

  // The order matters: open stores are closed before the data folder changes, and the registry and
  // the doubles are in place before the manager is made, so whatever the manager does while it is
  // built already meets them. A derived fixture that overrides this has to call it first.
  void SetUp() override {
    DataFixture::SetUp();
    platform::LocalStore::closeAll();
    platform::LocalStore::setDataDirectory(dir.path());
    platform::Clock::useManualTime(kStart);
    User::resetServerTime();
    RecordLinks::reset();
    RecordLinks::setSync(&sync);
    RecordLinks::setLogs(&logs);
    RecordLinks::setSocial(&social);
    RecordLinks::setAds(&ads);
    RecordLinks::setAnalytics(&analytics);
    RecordLinks::setTrophies(&trophies);
    RecordLinks::setTutorials(&tutorials);
    buildRegistry();
    if (makeManagerInSetUp) makeManager();
  }
  // Goes roughly backwards through SetUp(): the messages and the manager go first, while the links
  // and stores they may still use exist, and the stores are closed before the folder setting is
  // emptied.
  void TearDown() override {
    MessagesManager::reset();
    manager.reset();
    RecordLinks::reset();
    User::resetServerTime();
    platform::LocalStore::closeAll();
    platform::LocalStore::setDataDirectory({});
    DataFixture::TearDown();
  }

  // The old manager is destroyed before the new one is built. With the assignment alone, the new
  // one would be built first and the old destructor would run after it, over state both share,
  // such as the static currentUser.
  void makeManager() {
    manager.reset();
    manager = std::make_unique<ProfileManager>();
  }
  // Needs a current user, so a test that switches off makeManagerInSetUp must call makeManager()
  // before using it.
  User& user() { return *ProfileManager::currentUser; }

  std::shared_ptr<platform::LocalStore> profileStore() { return platform::LocalStore::getLocal("userProfile"); }
  // The stored profile; null when nothing was saved.
  nlohmann::json storedProfile() { return profileStore()->get("profile"); }
  // Forgets the last save, so a test sees whether the next step saves.
  void forgetSave() { profileStore()->remove("profile"); }
  bool saved() { return profileStore()->has("profile"); }
  // The stored profile as the file on disk has it.
  nlohmann::json profileOnDisk() {
    const std::string text = pelloria::test::TempDir::read(dir / "userProfile.json");
    // The false turns parse errors into a discarded value instead of an exception, so unreadable
    // text gives null, as does a file without a "profile" entry.
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    return parsed.is_discarded() ? nlohmann::json() : parsed.value("profile", nlohmann::json());
  }

  // Counts the record's events by key.
  void countEvents() {
    // The listeners go to the user who is current now, so call this again after makeManager().
    // Counts add up in events until the test clears them, and a key that was not dispatched has no
    // entry.
    for (const char* key : {User::EVENT_LIVES_CHANGED, User::EVENT_CHEESE_CHANGED, User::EVENT_SYNCED,
                            User::EVENT_FRIENDS_RECEIVED, Friend::EVENT_ID_CHANGED}) {
      user().addEventListener(key, tarnquill::ListenerId{this, key},
                              [this, k = std::string(key)](const tarnquill::EventArgs&) { ++events[k]; });
    }
  }

  // Cheese to spend: purchased cheese, without a save.
  void giveCheese(int amount) { user().setCheesePurchased(user().cheesePurchased() + amount); }

  const BoosterType* booster(int id) { return registry->getBoosterType(id); }

  pelloria::test::TempDir dir;
  RecordingSync sync;
  RecordingLogs logs;
  FakeSocial social;
  FakeAds ads;
  FakeAnalytics analytics;
  RecordingTrophies trophies;
  RecordingTutorials tutorials;
  // Declared after the doubles, so it is destroyed before them even if TearDown() did not get as
  // far as resetting it.
  std::unique_ptr<ProfileManager> manager;
  std::map<std::string, int> events;
  // Read during SetUp(), so a derived fixture has to clear it in its constructor or before calling
  // RecordFixture::SetUp(). Changing it in a test body is too late.
  bool makeManagerInSetUp = true;
};

}  // namespace pelloria::testing
