// The outside services: fixtures read and checked (each fault named), the stand-ins built from
// them with their journal, a test's own client, and the recording page opener.
#include "platform/services/OutsideServices.h"

#include "platform/services/FirstAdNetworkStandIn.h"
#include "platform/services/SocialStandIn.h"
#include "support/TempDir.h"
#include "tests/platform/PlatformFixture.h"

namespace platform {
namespace {

using nlohmann::json;
using pelloria::test::TempDir;

// Covers the single place through which the program reaches its analytics, billing, advert and
// social clients. A fixture is read from a file or given as JSON, checked as a whole, and then
// replaces the clients, the settings section and the journal together. A client can also be
// swapped by hand, and web pages go through a launcher that records them. All of this is shared
// static state, so it is reset before and after each test, inside the base fixture's own set-up
// and tear-down.
class OutsideServicesTest : public testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    OutsideServices::reset();
    NativeApplication::reset();
  }
  void TearDown() override {
    OutsideServices::reset();
    NativeApplication::reset();
    PlatformTest::TearDown();
  }
};

TEST_F(OutsideServicesTest, FixtureFaultsAreNamedAndInstallNothing) {
  // A message gives the full path to the bad value, such as adverts.first.supported, while an
  // unknown name at the top is called a section. Each row has one mistake, so the order in which
  // checks run does not matter.
  const std::vector<std::pair<json, std::string>> cases = {
      {json::array(), "the services fixture must be a JSON object"},
      {{{"adverst", json::object()}}, "services fixture: unknown section \"adverst\""},
      {{{"adverts", {{"third", json::object()}}}}, "services fixture: adverts has an unknown key \"third\""},
      {{{"adverts", {{"first", {{"supported", "no"}}}}}},
       "services fixture: adverts.first.supported must be true or false"},
      {{{"social", 3}}, "services fixture: social must be an object"},
      {{{"settings", "x"}}, "services fixture: settings must be an object"},
      {{{"billing", {{"afterMs", "1"}}}}, "services fixture: billing.afterMs must be a whole number of 0 or more"},
  };
  for (const auto& [fixture, message] : cases) {
    SCOPED_TRACE(fixture.dump());
    // An open session differs from the default, which is logged out. If the bad fixture below
    // replaced anything or fell back to defaults, the last check would see a closed session.
    EXPECT_EQ(OutsideServices::install({{"social", {{"sessionOpen", true}}}}), "");
    EXPECT_EQ(OutsideServices::install(fixture), message);
    EXPECT_TRUE(OutsideServices::social().isSessionOpen()) << "the earlier stand-ins stay";
  }
}

TEST_F(OutsideServicesTest, FixtureFilesThatCannotServe) {
  TempDir dir;
  // This is valid JSON but an array, and the next file breaks off after a key; both get the same
  // message. An empty section, as in good.json, is accepted.
  TempDir::write(dir / "list.json", "[1, 2]");
  TempDir::write(dir / "broken.json", "{\"social\": ");
  TempDir::write(dir / "good.json", "{\"social\": {}}");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"missing.json", "cannot read the services fixture " + (dir / "missing.json").string()},
      {"list.json", "the services fixture " + (dir / "list.json").string() + " is no JSON object"},
      {"broken.json", "the services fixture " + (dir / "broken.json").string() + " is no JSON object"},
      {"good.json", ""},
  };
  for (const auto& [name, message] : cases) {
    SCOPED_TRACE(name);
    // The error stays empty on success, and a fixture is returned exactly when it does.
    std::string error;
    auto fixture = OutsideServices::readFixture(dir / name, error);
    EXPECT_EQ(error, message);
    EXPECT_EQ(fixture.has_value(), message.empty());
  }
}

TEST_F(OutsideServicesTest, DefaultsWithoutAnInstallAndStandInsFromAFixture) {
  // The accessors work before any install, so code under test can run without a fixture.
  EXPECT_TRUE(OutsideServices::analytics().isSupported());
  EXPECT_TRUE(OutsideServices::firstAdNetwork().isSupported());
  EXPECT_FALSE(OutsideServices::social().isSessionOpen()) << "logged out by default";
  EXPECT_FALSE(OutsideServices::journal().writesFiles());
  EXPECT_TRUE(OutsideServices::settingsSection().is_null());

  TempDir dir;
  // Each value here is the opposite of its default, so a section that was not applied would show.
  // The first advert network is left out on purpose to see its default survive beside the second.
  const json fixture = {{"analytics", {{"supported", false}}},
                        {"adverts", {{"second", {{"supported", false}}}}},
                        {"social", {{"sessionOpen", true}}},
                        {"settings", {{"rateURL", "https://rate.example/"}}}};
  // The second argument is the folder for journal files; without it the journal writes none. The
  // journals folder does not exist yet in the new temporary directory.
  ASSERT_EQ(OutsideServices::install(fixture, dir.path() / "journals"), "");
  EXPECT_FALSE(OutsideServices::analytics().isSupported());
  EXPECT_TRUE(OutsideServices::firstAdNetwork().isSupported()) << "a partial section keeps the other defaults";
  EXPECT_FALSE(OutsideServices::secondAdNetwork().isSupported());
  EXPECT_TRUE(OutsideServices::social().isSessionOpen());
  EXPECT_EQ(OutsideServices::settingsSection(), fixture["settings"]);
  // One call to each service is enough to create its file. The show has nothing loaded and gets no
  // report, but the call itself is still journaled.
  OutsideServices::billing().purchase("cheese5");
  OutsideServices::firstAdNetwork().showInterstitial();
  EXPECT_TRUE(std::filesystem::exists(dir / "journals/billing.jsonl"));
  EXPECT_TRUE(std::filesystem::exists(dir / "journals/adverts.jsonl"));

  OutsideServices::reset();
  EXPECT_TRUE(OutsideServices::analytics().isSupported()) << "reset goes back to the defaults";
  EXPECT_FALSE(OutsideServices::journal().writesFiles());
}

TEST_F(OutsideServicesTest, ATestsOwnClientTakesThePlaceOfTheStandIn) {
  auto own = std::make_shared<FirstAdNetworkStandIn>(FirstAdNetworkStandIn::Script{}, OutsideServices::sharedJournal());
  OutsideServices::setFirstAdNetwork(own);
  EXPECT_EQ(&OutsideServices::firstAdNetwork(), own.get());
  // Null removes the test's client. The local pointer still keeps that object alive, so its
  // address cannot be reused and the comparison below is meaningful.
  OutsideServices::setFirstAdNetwork(nullptr);
  EXPECT_NE(&OutsideServices::firstAdNetwork(), own.get());
}

TEST_F(OutsideServicesTest, TheRecordingOpenerJournalsPagesAndRefusesWhatIsNoWebAddress) {
  NativeApplication::setLauncher(OutsideServices::recordingPageOpener());
  EXPECT_TRUE(NativeApplication::openWebPage("https://shop.example/rate?id=7"));
  EXPECT_FALSE(NativeApplication::openWebPage("file:///etc/passwd"));
  EXPECT_FALSE(NativeApplication::openWebPage("javascript:alert(1)"));
  // The whole list is compared, so this also shows that the two refused addresses left no entry.
  EXPECT_EQ(
      OutsideServices::journal().lines("pages"),
      (std::vector<std::string>{R"({"service":"pages","call":"open","args":["https://shop.example/rate?id=7"]})"}));
  // Trace capture must already be running here, as this test does not start it.
  EXPECT_TRUE(Trace::capturedContains("refused to open a page that is not http or https"));
}

}  // namespace
}  // namespace platform
