// The game server as the player's record sees it: synchronisations, the daily gift and mail.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pelloria {

class MailMessage;

class RecordSync {
 public:
  using Messages = std::vector<std::shared_ptr<MailMessage>>;

  virtual ~RecordSync() = default;

  // Queues the full synchronisation (the whole record and the change logs; the server's record
  // is adopted). The callback, when given, runs once it ends, told whether it ended in an error.
  virtual void fullSyncCommand(std::function<void(bool isError)> callback) = 0;
  // Queues the partial synchronisation (the whole record, without the logs).
  virtual void partialSyncCommand() = 0;
  // Sends the daily-gift day (read from the record) and the cycle instant; the callback, when
  // given, runs once the command ends, with an answer or an error.
  virtual void saveDailyGiftCommand(std::optional<int64_t> startTime, std::function<void()> callback) = 0;
  // Sends mail. The reply reports onMessageSent (with the reply's local time when save is
  // true) or onMessageSendError for each message, then saves the send times when save is true;
  // the callback, when given, runs once the command ends.
  virtual void sendMessagesCommand(Messages messages, bool save, std::function<void()> callback) = 0;
  // Accepts received mail. Once the command ends, onProcessed gets the messages the server
  // processed (the mailbox applies them to the record), and none when the command failed.
  virtual void acceptMessagesCommand(Messages messages, std::function<void(const Messages& processed)> onProcessed) = 0;
  // Forgets the server's id of this player's game record (also in the store "network").
  virtual void clearSharedData() = 0;
};

}  // namespace pelloria
