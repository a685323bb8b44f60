// The phone build's analytics over a fresh analytics stand-in, and the events it was handed,
// for tests of the code that reports them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/FlurryManager.h"
#include "platform/services/OutsideServices.h"

namespace pelloria::test {

class AnalyticsRecorder {
 public:
  AnalyticsRecorder() {
    platform::OutsideServices::reset();
    manager = std::make_unique<FlurryManager>();
  }
  ~AnalyticsRecorder() {
    manager.reset();
    platform::OutsideServices::reset();
  }
  AnalyticsRecorder(const AnalyticsRecorder&) = delete;
  AnalyticsRecorder& operator=(const AnalyticsRecorder&) = delete;

  // Each event since the start or the last clear() as "name|properties" ("name" alone
  // without properties), properties in the order given.
  std::vector<std::string> events() const {
    std::vector<std::string> out;
    for (const std::string& text : platform::OutsideServices::journal().lines("analytics")) {
      const auto line = nlohmann::ordered_json::parse(text);
      if (line.value("call", "") != "logEvent") continue;
      const auto& args = line["args"];
      out.push_back(args.size() > 1 ? args[0].get<std::string>() + "|" + args[1].dump() : args[0].get<std::string>());
    }
    return out;
  }
  // Forgets the events so far (the stand-in starts over).
  void clear() { platform::OutsideServices::reset(); }

  std::unique_ptr<FlurryManager> manager;
};

}  // namespace pelloria::test
