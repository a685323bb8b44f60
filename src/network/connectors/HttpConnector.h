// The server link over HTTP: a POST of the command's JSON text (or a GET with its keys as URL
// variables), read back as text; error statuses and transport failures fail the command.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "network/connectors/NetworkConnector.h"

namespace pelloria {

class HttpConnector : public NetworkConnector {
 public:
  static constexpr const char* METHOD_GET = "METHOD_GET";
  static constexpr const char* METHOD_POST = "METHOD_POST";

  explicit HttpConnector(std::string baseUrl, std::string method = METHOD_GET);
  // Drops the request in flight.
  ~HttpConnector() override;

  const std::string& method() const { return method_; }

  // Longest wait of the HTTP client itself, a backstop beyond the link's own expiry (ms).
  static constexpr long TRANSPORT_TIMEOUT_MS = 60000;

 protected:
  void sendRequest(const nlohmann::ordered_json& params, const std::string& url) override;
  void abandonRequest() override;

 private:
  void onDone(uint64_t requestId, long status, bool ok, const std::string& body, const std::string& error);

  std::string method_;
  std::string service_;
  // The request in flight, by our own number and by the HTTP client's.
  std::optional<uint64_t> requestId_;
  std::optional<uint64_t> clientRequestId_;
  uint64_t nextLocalId_ = 1;
};

}  // namespace pelloria
