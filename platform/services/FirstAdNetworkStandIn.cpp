// The first advert network's stand-in.
#include "platform/services/FirstAdNetworkStandIn.h"

#include <algorithm>

#include "platform/core/Trace.h"

namespace platform {

using Args = nlohmann::ordered_json;

// Plays an advert network whose interstitial goes from loading to loaded to on show. Each accepted
// load or show takes the next scripted answer; loads report through later(), and shows go to the
// base class's keepOpen(), which calls reportClosed() when the advert closes. Loading and showing
// are tracked apart, so the next advert can load while one is open.
FirstAdNetworkStandIn::Script FirstAdNetworkStandIn::Script::read(FixtureSection section) {
  Script script;
  section.only({"supported", "loads", "shows"});
  section.flag("supported", script.supported);
  section.turns("loads", script.loads, [](FixtureSection& entry) {
    entry.only({"result", "text", "afterMs"});
    Load load;
    std::string result = "loaded";
    entry.choice("result", result, {"loaded", "failed"});
    load.loaded = result == "loaded";
    entry.text("text", load.text);
    entry.number("afterMs", load.afterMs);
    return load;
  });
  section.turns("shows", script.shows, [](FixtureSection& entry) {
    entry.only({"closeAfterMs", "hold"});
    Show show;
    entry.number("closeAfterMs", show.closeAfterMs);
    entry.flag("hold", show.hold);
    return show;
  });
  return script;
}

FirstAdNetworkStandIn::FirstAdNetworkStandIn() : FirstAdNetworkStandIn(Script{}) {}

FirstAdNetworkStandIn::FirstAdNetworkStandIn(Script script, std::shared_ptr<ServiceJournal> journal)
    : AdvertStandIn("adverts", std::move(journal)), script_(std::move(script)) {
  // An empty list answers as the default does.
  if (script_.loads.empty()) script_.loads.emplace_back();
  // Keeps both lists non-empty, which the size() - 1 in the load and show picks relies on.
  if (script_.shows.empty()) script_.shows.emplace_back();
}

void FirstAdNetworkStandIn::setLoggingEnabled(bool enabled) { journalCall("first.logging", Args::array({enabled})); }

void FirstAdNetworkStandIn::setLiveMode(bool live) { journalCall("first.liveMode", Args::array({live})); }

void FirstAdNetworkStandIn::setUnitId(const std::string& unitId) { journalCall("first.unitId", Args::array({unitId})); }

void FirstAdNetworkStandIn::loadInterstitial() {
  journalCall("first.load");
  // A refused load is journaled but gets no report and uses up no scripted answer.
  if (!script_.supported || loading_ || loaded_) return;
  // The index stops at the last entry: with two loads scripted, successive calls take entries 0,
  // 1, 1 and so on.
  const Script::Load load = script_.loads[std::min(nextLoad_++, script_.loads.size() - 1)];
  loading_ = true;
  later(load.afterMs, "load", [this, load] {
    // The flags are settled before the listener runs, so it can show the advert or retry a failed
    // load from inside its report.
    loading_ = false;
    if (load.loaded) {
      loaded_ = true;
      journalReport("first.loaded");
      listener_.loaded();
    } else {
      journalReport("first.failedToLoad", Args::array({load.text}));
      listener_.failedToLoad(load.text);
    }
  });
}

void FirstAdNetworkStandIn::showInterstitial() {
  journalCall("first.show");
  // A show refused because another advert is open leaves the loaded one in place for later.
  if (!loaded_ || showing_) {
    trace("adverts: the first network has no interstitial to show");
    return;
  }
  loaded_ = false;
  const Script::Show show = script_.shows[std::min(nextShow_++, script_.shows.size() - 1)];
  keepOpen(show.hold, show.closeAfterMs);
}

void FirstAdNetworkStandIn::dropInterstitial() {
  journalCall("first.drop");
  // A load callback that ran after the drop would set loaded_ again and report it. An advert
  // already on show is not touched and still reports its close.
  cancel("load");
  loading_ = false;
  loaded_ = false;
}

void FirstAdNetworkStandIn::reportClosed() {
  journalReport("first.closed");
  listener_.closed();
}

}  // namespace platform
