// The analytics stand-in: switches, sessions and events journaled in order, the key left out.
#include "platform/services/AnalyticsStandIn.h"

#include "tests/platform/services/StandInFixture.h"

namespace platform {
namespace {

using testing::StandInTest;

// Drives the analytics client directly and reads back its journal, which holds calls only, as this
// service reports nothing. Calls are expected in the order made, with their arguments, except that
// the session entry carries none because its argument is the key. The session state follows start
// and end, unless the script says the service is unsupported.
TEST_F(StandInTest, AnalyticsJournalsSessionsAndEventsWithoutTheKey) {
  AnalyticsStandIn analytics(script<AnalyticsStandIn>(nlohmann::json::object()), journal);
  EXPECT_TRUE(analytics.isSupported());
  analytics.setEventLoggingEnabled(true);
  analytics.setSecureTransportEnabled(true);
  analytics.startSession("KEU1GKSZVD7GOD6ESGTX");
  EXPECT_TRUE(analytics.sessionStarted());
  analytics.logEvent("Level Won");
  AnalyticsClient::Properties properties = AnalyticsClient::Properties::object();
  properties["Level"] = "1-2";
  properties["Cheese"] = 40;
  properties["DaysPassed"] = "0.5";
  analytics.logEvent("Level Won In Exp 1", properties);
  analytics.endSession();
  EXPECT_FALSE(analytics.sessionStarted());
  // Level, Cheese, DaysPassed is the order of insertion; sorted keys would put Cheese first and
  // fail here.
  EXPECT_EQ(brief("analytics"),
            (std::vector<std::string>{"call eventLogging [true]", "call secureTransport [true]", "call startSession",
                                      "call logEvent [\"Level Won\"]",
                                      "call logEvent [\"Level Won In Exp 1\",{\"Level\":\"1-2\",\"Cheese\":40,"
                                      "\"DaysPassed\":\"0.5\"}]",
                                      "call endSession"}))
      << "the properties keep their order";
  // The full journal lines are searched too, not just their brief form.
  for (const auto& line : journal->lines("analytics")) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
}

TEST_F(StandInTest, AnalyticsUnsupportedStartsNoSession) {
  AnalyticsStandIn analytics(script<AnalyticsStandIn>({{"supported", false}}), journal);
  EXPECT_FALSE(analytics.isSupported());
  analytics.startSession("K");
  EXPECT_FALSE(analytics.sessionStarted());
  // A number does not pass for a boolean, so 1 is refused rather than read as true.
  EXPECT_EQ(fault<AnalyticsStandIn>({{"supported", 1}}), "services fixture: section.supported must be true or false");
  EXPECT_EQ(fault<AnalyticsStandIn>({{"key", "x"}}), "services fixture: section has an unknown key \"key\"");
}

}  // namespace
}  // namespace platform
