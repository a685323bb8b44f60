// The first advert network's stand-in.
#include "platform/services/FirstAdNetworkStandIn.h"

#include <algorithm>

#include "platform/core/Trace.h"

namespace platform {

using Args = nlohmann::ordered_json;

FirstAdNetworkStandIn::Script FirstAdNetworkStandIn::Script::read(FixtureSection section) {
  Script script;
  section.only({"supported", "loads", "shows"});
  section.flag("supported", script.supported);
  if (section.has("loads")) {
    script.loads.clear();
    for (FixtureSection entry : section.list("loads")) {
      entry.only({"result", "text", "afterMs"});
      Load load;
      std::string result = "loaded";
      entry.choice("result", result, {"loaded", "failed"});
      load.loaded = result == "loaded";
      entry.text("text", load.text);
      entry.number("afterMs", load.afterMs);
      script.loads.push_back(load);
    }
    if (script.loads.empty()) section.fail("loads", "must not be empty");
  }
  if (section.has("shows")) {
    script.shows.clear();
    for (FixtureSection entry : section.list("shows")) {
      entry.only({"closeAfterMs", "hold"});
      Show show;
      entry.number("closeAfterMs", show.closeAfterMs);
      entry.flag("hold", show.hold);
      script.shows.push_back(show);
    }
    if (script.shows.empty()) section.fail("shows", "must not be empty");
  }
  return script;
}

FirstAdNetworkStandIn::FirstAdNetworkStandIn() : FirstAdNetworkStandIn(Script{}) {}

FirstAdNetworkStandIn::FirstAdNetworkStandIn(Script script, std::shared_ptr<ServiceJournal> journal)
    : StandIn("adverts", std::move(journal)), script_(std::move(script)) {}

void FirstAdNetworkStandIn::setLoggingEnabled(bool enabled) { journalCall("first.logging", Args::array({enabled})); }

void FirstAdNetworkStandIn::setLiveMode(bool live) { journalCall("first.liveMode", Args::array({live})); }

void FirstAdNetworkStandIn::setUnitId(const std::string& unitId) {
  journalCall("first.unitId", Args::array({unitId}));
}

void FirstAdNetworkStandIn::loadInterstitial() {
  journalCall("first.load");
  if (!script_.supported || loading_ || loaded_) return;
  const Script::Load load = script_.loads[std::min(nextLoad_++, script_.loads.size() - 1)];
  loading_ = true;
  later(load.afterMs, "load", [this, load] {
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
  if (!loaded_ || showing_) {
    trace("adverts: the first network has no interstitial to show");
    return;
  }
  loaded_ = false;
  showing_ = true;
  const Script::Show show = script_.shows[std::min(nextShow_++, script_.shows.size() - 1)];
  if (show.hold || holdAll_) {
    held_ = true;
    return;
  }
  later(show.closeAfterMs, "close", [this] { close(); });
}

void FirstAdNetworkStandIn::dropInterstitial() {
  journalCall("first.drop");
  cancel("load");
  loading_ = false;
  loaded_ = false;
}

bool FirstAdNetworkStandIn::closeHeld() {
  if (!held_) return false;
  held_ = false;
  later(0, "close", [this] { close(); });
  return true;
}

void FirstAdNetworkStandIn::close() {
  showing_ = false;
  held_ = false;
  journalReport("first.closed");
  listener_.closed();
}

}  // namespace platform
