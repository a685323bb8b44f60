// The real game with a social section and the game server on loopback, at its start screen,
// for the connect prompt and the connecting popup.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "fb/ConnectFBPopup.h"
#include "fb/ConnectingFBPopup.h"
#include "platform/display/Clip.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "screens/ScreenManager.h"
#include "social/SocialManager.h"
#include "support/GameFixture.h"
#include "support/LoopbackGameServer.h"

namespace pelloria::test {

inline const nlohmann::json kConnectAccount = {{"id", "1001"}, {"firstName", "Alpha"}};

// Steps a frame at a time, letting real time pass for the loopback servers, until the condition
// holds; false after five seconds.
inline bool stepInRealTimeUntil(GameFixture& game, const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    game.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class ConnectGame {
 public:
  ConnectGame(const ConnectGame&) = delete;
  ConnectGame& operator=(const ConnectGame&) = delete;
  // A social section (null: none); the game runs to Play.
  explicit ConnectGame(nlohmann::json social) {
    GameFixture::Options options;
    options.serverURL = server.baseUrl();
    options.services = nlohmann::json::object();
    if (!social.is_null()) options.services["social"] = std::move(social);
    game = std::make_unique<GameFixture>(options);
    game->start();
    // Play is offered once the start-up's synchronisation has ended.
    ready = game->runToPlay();
  }

  ConnectingFBPopup& connecting() const { return *game->screens()->connectingPopup; }
  ConnectFBPopup& prompt() const { return *game->screens()->connectPopup; }
  SocialManager& social() const { return *SocialManager::instance; }
  User& user() const { return *ProfileManager::currentUser; }

  // The object is on the stage and it and all its parents are visible.
  static bool shows(const std::shared_ptr<platform::DisplayObject>& object) {
    if (!object || !object->stage()) return false;
    for (const platform::DisplayObject* o = object.get(); o; o = o->parent()) {
      if (!o->visible()) return false;
    }
    return true;
  }
  static bool onStage(const AbstractPopupScreen& popup) { return popup.popupView()->stage() != nullptr; }

  bool waitFor(const std::function<bool()>& condition) { return stepInRealTimeUntil(*game, condition); }
  int heard(const std::string& service) const {
    int n = 0;
    for (const auto& s : server.servicesHeard()) n += s == service;
    return n;
  }

  LoopbackGameServer server;
  std::unique_ptr<GameFixture> game;
  bool ready = false;
};

}  // namespace pelloria::test
