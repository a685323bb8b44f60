// Which server addresses the game accepts: absolute http or https with a host, no user part,
// plain http only on the loopback; the launch parameter before the setting.
#include <gtest/gtest.h>

#include "data/EmbeddedFiles.h"
#include "network/ServerAddress.h"
#include "platform/core/Trace.h"

using pelloria::ServerAddress;

namespace {

TEST(ServerAddress, AcceptsOnlyAddressesThatKeepTheRecordSafe) {
  struct Row {
    const char* url;
    const char* base;  // nullptr: refused
  };
  const Row rows[] = {
      {"https://games.example.com", "https://games.example.com"},
      {"HTTPS://Games.Example.com:8443/api/", "HTTPS://Games.Example.com:8443/api"},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"http://127.12.0.9/", "http://127.12.0.9"},
      {"http://localhost:1", "http://localhost:1"},
      {"http://[::1]:9000", "http://[::1]:9000"},
      {"https://[2001:db8::1]", "https://[2001:db8::1]"},
      {"http://games.example.com", nullptr},      // the record in the clear
      {"http://127.0.0.1.example.com", nullptr},  // looks like the loopback, is not
      {"http://1270.0.0.1", nullptr},
      {"https://user:secret@games.example.com", nullptr},
      {"https://@games.example.com", nullptr},
      {"https://games.example.com?x=1", nullptr},
      {"https://games.example.com/#top", nullptr},
      {"ftp://127.0.0.1", nullptr},
      {"file:///etc/passwd", nullptr},
      {"games.example.com", nullptr},
      {"https://", nullptr},
      {"https:///path", nullptr},
      {"https://games.example.com:", nullptr},
      {"https://games.example.com:70000", nullptr},
      {"https://games.example.com:8a", nullptr},
      {"https://games example.com", nullptr},
      {"https://games.example.com\n", nullptr},
      {"https://bad_host!.com", nullptr},
      {"https://[::1", nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.url);
    const auto base = ServerAddress::accept(row.url);
    if (row.base) {
      EXPECT_EQ(base, std::optional<std::string>(row.base));
    } else {
      EXPECT_FALSE(base.has_value());
    }
  }
}

TEST(ServerAddress, TheLaunchParameterReplacesTheSettingAndARefusalPlaysOffline) {
  platform::Trace::startCapture();
  EXPECT_EQ(ServerAddress::servicesAddress("http://127.0.0.1:5000/", "https://setting.example"),
            "http://127.0.0.1:5000/Pelloria.Server.WS/rest/services/");
  EXPECT_EQ(ServerAddress::servicesAddress("", "https://setting.example"),
            "https://setting.example/Pelloria.Server.WS/rest/services/");
  EXPECT_EQ(ServerAddress::servicesAddress("", ""), std::nullopt);
  // A refused launch parameter does not fall back on the setting.
  EXPECT_EQ(ServerAddress::servicesAddress("http://u:pw@127.0.0.1", "https://setting.example"), std::nullopt);
  EXPECT_TRUE(platform::Trace::capturedContains("refused (it carries a user part)"));
  EXPECT_FALSE(platform::Trace::capturedContains("pw@"));
  platform::Trace::stopCapture();
}

TEST(ServerAddress, TheSettingComesFromItsFile) {
  EXPECT_EQ(ServerAddress::settingURL(), "");  // as shipped: no server, the game plays offline
  pelloria::EmbeddedFiles::setOverride(ServerAddress::SETTINGS_FILE,
                                       std::string(R"({"serverURL": "https://s.example"})"));
  EXPECT_EQ(ServerAddress::settingURL(), "https://s.example");
  EXPECT_EQ(ServerAddress::servicesAddress(""), "https://s.example/Pelloria.Server.WS/rest/services/");
  pelloria::EmbeddedFiles::setOverride(ServerAddress::SETTINGS_FILE, std::string("{broken"));
  EXPECT_EQ(ServerAddress::settingURL(), "");
  pelloria::EmbeddedFiles::clearOverrides();
}

}  // namespace
