// Shared set-up of the stand-in tests: manual time, a memory journal, the reports noted with
// the frame they arrived in, and a small step language for the tables.
#pragma once

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/services/FixtureSection.h"
#include "platform/services/ServiceJournal.h"
#include "tests/platform/PlatformFixture.h"

namespace platform::testing {

class StandInTest : public PlatformTest {
 protected:
  // Reads a section as the fixture would; the test fails on a fault.
  template <class StandInType>
  static typename StandInType::Script script(const nlohmann::json& section) {
    std::string error;
    auto read = StandInType::Script::read(FixtureSection(section, "section", error));
    EXPECT_EQ(error, "");
    return read;
  }
  // The fault a section gives (empty when none).
  template <class StandInType>
  static std::string fault(const nlohmann::json& section) {
    std::string error;
    StandInType::Script::read(FixtureSection(section, "section", error));
    return error;
  }

  // A table's next case: time from 0, nothing pending, no reports, a new journal.
  void startCase() {
    Ticker::reset();
    Clock::useManualTime(0);
    reports.clear();
    journal = std::make_shared<ServiceJournal>();
  }

  // A report, as "frame name".
  void note(const std::string& what) { reports.push_back(fmt::format("{} {}", Clock::frame(), what)); }

  // Runs steps: "tick N" lets N frames pass; any other word is looked up in `actions`. Each
  // action is noted as "frame > word" so the table shows what came in the call's own frame.
  void run(const std::vector<std::string>& steps, const std::map<std::string, std::function<void()>>& actions) {
    for (const std::string& step : steps) {
      std::istringstream words(step);
      std::string verb;
      words >> verb;
      if (verb == "tick") {
        int n = 1;
        words >> n;
        ticks(n);
        continue;
      }
      auto it = actions.find(verb);
      ASSERT_NE(it, actions.end()) << "no action " << verb;
      reports.push_back(fmt::format("{} > {}", Clock::frame(), verb));
      it->second();
    }
  }

  // The service's journal lines, each as "call NAME ARGS" or "report NAME ARGS".
  std::vector<std::string> brief(const std::string& service) const {
    std::vector<std::string> out;
    for (const std::string& text : journal->lines(service)) {
      const auto line = nlohmann::ordered_json::parse(text);
      const bool call = line.contains("call");
      std::string entry =
          fmt::format("{} {}", call ? "call" : "report", line[call ? "call" : "report"].get<std::string>());
      if (!line["args"].empty()) entry += " " + line["args"].dump();
      out.push_back(entry);
    }
    return out;
  }

  // The same without the arguments.
  std::vector<std::string> names(const std::string& service) const {
    std::vector<std::string> out;
    for (std::string entry : brief(service)) out.push_back(entry.substr(0, entry.find(' ', entry.find(' ') + 1)));
    return out;
  }

  std::shared_ptr<ServiceJournal> journal = std::make_shared<ServiceJournal>();
  std::vector<std::string> reports;
};

}  // namespace platform::testing
