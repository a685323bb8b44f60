// The analytics service's stand-in.
#include "platform/services/AnalyticsStandIn.h"

namespace platform {

// Answers analytics calls by writing them to the journal; the session flag is the only state that
// changes after construction. read() refuses unknown keys and keeps the default for an absent one,
// and the resulting script decides whether a session can open.
AnalyticsStandIn::Script AnalyticsStandIn::Script::read(FixtureSection section) {
  Script script;
  section.only({"supported"});
  section.flag("supported", script.supported);
  return script;
}

AnalyticsStandIn::AnalyticsStandIn() : AnalyticsStandIn(Script{}) {}

AnalyticsStandIn::AnalyticsStandIn(Script script, std::shared_ptr<ServiceJournal> journal)
    : StandIn("analytics", std::move(journal)), script_(script) {}

void AnalyticsStandIn::setEventLoggingEnabled(bool enabled) {
  journalCall("eventLogging", nlohmann::ordered_json::array({enabled}));
}

void AnalyticsStandIn::setSecureTransportEnabled(bool enabled) {
  journalCall("secureTransport", nlohmann::ordered_json::array({enabled}));
}

void AnalyticsStandIn::startSession(const std::string&) {
  journalCall("startSession");
  // An unsupported service still journals the call but opens no session. logEvent does not look at
  // this flag.
  session_ = script_.supported;
}

void AnalyticsStandIn::endSession() {
  journalCall("endSession");
  session_ = false;
}

void AnalyticsStandIn::logEvent(const std::string& name, const std::optional<Properties>& properties) {
  nlohmann::ordered_json args = nlohmann::ordered_json::array({name});
  // Without properties the journal gets the name alone, not a null in second place.
  if (properties) args.push_back(*properties);
  journalCall("logEvent", std::move(args));
}

}  // namespace platform
