// The player's record's links to the rest of the game.
#include "data/user/RecordLinks.h"

#include "platform/core/Trace.h"

namespace pelloria {
namespace {

// Pairs a settable pointer for each link with a built-in default object, so callers get a usable
// reference and need no null check. The getters choose between the two at each call, which lets a
// link be set or dropped at any point in the run. The defaults keep nothing they are given, but
// those handed a completion callback run it before returning, so a caller waiting on it can go on.
class NoSync final : public RecordSync {
 public:
  void fullSyncCommand(std::function<void(bool)> callback) override {
    platform::trace("no game server: full synchronisation skipped");
    // True reports an error to the caller. The callback may be empty, as it is when
    // ProfileManager::saveUser asks for a full synchronisation.
    if (callback) callback(true);
  }
  void partialSyncCommand() override {}
  void saveDailyGiftCommand(std::optional<int64_t>, std::function<void()> callback) override {
    if (callback) callback();
  }
  void sendMessagesCommand(Messages, bool, std::function<void()> callback) override {
    if (callback) callback();
  }
  // Nothing is processed without a server.
  void acceptMessagesCommand(Messages, std::function<void(const Messages&)> onProcessed) override {
    if (onProcessed) onProcessed({});
  }
  void clearSharedData() override {}
};

// Gives a body to each pure virtual log call; recordStored already has an empty one in the base,
// so ProfileManager can call it here without effect.
class NoLogs final : public RecordLogs {
 public:
  void cheeseEarned(int) override {}
  void cheeseSpent(int) override {}
  void lifeLost() override {}
  void lifeReturned() override {}
  void livesBought(int, int) override {}
  void lifeGifted(int) override {}
  void livesRefilledByTimer(int, int64_t) override {}
  void boosterBought(const BoosterType&, int) override {}
  void boosterUsed(int, int) override {}
  void boosterGifted(int, int) override {}
  void upgradeBought(const UpgradeType&) override {}
  void lifeUpgradeBought(const LifeUpgradeType&) override {}
  void clear() override {}
};

class NoSocial final : public RecordSocial {
 public:
  int platformId() const override { return 0; }
  bool isSocialConnected() const override { return false; }
};

// The switch is not remembered: adDisabled still answers false after disableAd.
class NoAds final : public RecordAds {
 public:
  bool adDisabled() const override { return false; }
  void disableAd() override {}
};

class NoAnalytics final : public RecordAnalytics {
 public:
  void onUpgradeBought(const UpgradeType&) override {}
};

// Wins are not kept, so a trophy marked as won still reads as not won, and the encoded list is
// empty.
class NoTrophies final : public RecordTrophies {
 public:
  std::vector<int> encodeAchievements() override { return {}; }
  void decodeAchievements(const nlohmann::json&) override {}
  bool isAchievementWon(int) override { return false; }
  void setAchievementWon(int) override {}
  void onLivesBought(int) override {}
  void onGiftSent(const MailMessage&) override {}
  void checkForNewUpgradesAchievements() override {}
};

// The two answers agree: no guided purchase is active, and there is no upgrade for one.
class NoTutorials final : public RecordTutorials {
 public:
  void clear() override {}
  bool isSpecificUpgradeActive() override { return false; }
  const Upgrade* specificTutorialUpgrade() override { return nullptr; }
  void finishSpecificTutorial() override {}
  void updateTutorialStates() override { platform::trace("no tutorials to bring up to date with the record"); }
};

class NoDisplay final : public RecordDisplay {
 public:
  // Nothing can load here: the failure is reported at once.
  void loadPicture(const std::string&, std::function<void(std::shared_ptr<platform::BitmapData>)>,
                   std::function<void()> onFailed) override {
    // This runs inside the call, so Friend::loadPicture sends EVENT_PHOTO_FAILED before it
    // returns; a listener must be attached beforehand to hear it.
    if (onFailed) onFailed();
  }
  std::shared_ptr<platform::DisplayObject> createPhoto(const std::shared_ptr<platform::BitmapData>&) override {
    return nullptr;
  }
  // Friend::createNewPhoto passes this null on when it holds no photo, so whoever shows the
  // picture must expect none.
  std::shared_ptr<platform::DisplayObject> createArt(const std::string&) override { return nullptr; }
};

// The defaults have no fields, so one shared object of each kind is enough.
NoSync gNoSync;
NoLogs gNoLogs;
NoSocial gNoSocial;
NoAds gNoAds;
NoAnalytics gNoAnalytics;
NoTrophies gNoTrophies;
NoTutorials gNoTutorials;
NoDisplay gNoDisplay;

// Null selects the default. These pointers do not own their targets, so a link must be cleared
// before its object is destroyed. They are null before any dynamic initialisation runs, so a
// setter called that early is not overwritten.
RecordSync* gSync = nullptr;
RecordLogs* gLogs = nullptr;
RecordSocial* gSocial = nullptr;
RecordAds* gAds = nullptr;
RecordAnalytics* gAnalytics = nullptr;
RecordTrophies* gTrophies = nullptr;
RecordTutorials* gTutorials = nullptr;
RecordDisplay* gDisplay = nullptr;

}  // namespace

// The choice is made at the moment of the call: a reference kept from earlier does not follow a
// later setter or reset, so fetch it again for each use.
RecordSync& RecordLinks::sync() { return gSync ? *gSync : gNoSync; }
RecordLogs& RecordLinks::logs() { return gLogs ? *gLogs : gNoLogs; }
RecordSocial& RecordLinks::social() { return gSocial ? *gSocial : gNoSocial; }
RecordAds& RecordLinks::ads() { return gAds ? *gAds : gNoAds; }
RecordAnalytics& RecordLinks::analytics() { return gAnalytics ? *gAnalytics : gNoAnalytics; }
RecordTrophies& RecordLinks::trophies() { return gTrophies ? *gTrophies : gNoTrophies; }
RecordTutorials& RecordLinks::tutorials() { return gTutorials ? *gTutorials : gNoTutorials; }
RecordDisplay& RecordLinks::display() { return gDisplay ? *gDisplay : gNoDisplay; }

void RecordLinks::setSync(RecordSync* link) { gSync = link; }
void RecordLinks::setLogs(RecordLogs* link) { gLogs = link; }
void RecordLinks::setSocial(RecordSocial* link) { gSocial = link; }
void RecordLinks::setAds(RecordAds* link) { gAds = link; }
void RecordLinks::setAnalytics(RecordAnalytics* link) { gAnalytics = link; }
void RecordLinks::setTrophies(RecordTrophies* link) { gTrophies = link; }
void RecordLinks::setTutorials(RecordTutorials* link) { gTutorials = link; }
void RecordLinks::setDisplay(RecordDisplay* link) { gDisplay = link; }

// Only the pointers are dropped; the linked objects are neither told nor deleted. A new link needs
// its line here too, or it would carry over into the next run.
void RecordLinks::reset() {
  gSync = nullptr;
  gLogs = nullptr;
  gSocial = nullptr;
  gAds = nullptr;
  gAnalytics = nullptr;
  gTrophies = nullptr;
  gTutorials = nullptr;
  gDisplay = nullptr;
}

}  // namespace pelloria
