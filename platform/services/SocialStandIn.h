// The social network's stand-in: logged out by default; a fixture gives it a local account
// with friends, a session that opens, and scripted replies to the graph and the dialogs.
#pragma once

#include <optional>
#include <vector>

#include "platform/services/FixtureSection.h"
#include "platform/services/SocialClient.h"
#include "platform/services/StandIn.h"

namespace platform {

class SocialStandIn : public SocialClient, public StandIn {
 public:
  // The fixture's "social" section.
  struct Script {
    struct Person {
      std::string id;  // decimal digits
      std::string firstName;
    };
    bool supported = true;
    std::optional<Person> account;
    bool sessionOpen = false;
    std::string openSession = "error";  // "success", "cancel" or "error"
    std::string me = "account";         // "account", "error" or "silent"
    std::vector<Person> friends;
    // The several-friends request dialog: "all", "cancel", or these ids ({"choose": [...]}).
    std::string requestDialog = "all";
    std::vector<std::string> choose;
    std::string trophyObject = "id";  // "id" or "error"
    int64_t delayMs = 0;
    static Script read(FixtureSection section);
  };

  // Every default, journaled in memory.
  SocialStandIn();
  explicit SocialStandIn(Script script, std::shared_ptr<ServiceJournal> journal = nullptr);

  bool isSupported() const override { return script_.supported; }
  void init(const std::string& appId) override;
  bool isSessionOpen() const override { return sessionOpen_; }
  void openSessionWithReadPermissions(const std::vector<std::string>& permissions, SessionAnswer answer) override;
  void requestPublishPermissions(const std::vector<std::string>& permissions, SessionAnswer answer) override;
  void closeSessionAndClearToken() override;
  void graphRequest(const std::string& path, const nlohmann::json& parameters, const std::string& method,
                    ReplyAnswer answer) override;
  void dialog(const std::string& name, const nlohmann::json& parameters, ReplyAnswer answer = nullptr) override;

 private:
  // The reply to a graph request; none for one that is never answered.
  std::optional<nlohmann::json> reply(const std::string& path, const std::string& method);
  // The answer of a dialog; none when it answers nothing.
  std::optional<nlohmann::json> dialogAnswer(const std::string& name, const nlohmann::json& parameters) const;
  void answerSession(const std::string& call, SessionResult result, SessionAnswer answer);
  void status(const std::string& text);

  Script script_;
  bool sessionOpen_ = false;
  int nextObjectId_ = 1;
};

}  // namespace platform
