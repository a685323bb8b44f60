// The social layer's base.
#include "social/SocialManager.h"

#include "system/PlatformHooks.h"
#include "data/user/ProfileManager.h"
#include "data/user/RecordLinks.h"

namespace pelloria {

// What the player record reads of the layer.
class SocialManager::RecordView final : public RecordSocial {
 public:
  explicit RecordView(const SocialManager& layer) : layer_(layer) {}
  int platformId() const override { return layer_.platformId; }
  bool isSocialConnected() const override { return layer_.isSocialConnected(); }

 private:
  const SocialManager& layer_;
};

SocialManager::SocialManager() : recordView_(std::make_unique<RecordView>(*this)) {
  instance = this;
  RecordLinks::setSocial(recordView_.get());
  PlatformHooks::socialPlatformId = [this] { return platformId; };
}

SocialManager::~SocialManager() {
  if (instance != this) return;
  RecordLinks::setSocial(nullptr);
  PlatformHooks::socialPlatformId = nullptr;
  instance = nullptr;
}

void SocialManager::init() {}

void SocialManager::logout() {}

User* SocialManager::user() const { return ProfileManager::currentUser; }

void SocialManager::setIsSocialConnected(bool value) {
  _isSocialConnected = value;
  _isConnecting = false;
}

void SocialManager::onInited() { dispatchEvent(EVENT_SOCIAL_INITED); }

}  // namespace pelloria
