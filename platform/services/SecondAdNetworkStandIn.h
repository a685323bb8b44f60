// The second advert network's stand-in: a show reports "found" and then "closed" in later
// frames, or "not found", as scripted; a found advert may stay open until the test closes it.
#pragma once

#include <vector>

#include "platform/services/FixtureSection.h"
#include "platform/services/SecondAdNetworkClient.h"
#include "platform/services/StandIn.h"

namespace platform {

class SecondAdNetworkStandIn : public SecondAdNetworkClient, public StandIn {
 public:
  // The fixture's "adverts"."second" section.
  struct Script {
    struct Show {
      bool found = true;  // "result": "found" or "notFound"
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

  // Tests: while held, every found advert stays open until closeHeld().
  void holdShows(bool hold) { holdAll_ = hold; }
  bool isShowing() const { return showing_; }
  // Closes a held advert in the next frame; false when none is held.
  bool closeHeld();

 private:
  void close();

  Script script_;
  std::size_t nextShow_ = 0;
  bool showing_ = false;
  bool held_ = false;
  bool holdAll_ = false;
};

}  // namespace platform
