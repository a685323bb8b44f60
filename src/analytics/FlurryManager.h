// The phone build's analytics: the base's events and sessions handed to the analytics service.
#pragma once

#include <string>

#include "analytics/AnalyticsManager.h"

namespace platform {
class AnalyticsClient;
}

namespace pelloria {

class FlurryManager : public AnalyticsManager {
 public:
  // Switches event logging and secure transport on when the service is supported, then starts
  // the first session.
  FlurryManager();

  void startSession() override;
  void stopSession() override;
  void logEvent(const std::string& eventName, const nlohmann::ordered_json& properties = nullptr) override;

 private:
  // The client in force (a test may have installed its own).
  static platform::AnalyticsClient& client();

  // The service's key for this game (a setting, never traced).
  std::string apiKey_;
};

}  // namespace pelloria
