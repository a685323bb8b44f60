// Test support for the server link: the player's record of the data tests, the real network
// and change-log managers, an HTTP client polled by hand and the loopback game server; the
// game's clock is manual, so the 30-second expiry runs only when a test moves it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../data/RecordFixture.h"
#include "system/PlatformHooks.h"
#include "system/SystemProperties.h"
#include "network/NetworkManager.h"
#include "network/commands/GenericCommand.h"
#include "network/connectors/HttpConnector.h"
#include "network/logs/ServerLogsManager.h"
#include "platform/anim/Tweener.h"
#include "platform/core/Trace.h"
#include "platform/net/HttpClient.h"
#include "support/LoopbackGameServer.h"
#include "tarnquill/utils/DateUtils.h"

namespace pelloria::testing {

class NetworkFixture : public RecordFixture {
 protected:
  using Fault = pelloria::test::LoopbackGameServer::Fault;

  void SetUp() override {
    RecordFixture::SetUp();
    platform::Tweener::reset();
    SystemProperties::reset();
    SystemProperties::init();
    SystemProperties::platformId = 1;
    // The account platform's name comes from the social layer, as the game's does.
    PlatformHooks::socialPlatformId = [this] { return social.platform; };
    platform::Trace::startCapture();
    http = std::make_unique<platform::HttpClient>();
    if (startNetworkInSetUp) startNetwork(server.servicesUrl());
  }
  void TearDown() override {
    network.reset();
    ServerLogsManager::reset();
    http.reset();
    platform::Tweener::reset();
    platform::Trace::stopCapture();
    SystemProperties::reset();
    PlatformHooks::reset();
    GenericCommand::showMessageScreen = nullptr;
    RecordFixture::TearDown();
  }

  void startNetwork(std::optional<std::string> url) {
    network.reset();
    network = std::make_unique<NetworkManager>(std::move(url));
  }

  // Polls the HTTP client and runs the delayed calls, without moving the game's clock, until
  // the condition holds (false after 5 s of real time).
  bool pumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      http->poll();
      platform::Tweener::update();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // Polls for a while of real time (to see that nothing more happens).
  void pumpFor(int milliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < deadline) {
      http->poll();
      platform::Tweener::update();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Until the server has heard this many requests.
  bool pumpUntilHeard(size_t count) {
    return pumpUntil([&] { return server.requests().size() >= count; });
  }
  // Until every queued command is finished.
  bool pumpIdle() {
    return pumpUntil([this] { return !network->connector() || network->connector()->commandsQueue().empty(); });
  }
  // Moves the game's clock frame by frame, polling and running delayed calls at each frame.
  void advanceSeconds(double seconds) {
    const int frames = static_cast<int>(seconds * platform::Clock::kFrameRate + 0.5);
    for (int i = 0; i < frames; ++i) {
      platform::Clock::advanceFrame();
      http->poll();
      platform::Tweener::update();
    }
  }

  // The requests the server heard of one service, parsed.
  std::vector<nlohmann::json> bodiesOf(const std::string& service) const {
    std::vector<nlohmann::json> out;
    for (const auto& r : server.requests()) {
      if (r.service == service) out.push_back(r.body);
    }
    return out;
  }
  int countOf(const std::string& service) const { return static_cast<int>(bodiesOf(service).size()); }

  // What a fault must leave alone: the record and the change logs.
  struct Snapshot {
    nlohmann::ordered_json profile;
    nlohmann::ordered_json logs;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot snapshot() { return {user().encodeProfile(), ServerLogsManager::instance().encodedLogs()}; }

  // A few events in the logs, appended straight to them (no change of the record).
  void someLogEvents() {
    ServerLogsManager::instance().cheeseLog().cheeseEarned(4);
    ServerLogsManager::instance().livesLog().lifeLost();
  }
  size_t logEventCount() {
    size_t n = 0;
    for (const auto& log : ServerLogsManager::instance().encodedLogs()) n += log["events"].size();
    return n;
  }

  static std::string wire(int64_t epochMillis) { return tarnquill::to8601(epochMillis); }

  pelloria::test::LoopbackGameServer server;
  std::unique_ptr<platform::HttpClient> http;
  std::unique_ptr<NetworkManager> network;
  bool startNetworkInSetUp = true;
};

}  // namespace pelloria::testing
