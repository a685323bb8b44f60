// The game server's address: the launch parameter serverURL, else the setting; an address
// that could send the record in the clear or to an unintended place is refused (offline).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelloria {

class ServerAddress {
 public:
  // The embedded setting file and its key.
  static constexpr const char* SETTINGS_FILE = "network_config";
  static constexpr const char* SETTINGS_KEY = "serverURL";

  // The services address (base address followed by the services path) from the launch
  // parameter when one was given, else from the setting; none to play offline: neither is set,
  // or the address is refused (with a trace line).
  static std::optional<std::string> servicesAddress(std::string_view launchParameter);
  static std::optional<std::string> servicesAddress(std::string_view launchParameter, std::string_view setting);

  // The base address in the setting file; empty when none is set.
  static std::string settingURL();

  // The base address without trailing slashes when it is acceptable: an absolute http or https
  // address with a host and no user part, no query or fragment, plain http only for a
  // loopback host. Else none, and `why` tells the reason.
  static std::optional<std::string> accept(std::string_view url, std::string* why = nullptr);
};

}  // namespace pelloria
