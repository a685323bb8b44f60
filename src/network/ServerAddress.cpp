// The game server's address.
#include "network/ServerAddress.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "data/EmbeddedFiles.h"
#include "network/NetworkManager.h"
#include "platform/core/Trace.h"

namespace pelloria {
namespace {

// Turns a launch parameter or an embedded setting into the base of the server's request addresses,
// or into nothing when the text is missing or refused. servicesAddress picks one source, accept
// takes the text apart into scheme, host and port and checks them with the helpers below, and the
// services path is then appended to what accept returns. No state is kept between calls, and a
// refusal comes back as an empty optional with a reason, not as an exception.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool isLoopback(const std::string& host) {
  if (host == "localhost" || host == "[::1]") return true;
  // Any 127.x.x.x written as four numbers.
  if (host.rfind("127.", 0) != 0) return false;
  int parts = 0;
  size_t i = 0;
  // The bound includes host.size() so that a trailing dot gets one more round: 127.0.0.1. then
  // finds zero digits and is refused.
  while (i <= host.size()) {
    size_t digits = 0;
    int value = 0;
    while (i < host.size() && std::isdigit(static_cast<unsigned char>(host[i]))) {
      value = value * 10 + (host[i] - '0');
      ++digits;
      ++i;
    }
    if (digits == 0 || digits > 3 || value > 255) return false;
    ++parts;
    if (i == host.size()) break;
    if (host[i] != '.') return false;
    ++i;
  }
  return parts == 4;
}

// Inside brackets this checks the characters, not the IPv6 grammar; three characters is the least
// that leaves something between the brackets.
bool validHostName(const std::string& host) {
  if (host.empty()) return false;
  if (host.front() == '[') {
    if (host.size() < 3 || host.back() != ']') return false;
    for (size_t i = 1; i + 1 < host.size(); ++i) {
      const char c = host[i];
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
    }
    return true;
  }
  for (char c : host) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
  }
  return host.front() != '.' && host.front() != '-';
}

}  // namespace

std::optional<std::string> ServerAddress::accept(std::string_view url, std::string* why) {
  auto refuse = [why](const char* reason) -> std::optional<std::string> {
    if (why) *why = reason;
    return std::nullopt;
  };
  for (char c : url) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return refuse("it holds spaces or control characters");
  }
  const std::string low = lower(url);
  bool https = false;
  size_t rest = 0;
  if (low.rfind("https://", 0) == 0) {
    https = true;
    rest = 8;
  } else if (low.rfind("http://", 0) == 0) {
    rest = 7;
  } else {
    return refuse("it is no absolute http or https address");
  }
  const size_t end = url.find_first_of("/?#", rest);
  const std::string authority(url.substr(rest, end == std::string_view::npos ? std::string_view::npos : end - rest));
  if (authority.find('@') != std::string::npos) return refuse("it carries a user part");
  if (url.find_first_of("?#") != std::string_view::npos) return refuse("it carries a query or a fragment");

  std::string host = authority;
  std::string port;
  // A bracketed host contains colons itself, so the port is looked for after the closing bracket:
  // [::1]:8080 gives host [::1] and port 8080. For other hosts the first colon separates the two.
  if (!authority.empty() && authority.front() == '[') {
    const size_t close = authority.find(']');
    if (close == std::string::npos) return refuse("its host is malformed");
    host = authority.substr(0, close + 1);
    const std::string after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return refuse("its host is malformed");
      port = after.substr(1);
      if (port.empty()) return refuse("its port is empty");
    }
  } else if (const size_t colon = authority.find(':'); colon != std::string::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
    if (port.empty()) return refuse("its port is empty");
  }
  host = lower(host);
  if (!validHostName(host)) return refuse("it has no valid host");
  if (!port.empty()) {
    // The length limit comes before the conversion and keeps the sum at 99999 or less; 70000
    // passes here and is refused by the range check below.
    if (port.size() > 5) return refuse("its port is out of range");
    long value = 0;
    for (char c : port) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return refuse("its port is no number");
      value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return refuse("its port is out of range");
  }
  if (!https && !isLoopback(host)) return refuse("plain http is only for a loopback host");

  std::string base(url);
  while (base.size() > rest && base.back() == '/') base.pop_back();
  return base;
}

std::string ServerAddress::settingURL() {
  const auto file = EmbeddedFiles::find(SETTINGS_FILE);
  if (!file) return {};
  // With exceptions turned off, text that is no JSON yields a discarded value, which the next
  // check catches.
  const nlohmann::json settings = nlohmann::json::parse(*file, nullptr, false);
  if (settings.is_discarded() || !settings.is_object()) {
    platform::trace("network: the server setting does not parse; none taken");
    return {};
  }
  auto it = settings.find(SETTINGS_KEY);
  return it != settings.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<std::string> ServerAddress::servicesAddress(std::string_view launchParameter) {
  return servicesAddress(launchParameter, settingURL());
}

std::optional<std::string> ServerAddress::servicesAddress(std::string_view launchParameter, std::string_view setting) {
  const bool given = !launchParameter.empty();
  // A launch parameter that is refused does not fall back to the setting; the result is then
  // offline play.
  const std::string_view url = given ? launchParameter : setting;
  if (url.empty()) return std::nullopt;
  std::string why;
  auto base = accept(url, &why);
  if (!base) {
    // The address itself may carry secrets: only the reason is traced.
    platform::trace("network: the {} server address is refused ({}); playing offline",
                    given ? "serverURL" : "configured", why);
    return std::nullopt;
  }
  return *base + NetworkManager::SERVICES_PATH;
}

}  // namespace pelloria
