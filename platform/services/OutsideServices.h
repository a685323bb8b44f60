// The outside services' clients, one of each kind: the stand-ins, unless a test installs its
// own. The game's managers reach the clients only through here.
//
// A services fixture is a JSON object with the optional sections "analytics", "adverts"
// ({"first": ..., "second": ...}), "social", "billing" (each scripting its stand-in) and
// "settings" (the game's setting overrides, checked by the game).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/lifecycle/NativeApplication.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/BillingClient.h"
#include "platform/services/FirstAdNetworkClient.h"
#include "platform/services/SecondAdNetworkClient.h"
#include "platform/services/ServiceJournal.h"
#include "platform/services/SocialClient.h"

namespace platform {

class OutsideServices {
 public:
  // Reads a fixture file; none, with `error` naming the file and the fault, when it cannot be
  // read or is no JSON object.
  static std::optional<nlohmann::json> readFixture(const std::filesystem::path& file, std::string& error);
  // Builds the stand-ins from the fixture (null: every default) with a journal that writes
  // into `journalFolder` (empty: the memory recorder only). Gives the fault of an unknown
  // section or key or a wrong value, installing nothing then; empty when installed.
  static std::string install(const nlohmann::json& fixture, const std::filesystem::path& journalFolder = {});
  // Drops every client, the journal and the fixture (tests start over).
  static void reset();

  // The clients; the default stand-ins when nothing was installed.
  static AnalyticsClient& analytics();
  static FirstAdNetworkClient& firstAdNetwork();
  static SecondAdNetworkClient& secondAdNetwork();
  static SocialClient& social();
  static BillingClient& billing();

  // Tests: a client of their own (after the game has started, before the managers that use it
  // are made; none goes back to the stand-in).
  static void setAnalytics(std::shared_ptr<AnalyticsClient> client);
  static void setFirstAdNetwork(std::shared_ptr<FirstAdNetworkClient> client);
  static void setSecondAdNetwork(std::shared_ptr<SecondAdNetworkClient> client);
  static void setSocial(std::shared_ptr<SocialClient> client);
  static void setBilling(std::shared_ptr<BillingClient> client);

  static ServiceJournal& journal();
  static std::shared_ptr<ServiceJournal> sharedJournal();
  // The installed fixture's "settings" section (null when there is none).
  static const nlohmann::json& settingsSection();

  // A page opener that starts nothing and journals {"service": "pages", "call": "open",
  // "args": [url]} (headless runs and game tests).
  static NativeApplication::Launcher recordingPageOpener();
};

}  // namespace platform
