// The outside services' settings: the file's own values in their forms, a fixture's
// replacements for one run (traced by name only), and the faults of a settings section.
#include "system/ServicesSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "platform/core/Trace.h"
#include "platform/services/OutsideServices.h"
#include "support/Base64.h"

namespace pelloria {
namespace {

using nlohmann::json;

// Checks the settings for outside services on three sides: the form of the shipped values, their
// replacement by a fixture, and the messages for a faulty settings section. The small helpers
// judge only the form of a text, so the values can change without touching the tests. The
// settings, the services and the trace are shared by the process, so every test starts and ends
// with a reset of all three. A fixture goes in through installServices, which answers with an
// empty text on success and with the fault otherwise.
bool allOf(const std::string& text, int (*test)(int)) {
  // An empty text is refused explicitly, since all_of is true for an empty range. Characters pass
  // as unsigned char because the <cctype> tests are undefined for negative values.
  return !text.empty() && std::all_of(text.begin(), text.end(), [test](unsigned char c) { return test(c) != 0; });
}
int digit(int c) { return std::isdigit(c); }
int upperOrDigit(int c) { return std::isupper(c) || std::isdigit(c); }
// Capitals, a colon and an underscore are not in the set, so a host with a port fails.
int hostCharacter(int c) { return std::islower(c) || std::isdigit(c) || c == '.' || c == '-'; }

// https://<host>.example, then a path without spaces, if any: our own hosts.
bool ourAddress(const std::string& address) {
  const std::string scheme = "https://", domain = ".example";
  if (address.rfind(scheme, 0) != 0) return false;
  const std::size_t slash = address.find('/', scheme.size());
  const std::string host = address.substr(scheme.size(), slash - scheme.size());
  // The host must be longer than the domain, so a bare ".example" fails. Testing this first also
  // keeps the subtraction in the comparison from wrapping below zero.
  const bool hostOk = host.size() > domain.size() && allOf(host, hostCharacter) &&
                      host.compare(host.size() - domain.size(), domain.size(), domain) == 0;
  return hostOk && (slash == std::string::npos || address.find(' ', slash) == std::string::npos);
}

class ServicesSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::OutsideServices::reset();
    ServicesSettings::reset();
    platform::Trace::startCapture();
  }
  void TearDown() override {
    platform::OutsideServices::reset();
    ServicesSettings::reset();
    platform::Trace::stopCapture();
  }
};

TEST_F(ServicesSettingsTest, TheFileHoldsEverySettingInItsForm) {
  const auto& s = ServicesSettings::get();
  EXPECT_TRUE(s.analyticsKey.size() == 20 && allOf(s.analyticsKey, upperOrDigit)) << s.analyticsKey;
  EXPECT_TRUE(allOf(s.socialAppId, digit)) << s.socialAppId;
  EXPECT_FALSE(s.adUnitId.empty());
  // 392 Base64 characters are 98 groups of four, at most 294 bytes once decoded.
  ASSERT_EQ(s.storeKey.size(), 392u);
  const auto der = test::decodeBase64(s.storeKey);
  // Stops the test here on a failed decode, because the next lines read through the optional.
  ASSERT_TRUE(der);
  // A DER SubjectPublicKeyInfo: a sequence, then the rsaEncryption object id.
  EXPECT_EQ(static_cast<unsigned char>((*der)[0]), 0x30);
  EXPECT_NE(der->find(std::string("\x2a\x86\x48\x86\xf7\x0d\x01\x01\x01", 9)), std::string::npos);

  std::vector<std::string> addresses = {s.socialPictureEndpoint, s.storyBaseURL, s.catalogueBaseURL, s.rateURL};
  for (const char* id : {"cheeseTwitter", "cheeseYoutube", "cheeseFacebook"}) {
    const auto link = ServicesSettings::freeCheeseLink(id);
    ASSERT_TRUE(link) << id;
    addresses.push_back(*link);
  }
  // An id without an address gives an empty optional, not an empty text.
  EXPECT_FALSE(ServicesSettings::freeCheeseLink("cheese5"));
  // Our own hosts, none of them reachable.
  for (const auto& address : addresses) EXPECT_TRUE(ourAddress(address)) << address;
  EXPECT_TRUE(platform::Trace::captured().empty()) << "nothing is missing, nothing traced";
}

TEST_F(ServicesSettingsTest, AFixtureReplacesKeysForItsRunTracedByNameOnly) {
  // A copy, not a reference: it must keep the file's value after the fixture has replaced the
  // setting.
  const std::string fileKey = ServicesSettings::get().analyticsKey;
  const json fixture = {{"settings",
                         {{"analyticsKey", "ZZZZZZZZZZZZZZZZZZZ1"},
                          {"freeCheeseLinks", {{"cheeseYoutube", "https://other.example/v"}}}}}};
  ASSERT_EQ(ServicesSettings::installServices(fixture, {}), "");
  const auto& s = ServicesSettings::get();
  EXPECT_EQ(s.analyticsKey, "ZZZZZZZZZZZZZZZZZZZ1");
  EXPECT_EQ(ServicesSettings::freeCheeseLink("cheeseYoutube"), "https://other.example/v");
  EXPECT_FALSE(ServicesSettings::freeCheeseLink("cheeseTwitter")) << "the whole map is replaced";
  EXPECT_TRUE(platform::Trace::capturedContains("the setting analyticsKey is replaced for this run"));
  // Neither the new value nor the one it replaced may appear in the trace, only the setting's
  // name.
  EXPECT_FALSE(platform::Trace::capturedContains("ZZZZZZZZZZZZZZZZZZZ1"));
  EXPECT_FALSE(platform::Trace::capturedContains(fileKey));

  // Both are reset together, as between two runs, and the replaced key must not survive that.
  platform::OutsideServices::reset();
  ServicesSettings::reset();
  EXPECT_EQ(ServicesSettings::get().analyticsKey, fileKey) << "the next run reads the file again";
}

TEST_F(ServicesSettingsTest, SettingsSectionFaultsAreNamedAndInstallNothing) {
  // The whole message is compared, so it has to name the exact setting and what it must be. The
  // array is spelled out because empty braces would make a null.
  const std::vector<std::pair<json, std::string>> cases = {
      {{{"serverURL", "https://x.example"}}, "services fixture: settings has an unknown key \"serverURL\""},
      {{{"rateURL", 7}}, "services fixture: settings.rateURL must be a text"},
      {{{"freeCheeseLinks", {{"cheeseYoutube", 1}}}},
       "services fixture: settings.freeCheeseLinks must be an object of texts"},
      {{{"freeCheeseLinks", "https://x.example"}},
       "services fixture: settings.freeCheeseLinks must be an object of texts"},
      {json::array(), "services fixture: settings must be an object"},
  };
  for (const auto& [section, message] : cases) {
    SCOPED_TRACE(section.dump());
    // The fixture also carries a valid social section that opens the session. If anything were
    // installed before the settings fault was found, the session would be open below.
    EXPECT_EQ(ServicesSettings::installServices({{"settings", section}, {"social", {{"sessionOpen", true}}}}, {}),
              message);
    EXPECT_FALSE(platform::OutsideServices::social().isSessionOpen()) << "nothing installed";
  }
  // There is no settings section here, so the message comes from the social one and passes through
  // the same return value.
  EXPECT_EQ(ServicesSettings::installServices({{"social", {{"me", "loud"}}}}, {}),
            "services fixture: social.me must be one of \"account\", \"error\", \"silent\"")
      << "the stand-ins' own faults come through";
}

}  // namespace
}  // namespace pelloria
