// The outside services' settings: keys, unit and application ids and addresses, read once per
// run from the embedded "services_config", with a services fixture's "settings" replacing
// keys for that run. The keys are secrets: never traced or journaled.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pelloria {

class ServicesSettings {
 public:
  static constexpr const char* SETTINGS_FILE = "services_config";

  struct Values {
    std::string analyticsKey;  // 20 upper-case letters and digits
    std::string adUnitId;
    std::string socialAppId;  // decimal digits
    std::string socialPictureEndpoint;
    std::string storyBaseURL;
    std::string storeKey;  // Base64 of the store's RSA public key
    std::string catalogueBaseURL;
    std::string rateURL;
    std::map<std::string, std::string, std::less<>> freeCheeseLinks;  // package id -> page
  };

  // The settings of this run (read at the first call).
  static const Values& get();
  // The free-cheese page of a package, or none.
  static std::optional<std::string> freeCheeseLink(std::string_view packageId);

  // The fault of a fixture's "settings" section: a key the file does not have, or a value of
  // another kind than the file's; empty when it can serve.
  static std::string checkOverrides(const nlohmann::json& section);
  // Checks the fixture's settings, then installs the outside-service stand-ins from it with
  // their journals in `journalFolder` (empty: memory only). Gives the fault, installing nothing.
  static std::string installServices(const nlohmann::json& fixture, const std::filesystem::path& journalFolder);

  // Read the file again at the next call (a new run, or a test starting over).
  static void reset();
};

}  // namespace pelloria
