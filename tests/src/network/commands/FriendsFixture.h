// Test support for the friends', mail, high-score and daily-gift commands: a connected player
// "1001" with the friends "1002" and "1003", replies given per service, and the screens the
// replies refresh, counted.
#pragma once

#include <map>
#include <string>

#include "../NetworkFixture.h"
#include "data/messages/MessagesManager.h"
#include "data/messages/MessageTypes.h"
#include "data/messages/RequestMessage.h"
#include "data/user/Friend.h"

namespace pelloria::testing {

// Each refresh by name ("friends", "scores", "mail", "mailbox", "map"), counted.
class CountingScreens : public NetworkManager::Screens {
 public:
  void updateFriendsView() override { ++calls["friends"]; }
  void updateScores() override { ++calls["scores"]; }
  void updateMailCounter() override { ++calls["mail"]; }
  void updateMailbox() override { ++calls["mailbox"]; }
  void updateMapView() override { ++calls["map"]; }
  std::map<std::string, int> calls;
};

class FriendsFixture : public NetworkFixture {
 protected:
  using Messages = NetworkManager::Messages;

  void SetUp() override {
    NetworkFixture::SetUp();
    network->setScreens(&screens);
    social.platform = 2;
    social.connected = true;
    user().setId("1001");
    f2 = std::make_shared<Friend>("1002");
    f3 = std::make_shared<Friend>("1003");
    user().addFriend(f2);
    user().addFriend(f3);
    user().setFullSyncDone(true);
  }

  // The service's next reply carries this result.
  void answerNext(const std::string& service, const nlohmann::json& object) {
    server.failNext(service, Fault::reply(nlohmann::json{{"status", {{"success", true}, {"object", object}}}}.dump()));
  }
  MessagesManager& mail() { return MessagesManager::instance(); }
  std::shared_ptr<MailMessage> message(int type, int item, const std::shared_ptr<Friend>& to, int id = -1) {
    if (type == MessageTypes::REQUEST) return std::make_shared<RequestMessage>(item, to, id);
    return std::make_shared<MailMessage>(type, item, to, id);
  }
  // The mail list as "type item friend id" lines.
  std::vector<std::string> mailLines() {
    std::vector<std::string> out;
    for (const auto& m : mail().messages()) {
      out.push_back(fmt::format("{} {} {} {}", m->messageType(), m->itemId(),
                                Friend::idText(m->getFriend()->id()).value_or("?"), m->id()));
    }
    return out;
  }
  // Whether a trace line since the last startCapture holds the text.
  static bool traced(const std::string& text) { return platform::Trace::capturedContains(text); }

  CountingScreens screens;
  std::shared_ptr<Friend> f2;
  std::shared_ptr<Friend> f3;
};

}  // namespace pelloria::testing
