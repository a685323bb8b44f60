// Accepts received mail.
#include "network/commands/AcceptMessagesCommand.h"

#include <algorithm>

#include "data/messages/MailMessage.h"
#include "data/messages/MessageItemTypes.h"
#include "network/entities/GameEntity.h"

namespace pelloria {

// Asks the server to accept a set of mails and works out which of them it processed. The request
// sends their ids; the reply's ids are matched back to the same message objects, which are
// collected in processed_. refreshViews reads that list afterwards, so it has to run after the
// reply was read.
AcceptMessagesCommand::AcceptMessagesCommand(Messages messages)
    : FriendsCommand(SERVICE), messages_(std::move(messages)) {}

void AcceptMessagesCommand::setParams(nlohmann::ordered_json& params) {
  setAccountParams(params);
  nlohmann::ordered_json ids = nlohmann::ordered_json::array();
  for (const auto& message : messages_) {
    if (message) ids.push_back(message->id());
  }
  params["message_ids"] = std::move(ids);
}

void AcceptMessagesCommand::onDecodedResponse(const nlohmann::json& data) {
  processed_.clear();
  // The entries are bare ids, not objects, so no keys are required. For a gift with id 7, the
  // reply [7, 7, 9] applies the first entry and skips the second, and 9 is skipped too when no
  // message has it.
  readEntries(data, "processed_messages_id", {}, [this](const nlohmann::json& entry) {
    const auto id = GameEntity::coerceInt(entry);
    if (!id) return Entry::Malformed;
    auto it = std::find_if(messages_.begin(), messages_.end(), [&](const auto& m) { return m && m->id() == *id; });
    if (it == messages_.end()) return Entry::Skipped;
    const std::shared_ptr<MailMessage>& message = *it;
    // Only gifts and requests are accepted, each once.
    if (!message->isGift() && !message->isRequest()) return Entry::Skipped;
    if (std::find(processed_.begin(), processed_.end(), message) != processed_.end()) return Entry::Skipped;
    processed_.push_back(message);
    return Entry::Applied;
  });
}

void AcceptMessagesCommand::refreshViews() {
  if (isError() || processed_.empty()) return;
  NetworkManager::Screens* views = screens();
  if (!views) return;
  // Refreshes of the accepted mail.
  views->updateMailCounter();
  views->updateMailbox();
  // The elements need no null check here, because the search above matches only non-null messages.
  const bool levelBooster = std::any_of(processed_.begin(), processed_.end(), [](const auto& m) {
    return m->isGift() && m->itemType() == MessageItemTypes::BOOSTER_LEVEL_ITEM;
  });
  if (levelBooster) views->updateMapView();
}

}  // namespace pelloria
