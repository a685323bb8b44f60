// The second advert network's stand-in.
#include "platform/services/SecondAdNetworkStandIn.h"

#include <algorithm>

#include "platform/core/Trace.h"

namespace platform {

// Plays scripted answers of an advert network. The fixture becomes a list of shows; each accepted
// showAd takes the next entry and queues its result through later, and a found advert goes to
// keepOpen. A new request is dropped while a result is pending (looking_) or an advert is open
// (showing_, from the base).
SecondAdNetworkStandIn::Script SecondAdNetworkStandIn::Script::read(FixtureSection section) {
  Script script;
  section.only({"supported", "shows"});
  section.flag("supported", script.supported);
  section.turns("shows", script.shows, [](FixtureSection& entry) {
    entry.only({"result", "closeAfterMs", "hold"});
    Show show;
    std::string result = "found";
    entry.choice("result", result, {"found", "notFound"});
    show.found = result == "found";
    entry.number("closeAfterMs", show.closeAfterMs);
    entry.flag("hold", show.hold);
    return show;
  });
  return script;
}

SecondAdNetworkStandIn::SecondAdNetworkStandIn() : SecondAdNetworkStandIn(Script{}) {}

SecondAdNetworkStandIn::SecondAdNetworkStandIn(Script script, std::shared_ptr<ServiceJournal> journal)
    : AdvertStandIn("adverts", std::move(journal)), script_(std::move(script)) {
  // An empty list answers as the default does.
  if (script_.shows.empty()) script_.shows.emplace_back();
}

void SecondAdNetworkStandIn::start() { journalCall("second.start"); }

void SecondAdNetworkStandIn::showAd() {
  journalCall("second.show");
  if (!script_.supported) return;
  if (showing_ || looking_) {
    trace("adverts: the second network is showing an advert already");
    return;
  }
  // The counter keeps growing but the index stops at the last entry: with two shows, four requests
  // take entries 0, 1, 1, 1. The list is never empty, so size() - 1 cannot wrap.
  const Script::Show show = script_.shows[std::min(nextShow_++, script_.shows.size() - 1)];
  looking_ = true;
  later(0, "show", [this, show] {
    // Cleared before the listener runs, so a notFound handler may ask for another show.
    looking_ = false;
    if (!show.found) {
      journalReport("second.notFound");
      listener_.notFound();
      return;
    }
    journalReport("second.found");
    keepOpen(show.hold, show.closeAfterMs);
    listener_.found();
  });
}

void SecondAdNetworkStandIn::reportClosed() {
  journalReport("second.closed");
  listener_.closed();
}

}  // namespace platform
