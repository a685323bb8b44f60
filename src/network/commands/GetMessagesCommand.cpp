// The player's mail.
#include "network/commands/GetMessagesCommand.h"

#include "data/messages/MailMessage.h"
#include "data/messages/MessageTypes.h"
#include "data/messages/MessagesManager.h"
#include "data/messages/RequestMessage.h"

namespace pelloria {

// Asks for the mail with the account parameters and turns each usable entry of the reply into a
// gift or a request tied to a known friend; the list is tidied before the mailbox and its counter
// are refreshed, so they follow the final list.
void GetMessagesCommand::setParams(nlohmann::ordered_json& params) { setAccountParams(params); }

void GetMessagesCommand::onDecodedResponse(const nlohmann::json& data) {
  MessagesManager& mail = MessagesManager::instance();
  readEntries(data, "messages", {"id", "type", "item", "account_id_from"}, [&](const nlohmann::json& entry) {
    const auto id = intOf(entry, "id");
    const auto type = intOf(entry, "type");
    const auto item = intOf(entry, "item");
    // An unreadable number is told apart from a sender who is not found, which only skips the
    // entry.
    if (!id || !type || !item) return Entry::Malformed;
    auto friendRecord = findFriend(entry["account_id_from"]);
    if (!friendRecord) return Entry::Skipped;
    std::shared_ptr<MailMessage> message;
    if (*type == MessageTypes::GIFT) {
      message = std::make_shared<MailMessage>(MessageTypes::GIFT, *item, friendRecord, *id);
    } else if (*type == MessageTypes::REQUEST) {
      message = std::make_shared<RequestMessage>(*item, friendRecord, *id);
    } else {
      // A type that is neither gift nor request creates no message.
      return Entry::Skipped;
    }
    // The mail list may turn a message down; the entry then does not count as applied.
    return mail.addMessage(message) ? Entry::Applied : Entry::Skipped;
  });
  // Refreshes of the mail: the key gifts dropped also before the mailbox exists.
  mail.removeInapplicableMessages();
  if (auto* views = screens()) {
    views->updateMailbox();
    views->updateMailCounter();
  }
}

}  // namespace pelloria
