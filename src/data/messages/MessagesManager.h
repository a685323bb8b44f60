// The mailbox: received gifts and requests, accepting and answering them, and the per-friend
// send times kept in the local store "userMessages".
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "data/messages/MailMessage.h"
#include "data/messages/RequestMessage.h"
#include "tarnquill/events/CallbackEventDispatcher.h"
#include "tarnquill/utils/Service.h"

namespace platform {
class LocalStore;
}  // namespace platform

namespace pelloria {

class User;

class MessagesManager : public tarnquill::CallbackEventDispatcher, public tarnquill::Service<MessagesManager> {
 public:
  static constexpr const char* EVENT_MESSAGE_REMOVED = "EVENT_MESSAGE_REMOVED";
  static constexpr const char* STORE_NAME = "userMessages";

  using Messages = std::vector<std::shared_ptr<MailMessage>>;
  using Requests = std::vector<std::shared_ptr<RequestMessage>>;

  // The manager, made (and its store opened) on first use.
  static MessagesManager& instance();
  static bool exists() { return Service::instance != nullptr; }
  // Drops the manager (a new run, or a test starting over).
  static void reset();

  ~MessagesManager() override;

  // The inbox, in order of arrival.
  const Messages& messages() const { return messages_; }
  // Appended once, and a message with the server id of one listed not at all; false when it
  // was not added. It leaves the inbox when it reports "EVENT_MESSAGE_SENT".
  bool addMessage(const std::shared_ptr<MailMessage>& message);
  // Takes it out, with "EVENT_MESSAGE_REMOVED" carrying the message.
  void removeMessage(const std::shared_ptr<MailMessage>& message);
  // Empties the inbox without events (logout).
  void clear();
  // Drops, without events, the key gifts that can no longer be applied.
  void removeInapplicableMessages();
  // Some message could be applied now.
  bool hasSelectableMessages() const;

  // Answers the requests not yet answered and accepts everything else.
  void acceptMessages(const Messages& list);
  // Sends the answer gifts (without recording send times); the answered ones are then accepted.
  void answerRequests(const Requests& requests);
  void sendGifts(const Messages& gifts, bool saveTime = true, std::function<void()> callback = nullptr);
  // The accept command's reply: applies each processed gift to the record, marks the messages
  // processed, then saves the record with a synchronisation. A message already processed is
  // passed over, so a gift is never applied twice.
  void onMessagesAccepted(const Messages& processed);

  // Requests whose answer went out and is not settled yet; none when there are none.
  const std::optional<Requests>& processingRequests() const { return processingRequests_; }

  // The friends' send times from the store / into the store; only while connected.
  void load();
  void save();

 private:
  MessagesManager();
  void onMessageSentEvent(const tarnquill::EventArgs& args);
  void onAnswersSent();
  static void applyGift(User& user, const MailMessage& message);

  // The manager made on first use.
  static inline std::unique_ptr<MessagesManager> owned_;

  std::shared_ptr<platform::LocalStore> sharedObject_;
  Messages messages_;
  std::optional<Requests> processingRequests_;
  // Last: the object is current once the members above exist, and no longer before they go.
  Current current_{this};
};

}  // namespace pelloria
