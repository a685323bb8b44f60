// The social-network layer's base: the account platform, the connected flag, the report that
// the layer is ready, and every operation of the layer doing nothing. Its `init` reports
// nothing: every build makes a subclass whose `init` ends with "EVENT_SOCIAL_INITED".
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tarnquill/events/CallbackEventDispatcher.h"
#include "tarnquill/utils/Service.h"

namespace pelloria {

class Achievement;
class ExperimentProgress;
class Friend;
class LevelProgress;
class MailMessage;
class ShopPackage;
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
  // Asks the network for the player's id and first name (the argument is not used); here nothing.
  virtual void getUser(User* user);
  // Opens a session from the connecting popup; here nothing.
  virtual void connect();
  // Forgets the account: not connected, no id, no friends, no mail, no server record (the game
  // id and the change logs); the local record stays and is saved without a synchronisation.
  virtual void logout();
  // The network's request dialog to one friend, with the gift or request it carries; here nothing.
  virtual void showRequestBox(Friend& friendRecord, const std::string& message, const std::string& requestKey,
                              std::shared_ptr<MailMessage> mailMessage = nullptr);
  // The request dialog to several friends, leaving out the given ones; here nothing.
  virtual void showMultiRequestBox(std::shared_ptr<MailMessage> mailMessage,
                                   std::optional<std::vector<std::string>> exceptFriendIds = std::nullopt);
  // Hands a shop package to the payment manager; here nothing.
  virtual void showPaymentDialog(ShopPackage& shopPackage);
  // Wall posts; each here nothing.
  virtual void postOnWallAchievement(const std::string& message, Achievement* achievement = nullptr);
  // The callback is never called.
  virtual void postOnWallLevel(LevelProgress& levelProgress, std::function<void()> callback);
  virtual void postOnWallBeatedFriendsLevel(LevelProgress& levelProgress);
  virtual void postOnWallExperiment(ExperimentProgress& experiment);

  // The player record (`currentUser` of the profile manager), or none.
  User* user() const;
  bool isSocialConnected() const { return isSocialConnected_; }
  // Either way it also ends a connection attempt.
  void setIsSocialConnected(bool value);
  bool isConnecting() const { return isConnecting_; }

  // Invites friends to the game; nothing in every build.
  virtual void showInviteDialog();
  virtual void postOnWallGiftSent(const MailMessage& gift);

  // The account platform: 1 with no social account, 2 Facebook, 3 VK.
  int platformId = PLATFORM_ANDROID;

 protected:
  // "EVENT_SOCIAL_INITED".
  void onInited();

  bool isSocialConnected_ = false;
  bool isConnecting_ = false;

 private:
  class RecordView;
  std::unique_ptr<RecordView> recordView_;
  // Last: the object is current once the members above exist, and no longer before they go.
  Current current_{this};
};

}  // namespace pelloria
