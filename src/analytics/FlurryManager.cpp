// The phone build's analytics.
#include "analytics/FlurryManager.h"

#include "platform/services/OutsideServices.h"
#include "system/ServicesSettings.h"

namespace pelloria {

// Hands sessions and events to the platform's analytics client, which each operation fetches anew
// and asks whether it is supported; when it is not, the operation does nothing.
platform::AnalyticsClient& FlurryManager::client() { return platform::OutsideServices::analytics(); }

FlurryManager::FlurryManager() : apiKey_(ServicesSettings::get().analyticsKey) {
  if (client().isSupported()) {
    client().setEventLoggingEnabled(true);
    client().setSecureTransportEnabled(true);
  }
  // Comes after the two switches, so the session opens with them set. Called from a constructor,
  // it runs this class's own version.
  startSession();
}

void FlurryManager::startSession() {
  if (client().isSupported()) client().startSession(apiKey_);
}

void FlurryManager::stopSession() {
  if (client().isSupported()) client().endSession();
}

void FlurryManager::logEvent(const std::string& eventName, const nlohmann::ordered_json& properties) {
  if (!client().isSupported()) return;
  if (properties.is_null()) {
    client().logEvent(eventName);
  } else {
    client().logEvent(eventName, properties);
  }
}

}  // namespace pelloria
