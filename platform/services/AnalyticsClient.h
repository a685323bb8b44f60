// The analytics service's client: sessions and named events with properties.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

class AnalyticsClient {
 public:
  // An event's properties: names to values, in the order given.
  using Properties = nlohmann::ordered_json;

  virtual ~AnalyticsClient() = default;

  // Whether the service exists on this device.
  virtual bool isSupported() const = 0;
  virtual void setEventLoggingEnabled(bool enabled) = 0;
  virtual void setSecureTransportEnabled(bool enabled) = 0;
  // The key is the service's secret for this game.
  virtual void startSession(const std::string& key) = 0;
  virtual void endSession() = 0;
  // An event by name, with an object of properties or none.
  virtual void logEvent(const std::string& name, const std::optional<Properties>& properties = std::nullopt) = 0;
};

}  // namespace platform
