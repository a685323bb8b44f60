// The second advert network's stand-in.
#include "platform/services/SecondAdNetworkStandIn.h"

#include <algorithm>

#include "platform/core/Trace.h"

namespace platform {

SecondAdNetworkStandIn::Script SecondAdNetworkStandIn::Script::read(FixtureSection section) {
  Script script;
  section.only({"supported", "shows"});
  section.flag("supported", script.supported);
  if (section.has("shows")) {
    script.shows.clear();
    for (FixtureSection entry : section.list("shows")) {
      entry.only({"result", "closeAfterMs", "hold"});
      Show show;
      std::string result = "found";
      entry.choice("result", result, {"found", "notFound"});
      show.found = result == "found";
      entry.number("closeAfterMs", show.closeAfterMs);
      entry.flag("hold", show.hold);
      script.shows.push_back(show);
    }
    if (script.shows.empty()) section.fail("shows", "must not be empty");
  }
  return script;
}

SecondAdNetworkStandIn::SecondAdNetworkStandIn() : SecondAdNetworkStandIn(Script{}) {}

SecondAdNetworkStandIn::SecondAdNetworkStandIn(Script script, std::shared_ptr<ServiceJournal> journal)
    : StandIn("adverts", std::move(journal)), script_(std::move(script)) {}

void SecondAdNetworkStandIn::start() { journalCall("second.start"); }

void SecondAdNetworkStandIn::showAd() {
  journalCall("second.show");
  if (!script_.supported) return;
  if (showing_) {
    trace("adverts: the second network is showing an advert already");
    return;
  }
  const Script::Show show = script_.shows[std::min(nextShow_++, script_.shows.size() - 1)];
  showing_ = show.found;
  later(0, "show", [this, show] {
    if (!show.found) {
      journalReport("second.notFound");
      listener_.notFound();
      return;
    }
    journalReport("second.found");
    const bool hold = show.hold || holdAll_;
    held_ = hold;
    listener_.found();
    if (!hold) later(show.closeAfterMs, "close", [this] { close(); });
  });
}

bool SecondAdNetworkStandIn::closeHeld() {
  if (!held_) return false;
  held_ = false;
  later(0, "close", [this] { close(); });
  return true;
}

void SecondAdNetworkStandIn::close() {
  showing_ = false;
  held_ = false;
  journalReport("second.closed");
  listener_.closed();
}

}  // namespace platform
