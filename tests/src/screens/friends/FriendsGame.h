// The real game, headless, signed in through the social stand-in as 1001 with the friend 1002
// against the seeded loopback server of road_highscores and road_ask_for_help; the game
// class is the binary's or a test subclass.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "Pelloria.h"
#include "data/user/Friend.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "platform/display/Clip.h"
#include "platform/services/OutsideServices.h"
#include "platform/services/ServiceJournal.h"
#include "screens/ScreenManager.h"
#include "src/fb/ConnectPopupsFixture.h"
#include "support/GameFixture.h"
#include "support/LoopbackGameServer.h"

namespace pelloria::test {

template <class App = Pelloria>
class FriendsGame : public ::testing::Test {
 protected:
  static std::string scriptFile(const std::string& name) {
    std::ifstream in(std::string(PELLORIA_SOURCE_DIR) + "/tests/scripts/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  void SetUp() override {
    ASSERT_EQ(server.loadFixture(nlohmann::json::parse(scriptFile("highscores_server.json")), PELLORIA_SOURCE_DIR), "");
    GameFixture::Options options;
    options.serverURL = server.baseUrl();
    std::string services = scriptFile("highscores_road.json");
    services.replace(services.find("@SERVER@"), 8, server.baseUrl());
    options.services = nlohmann::json::parse(services);
    game = std::make_unique<GameFixture>(options);
    game->template start<App>();
    // Build platform 1 waits on the start screen for Play; the others go on once synchronised.
    if (offersPlay) {
      ASSERT_TRUE(game->runToPlay());
    }
    ASSERT_TRUE(waitFor([] { return ProfileManager::currentUser && user().friends().size() == 1 && user().synced(); }));
    beta = user().friends()[0];
  }

  static User& user() { return *ProfileManager::currentUser; }
  ScreenManager& screens() { return *game->screens(); }
  bool waitFor(const std::function<bool()>& condition) { return stepInRealTimeUntil(*game, condition); }
  std::shared_ptr<Friend> addFriend(const char* id, const char* name) {
    auto f = std::make_shared<Friend>(id);
    f->setFirstName(name);
    user().addFriend(f);
    return f;
  }
  // The social journal's lines that hold the text.
  static int socialLinesWith(const std::string& text) {
    int n = 0;
    for (const auto& line : platform::OutsideServices::journal().lines("social"))
      n += line.find(text) != std::string::npos;
    return n;
  }
  // The class of the one picture in the holder, "" when it is empty, "?" for more.
  static std::string pictureIn(const std::shared_ptr<platform::DisplayObject>& holder) {
    auto container = std::dynamic_pointer_cast<platform::Container>(holder);
    if (!container || container->numChildren() == 0) return "";
    if (container->numChildren() > 1) return "?";
    auto clip = std::dynamic_pointer_cast<platform::Clip>(container->getChildAt(0));
    return clip ? clip->className() : "?";
  }

  bool offersPlay = true;
  LoopbackGameServer server;
  std::unique_ptr<GameFixture> game;
  std::shared_ptr<Friend> beta;
};

}  // namespace pelloria::test
