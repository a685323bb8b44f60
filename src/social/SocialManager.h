// The social-network layer as the start-up needs it: the account platform, the connected
// flag and the report that the layer is ready. Its `init` reports nothing: every build makes
// a subclass whose `init` ends with "EVENT_SOCIAL_INITED".
#pragma once

#include <memory>

#include "tarnquill/events/CallbackEventDispatcher.h"
#include "tarnquill/utils/Service.h"

namespace pelloria {

class User;

class SocialManager : public tarnquill::CallbackEventDispatcher, public tarnquill::Service<SocialManager> {
 public:
  // The layer is ready: the player's social data has arrived, or connecting has failed.
  static constexpr const char* EVENT_SOCIAL_INITED = "EVENT_SOCIAL_INITED";
  // An attempt to connect failed; "EVENT_SOCIAL_INITED" always follows at once.
  static constexpr const char* EVENT_SOCIAL_CONNECTION_FAILED = "EVENT_SOCIAL_CONNECTION_FAILED";
  static constexpr int PLATFORM_ANDROID = 1;
  static constexpr int PLATFORM_FACEBOOK = 2;
  static constexpr int PLATFORM_VK = 3;

  // Also becomes the player record's view of the account platform.
  SocialManager();
  ~SocialManager() override;

  // Starts the layer; here nothing.
  virtual void init();
  // Ends the player's session with the social network; here nothing, as the base never has one.
  virtual void logout();

  // The player record (`currentUser` of the profile manager), or none.
  User* user() const;
  bool isSocialConnected() const { return _isSocialConnected; }
  // Either way it also ends a connection attempt.
  void setIsSocialConnected(bool value);
  bool isConnecting() const { return _isConnecting; }

  // The account platform: 1 with no social account, 2 Facebook, 3 VK.
  int platformId = PLATFORM_ANDROID;

 protected:
  // "EVENT_SOCIAL_INITED".
  void onInited();

  bool _isSocialConnected = false;
  bool _isConnecting = false;

 private:
  class RecordView;
  std::unique_ptr<RecordView> recordView_;
  // Last: the object is current once the members above exist, and no longer before they go.
  Current current_{this};
};

}  // namespace pelloria
