// The analytics base with its events kept in memory, for tests of the code that reports them.
#pragma once

#include <string>
#include <vector>

#include "analytics/AnalyticsManager.h"

namespace pelloria::test {

// Each event as "name|properties" ("name" alone without properties).
class RecordingAnalytics : public AnalyticsManager {
 public:
  void logEvent(const std::string& eventName, const nlohmann::ordered_json& properties) override {
    events.push_back(properties.is_null() ? eventName : eventName + "|" + properties.dump());
  }
  std::vector<std::string> events;
};

}  // namespace pelloria::test
