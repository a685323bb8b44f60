// Sends gifts and requests to friends.
#include "network/commands/SendMessagesCommand.h"

#include "analytics/AnalyticsManager.h"
#include "data/messages/MailMessage.h"
#include "data/messages/MessagesManager.h"
#include "data/user/Friend.h"
#include "data/user/RecordLinks.h"
#include "platform/core/Trace.h"
#include "platform/time/Clock.h"

namespace pelloria {

// Sends a batch of messages and matches the reply's entries back to them. The request lists each
// message that has a friend; the reply is paired by type, item and friend, since the messages have
// no server id yet. A paired message takes its id and is told whether it was sent or refused. The
// flag `save` decides whether send times are kept, which analytics call is made and whether the
// mail store is saved.
SendMessagesCommand::SendMessagesCommand(Messages messages, bool save)
    : FriendsCommand(SERVICE), messages_(std::move(messages)), save_(save) {}

void SendMessagesCommand::setParams(nlohmann::ordered_json& params) {
  setAccountParams(params);
  // Copied from what setAccountParams has just written, so that call must come first.
  const nlohmann::json from = params["account_id"];
  const int platformId = RecordLinks::social().platformId();
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  size_t unaddressed = 0;
  for (const auto& message : messages_) {
    if (!message || !message->getFriend()) {
      // Nobody to send it to: it stays unsent.
      ++unaddressed;
      continue;
    }
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    entry["type"] = message->messageType();
    entry["item"] = message->itemId();
    entry["account_id"] = message->getFriend()->id();
    entry["platform_id"] = platformId;
    entry["account_id_from"] = from;
    entry["platform_id_from"] = platformId;
    // The moment the body was built, set by getRequestParams before it calls here; the messages
    // share it with the metadata.
    entry["date_time"] = dateTime();
    list.push_back(std::move(entry));
  }
  if (unaddressed > 0) platform::trace("network: {}: {} messages without a friend left out", SERVICE, unaddressed);
  params["messages"] = std::move(list);
}

void SendMessagesCommand::onDecodedResponse(const nlohmann::json& data) {
  // One time for every message of the reply, on the phone's clock.
  const std::optional<int64_t> sentAt = save_ ? std::optional<int64_t>(platform::Clock::wallMillis()) : std::nullopt;
  readEntries(data, "messages", {"id", "account_id", "type", "item", "processed_status"},
              [&](const nlohmann::json& entry) {
                const auto id = intOf(entry, "id");
                const auto type = intOf(entry, "type");
                const auto item = intOf(entry, "item");
                const nlohmann::json& processed = entry["processed_status"];
                // Only a real boolean is taken: 1 or "true" makes the entry malformed, before any
                // message is touched.
                if (!id || !type || !item || !processed.is_boolean()) return Entry::Malformed;
                std::shared_ptr<MailMessage> match;
                for (const auto& message : messages_) {
                  // An id of -1 marks a message the server has not numbered yet. Two equal gifts
                  // to one friend are told apart by this: the entry with id 71 takes the first,
                  // which then no longer matches, and the entry with id 72 takes the second.
                  if (message && message->id() == -1 && message->messageType() == *type && message->itemId() == *item &&
                      message->getFriend() && Friend::sameId(message->getFriend()->id(), entry["account_id"])) {
                    match = message;
                    break;
                  }
                }
                if (!match) return Entry::Skipped;
                // The id is set for a refused message too, so it is not matched again.
                match->setId(*id);
                if (processed.get<bool>()) {
                  // Without `save` this passes an empty time.
                  match->onMessageSent(sentAt);
                  if (AnalyticsManager* analytics = AnalyticsManager::instance) {
                    if (save_) {
                      analytics->onMessageSent(match.get());
                    } else {
                      analytics->onResponseSent(*match);
                    }
                  }
                } else {
                  match->onMessageSendError();
                }
                return Entry::Applied;
              });
  // The send times, for the next day's limits.
  if (save_) MessagesManager::instance().save();
}

}  // namespace pelloria
