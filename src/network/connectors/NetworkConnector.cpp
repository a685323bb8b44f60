// The serial link to a server.
#include "network/connectors/NetworkConnector.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "network/connectors/ConnectorEvent.h"
#include "platform/anim/Tweener.h"
#include "platform/core/Trace.h"

namespace pelloria {

// Sends queued commands one at a time. The command in flight stays at the front of the queue until
// finish removes it, which is how replies, failures and the expiry find it. Each of these first
// tells the command, then finish starts the next one, and last the connector event goes out. Two
// flags guard this: one for a request in flight, one for sendNext being at work.
NetworkConnector::NetworkConnector(std::string baseUrl) : baseUrl_(std::move(baseUrl)) {}

namespace {
// The expiry's delayed call, found again by its owner and this key.
constexpr const char* kExpiryKey = "onInactivityTimer";
}  // namespace

// The pending expiry call captures `this`, so it goes with the connector.
NetworkConnector::~NetworkConnector() { platform::Tweener::killDelayedCallsTo(platform::ListenerId{this, kExpiryKey}); }

bool NetworkConnector::isQueued(const CommandPtr& command) const {
  return std::find(commandsQueue_.begin(), commandsQueue_.end(), command) != commandsQueue_.end();
}

void NetworkConnector::sendCommand(const CommandPtr& command) {
  if (!command) return;
  // A command that is waiting or in flight is not added twice.
  if (!isQueued(command)) commandsQueue_.push_back(command);
  sendNext();
}

void NetworkConnector::sendNext() {
  // A body being built may hand over another command: it waits in the queue.
  if (sending_) return;
  sending_ = true;
  while (!isCommandSent_ && !commandsQueue_.empty()) {
    CommandPtr head = commandsQueue_.front();
    std::optional<nlohmann::ordered_json> params = head->getRequestParams();
    if (!params) {
      // No connector event follows, so no callback runs for it.
      commandsQueue_.pop_front();
      // A command sent from inside onError only joins the queue, as sending_ is still set; this
      // loop then reaches it.
      head->onError("Invalid request params");
      continue;
    }
    // Raised before the request leaves, since a reply that arrives with the flag down is dropped.
    isCommandSent_ = true;
    sendRequest(*params, baseUrl_ + head->commandURLpostfix());
    head->onSent();
    dispatchEvent(ConnectorEvent::EVENT_COMMAND_SENT, head);
    // The expiry counts from this command alone; one left from an earlier command would cut it
    // short.
    platform::Tweener::killDelayedCallsTo(platform::ListenerId{this, kExpiryKey});
    platform::Tweener::delayedCall(
        connectionExpireDuration, platform::ListenerId{this, kExpiryKey}, [this] { onInactivityTimer(); }, lifeToken());
  }
  sending_ = false;
}

void NetworkConnector::finish(const CommandPtr& command) {
  platform::Tweener::killDelayedCallsTo(platform::ListenerId{this, kExpiryKey});
  // Must be down before sendNext, which otherwise sends nothing.
  isCommandSent_ = false;
  auto it = std::find(commandsQueue_.begin(), commandsQueue_.end(), command);
  if (it != commandsQueue_.end()) commandsQueue_.erase(it);
  // The next body is built before the finished command is reported.
  sendNext();
}

void NetworkConnector::onCommandReceived(const CommandPtr& command) { finish(command); }

// By the time listeners hear of the failure, the next command may already be in flight.
void NetworkConnector::onCommandConnectionError(const CommandPtr& command) {
  finish(command);
  dispatchEvent(ConnectorEvent::EVENT_COMMAND_ERROR, command);
}

// Sends nothing: without an override a command ends when its time expires.
void NetworkConnector::sendRequest(const nlohmann::ordered_json&, const std::string&) {}

void NetworkConnector::onReply(const std::string& data) {
  if (!isCommandSent_ || commandsQueue_.empty()) {
    platform::trace("network: a reply with no request in flight; dropped");
    return;
  }
  // An own copy, because finish takes the queue's entry away while the command is still needed for
  // the event.
  CommandPtr head = commandsQueue_.front();
  // The request still counts as in flight here, so commands sent while the reply is handled wait
  // in the queue.
  head->onResponse(data);
  onCommandReceived(head);
  dispatchEvent(ConnectorEvent::EVENT_COMMAND_RECEIVED, head);
}

void NetworkConnector::onTransportError(const std::string& error) {
  if (!isCommandSent_ || commandsQueue_.empty()) {
    platform::trace("network: a failure with no request in flight; dropped");
    return;
  }
  CommandPtr head = commandsQueue_.front();
  head->onError(error);
  onCommandConnectionError(head);
}

void NetworkConnector::onInactivityTimer() {
  if (!isCommandSent_ || commandsQueue_.empty()) return;
  CommandPtr head = commandsQueue_.front();
  // Comes before the command is finished, because finishing may start the next request and this
  // call would then drop that one.
  abandonRequest();
  const double seconds = connectionExpireDuration;
  // Whole seconds are printed without a fraction: 30.0 gives "30", 2.5 gives "2.5".
  const std::string duration =
      std::floor(seconds) == seconds ? fmt::format("{}", static_cast<long long>(seconds)) : fmt::format("{}", seconds);
  head->onError("Connection time expired [" + duration + " sec]");
  onCommandConnectionError(head);
}

}  // namespace pelloria
