// The events of a server connector; each is dispatched with the command as its argument.
#pragma once

namespace pelloria {

struct ConnectorEvent {
  static constexpr const char* EVENT_COMMAND_SENT = "EVENT_COMMAND_SENT";
  static constexpr const char* EVENT_COMMAND_RECEIVED = "EVENT_COMMAND_RECEIVED";
  static constexpr const char* EVENT_COMMAND_ERROR = "EVENT_COMMAND_ERROR";
};

}  // namespace pelloria
