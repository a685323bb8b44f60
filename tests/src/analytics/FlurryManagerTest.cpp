// The phone build's analytics over the stand-in: the switches and the first session at once,
// sessions with the focus, events with and without properties, the key kept out of every line,
// and nothing at all where the service is not supported.
#include "analytics/FlurryManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/PlatformHooks.h"
#include "system/ServicesSettings.h"
#include "platform/core/Trace.h"
#include "platform/services/OutsideServices.h"
#include "platform/store/LocalStore.h"
#include "platform/time/Clock.h"
#include "support/TempDir.h"

namespace pelloria {
namespace {

class FlurryManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Clock::useManualTime(1'700'000'000'000);
    platform::LocalStore::closeAll();
    platform::LocalStore::setDataDirectory(dir.path());
    platform::Trace::startCapture();
  }
  void TearDown() override {
    platform::OutsideServices::reset();
    ServicesSettings::reset();
    PlatformHooks::reset();
    platform::LocalStore::closeAll();
    platform::LocalStore::setDataDirectory({});
    platform::Trace::stopCapture();
  }
  // The stand-in's lines as "call args" ("logEvent [...]").
  static std::vector<std::string> calls() {
    std::vector<std::string> out;
    for (const std::string& text : platform::OutsideServices::journal().lines("analytics")) {
      const auto line = nlohmann::ordered_json::parse(text);
      out.push_back(line.value("call", "") + (line["args"].empty() ? "" : " " + line["args"].dump()));
    }
    return out;
  }

  test::TempDir dir;
};

TEST_F(FlurryManagerTest, TheSessionStartsWithTheManagerAndFollowsTheFocus) {
  ASSERT_EQ(platform::OutsideServices::install({}), "");
  FlurryManager analytics;
  analytics.logEvent("Comics Introduction");
  analytics.logEvent("Level Lose", {{"Level", "4"}, {"Cheese", 2}});
  PlatformHooks::stopAnalyticsSession();
  PlatformHooks::startAnalyticsSession();
  EXPECT_EQ(calls(),
            (std::vector<std::string>{
                "eventLogging [true]", "secureTransport [true]", "startSession", R"(logEvent ["Comics Introduction"])",
                R"(logEvent ["Level Lose",{"Level":"4","Cheese":2}])", "endSession", "startSession"}));
  const std::string key = ServicesSettings::get().analyticsKey;
  ASSERT_FALSE(key.empty());
  for (const std::string& line : platform::OutsideServices::journal().lines("analytics"))
    EXPECT_EQ(line.find(key), std::string::npos) << line;
  for (const std::string& line : platform::Trace::captured()) EXPECT_EQ(line.find(key), std::string::npos) << line;
}

TEST_F(FlurryManagerTest, AnUnsupportedServiceIsNeverCalled) {
  ASSERT_EQ(platform::OutsideServices::install({{"analytics", {{"supported", false}}}}), "");
  FlurryManager analytics;
  analytics.onIntroSeen();
  analytics.stopSession();
  analytics.startSession();
  EXPECT_TRUE(calls().empty());
  // The store is kept all the same.
  EXPECT_TRUE(platform::LocalStore::getLocal(AnalyticsManager::STORE_NAME)->has("data"));
}

}  // namespace
}  // namespace pelloria
