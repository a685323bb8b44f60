// The analytics service's stand-in: switches accepted, sessions and events journaled, nothing
// sent anywhere. The key is never journaled.
#pragma once

#include "platform/services/AnalyticsClient.h"
#include "platform/services/FixtureSection.h"
#include "platform/services/StandIn.h"

namespace platform {

class AnalyticsStandIn : public AnalyticsClient, public StandIn {
 public:
  // The fixture's "analytics" section: {"supported": bool}.
  struct Script {
    bool supported = true;
    static Script read(FixtureSection section);
  };

  // Every default, journaled in memory.
  AnalyticsStandIn();
  explicit AnalyticsStandIn(Script script, std::shared_ptr<ServiceJournal> journal = nullptr);

  bool isSupported() const override { return script_.supported; }
  void setEventLoggingEnabled(bool enabled) override;
  void setSecureTransportEnabled(bool enabled) override;
  void startSession(const std::string& key) override;
  void endSession() override;
  void logEvent(const std::string& name, const std::optional<Properties>& properties = std::nullopt) override;

  bool sessionStarted() const { return session_; }

 private:
  Script script_;
  bool session_ = false;
};

}  // namespace platform
