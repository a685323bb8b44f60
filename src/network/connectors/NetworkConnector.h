// The serial link to a server: commands go out one at a time in the order handed over, each
// body built when its turn comes; a request without an outcome after 30 seconds fails. No retry.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "network/connectors/NetworkCommand.h"
#include "tarnquill/events/CallbackEventDispatcher.h"

namespace pelloria {

class NetworkConnector : public tarnquill::CallbackEventDispatcher {
 public:
  using CommandPtr = std::shared_ptr<NetworkCommand>;

  explicit NetworkConnector(std::string baseUrl);
  ~NetworkConnector() override;

  // Queues the command (once, even when handed over again) and sends it when nothing is in flight.
  void sendCommand(const CommandPtr& command);
  // The expiry: the command in flight fails with "Connection time expired [30 sec]".
  void onInactivityTimer();

  const std::string& baseUrl() const { return baseUrl_; }
  bool isCommandSent() const { return isCommandSent_; }
  // The command in flight is the head.
  const std::deque<CommandPtr>& commandsQueue() const { return commandsQueue_; }
  // Seconds.
  double connectionExpireDuration = 30;

 protected:
  // Finishes the head and sends the next one.
  void onCommandReceived(const CommandPtr& command);
  // Finishes a failed head and reports it.
  void onCommandConnectionError(const CommandPtr& command);
  // The transport: sends the body to the address. Its outcome comes back through onReply or
  // onTransportError, never from within this call.
  virtual void sendRequest(const nlohmann::ordered_json& params, const std::string& url);
  // Ends the request in flight without an outcome (it expired); whatever it delivers later is lost.
  virtual void abandonRequest() {}

  // The transport's outcomes for the request in flight; dropped when none is in flight.
  void onReply(const std::string& data);
  void onTransportError(const std::string& error);

 private:
  void sendNext();
  void finish(const CommandPtr& command);
  bool isQueued(const CommandPtr& command) const;

  std::string baseUrl_;
  std::deque<CommandPtr> commandsQueue_;
  bool isCommandSent_ = false;
  bool sending_ = false;
};

}  // namespace pelloria
