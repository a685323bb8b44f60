// The second advert network's stand-in: a show reports "found" and then "closed" in later
// frames, or "not found", as scripted; a found advert may stay open until the test closes it.
#pragma once

#include <vector>

#include "platform/services/FixtureSection.h"
#include "platform/services/SecondAdNetworkClient.h"
#include "platform/services/AdvertStandIn.h"

namespace platform {

class SecondAdNetworkStandIn : public SecondAdNetworkClient, public AdvertStandIn {
 public:
  // The fixture's "adverts"."second" section.
  struct Script {
    struct Show {
      bool found = true;         // "result": "found" or "notFound"
      int64_t closeAfterMs = 0;  // after "found"
      bool hold = false;
    };
    bool supported = true;
    // Used in turn; the last repeats.
    std::vector<Show> shows{Show{}};
    static Script read(FixtureSection section);
  };

  // Every default, journaled in memory.
  SecondAdNetworkStandIn();
  explicit SecondAdNetworkStandIn(Script script, std::shared_ptr<ServiceJournal> journal = nullptr);

  bool isSupported() const override { return script_.supported; }
  void start() override;
  void showAd() override;

  // A test holds and closes adverts through AdvertStandIn's calls.

 private:
  void reportClosed() override;

  Script script_;
  std::size_t nextShow_ = 0;
  bool looking_ = false;  // a show is asked, found or not found is on its way
};

}  // namespace platform
