// The phone build's social layer over the social-network client: the session, the player's id
// and name, the friends and their pictures, the request dialogs and the wall posts. Without a
// client, or with no open session, the player plays as a guest on account platform 1.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "social/SocialManager.h"

namespace platform {
class SocialClient;
class Stage;
}  // namespace platform

namespace pelloria {

class FBSocialManager : public SocialManager {
 public:
  // Asked when a session is opened.
  static inline const std::vector<std::string> READ_PERMISSIONS = {"user_friends"};
  // Asked right after a session has opened.
  static inline const std::vector<std::string> POST_PERMISSIONS = {"publish_actions"};
  // The stories' namespace.
  static constexpr const char* fbNameSpace = "pelloria";
  // A "/me" request unanswered this long counts as failed (as long as the server link waits).
  static constexpr double ME_EXPIRY_SECONDS = 30;

  // Account platform 1 until a session opens; the stage is kept. Fills the level popups' slots.
  explicit FBSocialManager(std::shared_ptr<platform::Stage> stage);
  ~FBSocialManager() override;

  // Ends with "EVENT_SOCIAL_INITED" on every road: at once without a client or an open
  // session, else after the "/me" reply (or its expiry).
  void init() override;
  // "/me": the player's id and first name, then the own picture and the friends.
  void getUser(User* user) override;
  // Opens a session (or takes the open one); the same events as init follow.
  void connect() override;
  // Closes the session and forgets its token, then forgets the account.
  void logout() override;
  void showRequestBox(Friend& friendRecord, const std::string& message, const std::string& requestKey,
                      std::shared_ptr<MailMessage> mailMessage = nullptr) override;
  void showMultiRequestBox(std::shared_ptr<MailMessage> mailMessage,
                           std::optional<std::vector<std::string>> exceptFriendIds = std::nullopt) override;
  void postOnWallAchievement(const std::string& message, Achievement* achievement = nullptr) override;
  void postOnWallLevel(LevelProgress& levelProgress, std::function<void()> callback) override;
  void postOnWallBeatedFriendsLevel(LevelProgress& levelProgress) override;
  void postOnWallExperiment(ExperimentProgress& experiment) override;
  void postOnWallGiftSent(const MailMessage& gift) override;
  // Hands the package to the store purchase, when a payment manager exists.
  void showPaymentDialog(ShopPackage& shopPackage) override;

  // Starts loading a friend's (or the player's) picture; its report moves the friends' chain on.
  void getPhotoURL(Friend& friendRecord);
  // Asks for the friend list; with friends, their pictures, progress and mail follow.
  void getFriends();
  // The next friend's picture in list order, while there is one.
  void loadNextUserPhoto();
  // The several-friends dialog's answer: one request to each chosen friend, sent together.
  void friendsSelected(const nlohmann::json& response);

  // The picture address of an id: the endpoint, the id as one path segment, the square size.
  // None when the endpoint is refused.
  std::optional<std::string> pictureAddress(const nlohmann::json& id) const;

  // The network's application id (a setting), sent in every story.
  std::string appId;
  // The base address of the story pages and pictures (a setting).
  std::string currentURL;
  // The friend whose picture is loading, by index in the friend list; -1 before the first.
  int loadingUserId = -1;
  // The message of the last several-friends dialog, given to every friend chosen there.
  std::shared_ptr<MailMessage> requestMessage;

 protected:
  // Account platform 2, connected; then "/me".
  void onConnected();
  // Not connected; guest again on build platform 1; "EVENT_SOCIAL_CONNECTION_FAILED", then ready.
  void onConnectionFailed();

 private:
  platform::SocialClient& client() const;
  void onUserReply(uint64_t request, const nlohmann::json& reply);
  void onMeExpired(uint64_t request);
  void onPhotoReport(Friend& friendRecord);
  // A story on the player's wall: the action and object words, the picture, the title and text.
  void postStory(const std::string& action, const std::string& object, const std::string& picture,
                 const std::string& title, const std::string& text);
  // The graph request of every story and object; the reply goes to `answer` when given.
  void graphRequest(const std::string& path, const nlohmann::json& parameters, const std::string& method,
                    std::function<void(const nlohmann::json&)> answer);

  std::shared_ptr<platform::Stage> stage_;
  std::string pictureEndpoint_;  // empty when refused
  bool pictureEndpointRefusalTraced_ = false;
  // The "/me" request waiting for its reply (0: none); a reply to another is dropped.
  uint64_t meRequest_ = 0;
  uint64_t lastRequest_ = 0;
};

}  // namespace pelloria
