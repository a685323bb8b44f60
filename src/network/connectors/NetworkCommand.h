// The base of every server command: its service name, its request body (built when its turn
// comes) and what it does with the reply or a failure.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "tarnquill/events/CallbackEventDispatcher.h"

namespace pelloria {

class NetworkCommand : public tarnquill::CallbackEventDispatcher {
 public:
  explicit NetworkCommand(std::string urlPostfix) : commandURLpostfix_(std::move(urlPostfix)) {}
  ~NetworkCommand() override = default;

  // The request body; none fails the command before it is sent.
  virtual std::optional<nlohmann::ordered_json> getRequestParams() { return std::nullopt; }
  // The request has left.
  virtual void onSent() {}
  // The reply text arrived.
  virtual void onResponse(const std::string& data) { responseData_ = data; }
  // The command failed: a text, or the parsed reply that reported the failure.
  virtual void onError(const nlohmann::json& error) { (void)error; }
  // The service name, appended to the connector's address.
  virtual const std::string& commandURLpostfix() const { return commandURLpostfix_; }

  // The raw reply, once one has been handled.
  const std::string& responseData() const { return responseData_; }

 protected:
  std::string responseData_;

 private:
  std::string commandURLpostfix_;
};

}  // namespace pelloria
