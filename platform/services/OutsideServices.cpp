// The outside services' clients.
#include "platform/services/OutsideServices.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "platform/services/AnalyticsStandIn.h"
#include "platform/services/BillingStandIn.h"
#include "platform/services/FirstAdNetworkStandIn.h"
#include "platform/services/SecondAdNetworkStandIn.h"
#include "platform/services/SocialStandIn.h"

namespace platform {
namespace {

struct Installed {
  std::shared_ptr<ServiceJournal> journal;
  std::shared_ptr<AnalyticsClient> analytics;
  std::shared_ptr<FirstAdNetworkClient> first;
  std::shared_ptr<SecondAdNetworkClient> second;
  std::shared_ptr<SocialClient> social;
  std::shared_ptr<BillingClient> billing;
  nlohmann::json settings;
};

Installed gInstalled;

// A journal made here has no folder, so it records in memory only. The returned reference is to
// the slot itself: copy the pointer to keep the journal past a reset.
const std::shared_ptr<ServiceJournal>& journalOrNew() {
  if (!gInstalled.journal) gInstalled.journal = std::make_shared<ServiceJournal>();
  return gInstalled.journal;
}

template <class Client, class Default>
Client& clientOrDefault(std::shared_ptr<Client>& slot) {
  if (!slot) slot = std::make_shared<Default>(typename Default::Script{}, journalOrNew());
  return *slot;
}

}  // namespace

std::optional<nlohmann::json> OutsideServices::readFixture(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = fmt::format("cannot read the services fixture {}", file.string());
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // With exceptions turned off, a syntax error or an empty file gives a discarded value instead of
  // a throw. Valid JSON of another type, such as [1], fails the object test.
  nlohmann::json fixture = nlohmann::json::parse(text.str(), nullptr, false);
  if (fixture.is_discarded() || !fixture.is_object()) {
    error = fmt::format("the services fixture {} is no JSON object", file.string());
    return std::nullopt;
  }
  return fixture;
}

std::string OutsideServices::install(const nlohmann::json& fixture, const std::filesystem::path& journalFolder) {
  std::string error;
  FixtureSection root(fixture, "", error);
  root.only({"analytics", "adverts", "social", "billing", "settings"});
  FixtureSection adverts = root.object("adverts");
  adverts.only({"first", "second"});
  const auto analytics = AnalyticsStandIn::Script::read(root.object("analytics"));
  const auto first = FirstAdNetworkStandIn::Script::read(adverts.object("first"));
  const auto second = SecondAdNetworkStandIn::Script::read(adverts.object("second"));
  const auto social = SocialStandIn::Script::read(root.object("social"));
  const auto billing = BillingStandIn::Script::read(root.object("billing"));
  FixtureSection settings = root.object("settings");
  // All the scripts are read by now and nothing has been replaced, so a faulty fixture leaves the
  // earlier clients, journal and settings in place.
  if (!error.empty()) return error;

  // Also clears the settings of an earlier install, so a fixture without "settings" leaves them
  // null.
  reset();
  gInstalled.journal = std::make_shared<ServiceJournal>(journalFolder);
  gInstalled.analytics = std::make_shared<AnalyticsStandIn>(analytics, gInstalled.journal);
  gInstalled.first = std::make_shared<FirstAdNetworkStandIn>(first, gInstalled.journal);
  gInstalled.second = std::make_shared<SecondAdNetworkStandIn>(second, gInstalled.journal);
  gInstalled.social = std::make_shared<SocialStandIn>(social, gInstalled.journal);
  gInstalled.billing = std::make_shared<BillingStandIn>(billing, gInstalled.journal);
  if (root.has("settings")) gInstalled.settings = settings.json();
  return {};
}

void OutsideServices::reset() { gInstalled = Installed{}; }

AnalyticsClient& OutsideServices::analytics() {
  return clientOrDefault<AnalyticsClient, AnalyticsStandIn>(gInstalled.analytics);
}
FirstAdNetworkClient& OutsideServices::firstAdNetwork() {
  return clientOrDefault<FirstAdNetworkClient, FirstAdNetworkStandIn>(gInstalled.first);
}
SecondAdNetworkClient& OutsideServices::secondAdNetwork() {
  return clientOrDefault<SecondAdNetworkClient, SecondAdNetworkStandIn>(gInstalled.second);
}
SocialClient& OutsideServices::social() { return clientOrDefault<SocialClient, SocialStandIn>(gInstalled.social); }
BillingClient& OutsideServices::billing() { return clientOrDefault<BillingClient, BillingStandIn>(gInstalled.billing); }

void OutsideServices::setAnalytics(std::shared_ptr<AnalyticsClient> client) {
  gInstalled.analytics = std::move(client);
}
void OutsideServices::setFirstAdNetwork(std::shared_ptr<FirstAdNetworkClient> client) {
  gInstalled.first = std::move(client);
}
void OutsideServices::setSecondAdNetwork(std::shared_ptr<SecondAdNetworkClient> client) {
  gInstalled.second = std::move(client);
}
void OutsideServices::setSocial(std::shared_ptr<SocialClient> client) { gInstalled.social = std::move(client); }
void OutsideServices::setBilling(std::shared_ptr<BillingClient> client) { gInstalled.billing = std::move(client); }

ServiceJournal& OutsideServices::journal() { return *journalOrNew(); }

std::shared_ptr<ServiceJournal> OutsideServices::sharedJournal() { return journalOrNew(); }

// Refers to the stored value itself, so its content changes with the next install or reset.
const nlohmann::json& OutsideServices::settingsSection() { return gInstalled.settings; }

// The journal is looked up on each call, not captured, so an opener made before an install or a
// reset writes to the journal in place when it runs. It logs the last argument: {"open", "page"}
// gives ["page"], and an empty list gives [""].
NativeApplication::Launcher OutsideServices::recordingPageOpener() {
  return [](const std::vector<std::string>& argv) {
    journal().call("pages", "open", nlohmann::ordered_json::array({argv.empty() ? std::string() : argv.back()}));
    return true;
  };
}

}  // namespace platform
