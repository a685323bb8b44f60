// The phone build's social layer.
#include "fb/FBSocialManager.h"

#include "system/SystemProperties.h"
#include "platform/core/Trace.h"

namespace pelloria {

FBSocialManager::FBSocialManager(std::shared_ptr<platform::Stage> stage) : stage_(std::move(stage)) {
  platformId = PLATFORM_ANDROID;
}

void FBSocialManager::init() {
  // No social-network client exists on this device: the player plays as a guest.
  platform::trace("social: no social-network client, playing as a guest");
  onConnectionFailed();
}

void FBSocialManager::onConnectionFailed() {
  setIsSocialConnected(false);
  if (SystemProperties::platformId == PLATFORM_ANDROID) platformId = PLATFORM_ANDROID;
  dispatchEvent(EVENT_SOCIAL_CONNECTION_FAILED);
  onInited();
}

}  // namespace pelloria
