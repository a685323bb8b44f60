// The social layer's base.
#include "social/SocialManager.h"

#include "system/PlatformHooks.h"
#include "data/messages/MessagesManager.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "data/user/RecordLinks.h"

namespace pelloria {

// What the player record reads of the layer.
class SocialManager::RecordView final : public RecordSocial {
 public:
  // Only the reference is stored, and the layer is read at each call, so a later change of
  // platformId or of the connected flag shows through the view at once.
  explicit RecordView(const SocialManager& layer) : layer_(layer) {}
  int platformId() const override { return layer_.platformId; }
  bool isSocialConnected() const override { return layer_.isSocialConnected(); }

 private:
  const SocialManager& layer_;
};

// The view goes out as a raw pointer and the hook captures this object, so both are good only
// while the manager lives; the destructor takes them back.
SocialManager::SocialManager() : recordView_(std::make_unique<RecordView>(*this)) {
  RecordLinks::setSocial(recordView_.get());
  PlatformHooks::socialPlatformId = [this] { return platformId; };
}

SocialManager::~SocialManager() {
  // If another manager is the current one, the record link and the hook belong to it, and emptying
  // them here would cut it off.
  if (instance != this) return;
  RecordLinks::setSocial(nullptr);
  PlatformHooks::socialPlatformId = nullptr;
}

void SocialManager::init() {}

void SocialManager::getUser(User*) {}

void SocialManager::connect() {}

void SocialManager::logout() {
  // This runs even without a player record, and it also ends a connection attempt still under way.
  setIsSocialConnected(false);
  User* record = user();
  if (record) {
    record->clearId();
    record->clearFriends();
  }
  // Mail is held outside the record, so it is cleared before the return for a missing record.
  MessagesManager::instance().clear();
  if (!record) return;
  // The next account (or the guest) must not synchronise into this account's server record.
  record->forgetServerRecord();
  // Saving comes last, so that the stored profile already lacks the id, the friends and the server
  // record; an earlier save would keep the old account on disk.
  record->saveProfile(false);
}

void SocialManager::showRequestBox(Friend&, const std::string&, const std::string&, std::shared_ptr<MailMessage>) {}

void SocialManager::showMultiRequestBox(std::shared_ptr<MailMessage>, std::optional<std::vector<std::string>>) {}

void SocialManager::showPaymentDialog(ShopPackage&) {}

void SocialManager::postOnWallAchievement(const std::string&, Achievement*) {}

void SocialManager::postOnWallLevel(LevelProgress&, std::function<void()>) {}

void SocialManager::postOnWallBeatedFriendsLevel(LevelProgress&) {}

void SocialManager::postOnWallExperiment(ExperimentProgress&) {}

void SocialManager::showInviteDialog() {}

void SocialManager::postOnWallGiftSent(const MailMessage&) {}

User* SocialManager::user() const { return ProfileManager::currentUser; }

void SocialManager::setIsSocialConnected(bool value) {
  isSocialConnected_ = value;
  isConnecting_ = false;
}

void SocialManager::onInited() { dispatchEvent(EVENT_SOCIAL_INITED); }

}  // namespace pelloria
