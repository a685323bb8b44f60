// The first advert network's stand-in: loads answer after a scripted delay, a show draws
// nothing and closes in a later frame, or stays open until the test closes it.
#pragma once

#include <vector>

#include "platform/services/FirstAdNetworkClient.h"
#include "platform/services/FixtureSection.h"
#include "platform/services/AdvertStandIn.h"

namespace platform {

class FirstAdNetworkStandIn : public FirstAdNetworkClient, public AdvertStandIn {
 public:
  // The fixture's "adverts"."first" section.
  struct Script {
    struct Load {
      bool loaded = true;  // "result": "loaded" or "failed"
      std::string text;    // the failure's text
      int64_t afterMs = 0;
    };
    struct Show {
      int64_t closeAfterMs = 0;
      bool hold = false;  // stays open until closeHeld()
    };
    bool supported = true;
    // Used in turn; the last repeats.
    std::vector<Load> loads{Load{}};
    std::vector<Show> shows{Show{}};
    static Script read(FixtureSection section);
  };

  // Every default, journaled in memory.
  FirstAdNetworkStandIn();
  explicit FirstAdNetworkStandIn(Script script, std::shared_ptr<ServiceJournal> journal = nullptr);

  bool isSupported() const override { return script_.supported; }
  void setLoggingEnabled(bool enabled) override;
  void setLiveMode(bool live) override;
  void setUnitId(const std::string& unitId) override;
  void loadInterstitial() override;
  bool isInterstitialLoaded() const override { return loaded_; }
  void showInterstitial() override;
  void dropInterstitial() override;

  // A test holds and closes adverts through AdvertStandIn's calls.

 private:
  void reportClosed() override;

  Script script_;
  std::size_t nextLoad_ = 0;
  std::size_t nextShow_ = 0;
  bool loading_ = false;
  bool loaded_ = false;
};

}  // namespace platform
