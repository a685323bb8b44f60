// The mailbox and the per-friend send times.
#include "data/messages/MessagesManager.h"

#include <algorithm>

#include "data/messages/MessageItemTypes.h"
#include "data/user/ProfileManager.h"
#include "data/user/RecordLinks.h"
#include "data/user/User.h"
#include "platform/core/Trace.h"
#include "platform/store/LocalStore.h"

namespace pelloria {

using nlohmann::json;

// Keeps an inbox of mail, settles it with the server and applies accepted gifts to the current
// user. Accepting splits the mail: a request whose answer gift is not yet sent goes through
// answerRequests, and the rest goes straight to the accept command. Once the answers are out,
// onAnswersSent feeds the answered requests back into acceptMessages, where they now pass as
// ordinary mail. A processed message then leaves the inbox through its own event. Replies arrive
// by callback, so each callback checks a life token before touching the manager.
MessagesManager& MessagesManager::instance() {
  if (!Service::instance) owned_.reset(new MessagesManager());
  return *Service::instance;
}

void MessagesManager::reset() { owned_.reset(); }

MessagesManager::MessagesManager() : sharedObject_(platform::LocalStore::getLocal(STORE_NAME)) {}

// Messages are shared and may outlive the manager, so its listener is taken off each of them.
MessagesManager::~MessagesManager() {
  for (const auto& message : messages_) {
    message->removeEventListener(MailMessage::EVENT_MESSAGE_SENT, this, &MessagesManager::onMessageSentEvent);
  }
}

// Messages without a server id (-1) are compared by pointer only, so two separate ones for the
// same item can both be listed.
bool MessagesManager::addMessage(const std::shared_ptr<MailMessage>& message) {
  if (!message || std::find(messages_.begin(), messages_.end(), message) != messages_.end()) return false;
  // The same mail fetched again.
  if (message->id() != -1 &&
      std::any_of(messages_.begin(), messages_.end(), [&](const auto& m) { return m->id() == message->id(); })) {
    return false;
  }
  messages_.push_back(message);
  message->addEventListener(MailMessage::EVENT_MESSAGE_SENT, this, &MessagesManager::onMessageSentEvent);
  return true;
}

// Processed and sent messages share one event text, so this handler serves both. The sender is
// matched by address to find the shared pointer that removeMessage needs.
void MessagesManager::onMessageSentEvent(const tarnquill::EventArgs& args) {
  auto* sender = args.dispatcherAs<MailMessage>();
  auto it = std::find_if(messages_.begin(), messages_.end(), [sender](const auto& m) { return m.get() == sender; });
  if (it != messages_.end()) removeMessage(*it);
}

void MessagesManager::removeMessage(const std::shared_ptr<MailMessage>& message) {
  if (!message) return;
  // Kept alive through the event even when the inbox held the last reference.
  const std::shared_ptr<MailMessage> keep = message;
  // The listener goes even when the message turns out not to be listed; in that case no removal
  // event follows.
  keep->removeEventListener(MailMessage::EVENT_MESSAGE_SENT, this, &MessagesManager::onMessageSentEvent);
  auto it = std::find(messages_.begin(), messages_.end(), keep);
  if (it == messages_.end()) return;
  // Erased before the event, so a listener that looks at the inbox no longer finds the message.
  messages_.erase(it);
  dispatchEvent(EVENT_MESSAGE_REMOVED, keep);
}

void MessagesManager::clear() {
  for (const auto& message : messages_) {
    message->removeEventListener(MailMessage::EVENT_MESSAGE_SENT, this, &MessagesManager::onMessageSentEvent);
  }
  messages_.clear();
}

// Survivors are gathered in a second list, which keeps their order and avoids erasing during the
// walk. Only items of the key kind are tested; other mail stays even if it cannot be applied now.
// Without a current user nothing is dropped.
void MessagesManager::removeInapplicableMessages() {
  User* user = ProfileManager::currentUser;
  if (!user) return;
  Messages kept;
  for (const auto& message : messages_) {
    if (message->itemType() == MessageItemTypes::KEY_ITEM && !user->canBeApplied(*message)) {
      message->removeEventListener(MailMessage::EVENT_MESSAGE_SENT, this, &MessagesManager::onMessageSentEvent);
      continue;
    }
    kept.push_back(message);
  }
  messages_ = std::move(kept);
}

bool MessagesManager::hasSelectableMessages() const {
  User* user = ProfileManager::currentUser;
  if (!user) return false;
  return std::any_of(messages_.begin(), messages_.end(), [user](const auto& m) { return user->canBeApplied(*m); });
}

void MessagesManager::acceptMessages(const Messages& list) {
  Messages toAccept;
  Requests toAnswer;
  for (const auto& message : list) {
    if (!message) continue;
    if (message->isRequest()) {
      if (auto request = std::dynamic_pointer_cast<RequestMessage>(message)) {
        // This test ends the round trip: the first time through, the gift is unsent and the
        // request goes off to be answered; when onAnswersSent hands it back, the gift is
        // STATE_SENT and the request falls through to be accepted.
        if (request->giftMessage()->sendStatus() != MailMessage::STATE_SENT) {
          toAnswer.push_back(request);
          continue;
        }
      } else {
        platform::trace("a request without its answer gift is accepted unanswered");
      }
    }
    toAccept.push_back(message);
  }
  if (!toAccept.empty()) {
    // The reply can come after the manager has been dropped; the expired token then keeps the
    // callback from using a dangling this.
    std::weak_ptr<void> alive = lifeToken();
    RecordLinks::sync().acceptMessagesCommand(toAccept, [this, alive](const Messages& processed) {
      if (!alive.expired()) onMessagesAccepted(processed);
    });
  }
  if (!toAnswer.empty()) answerRequests(toAnswer);
}

void MessagesManager::onMessagesAccepted(const Messages& processed) {
  User* user = ProfileManager::currentUser;
  bool changed = false;
  for (const auto& message : processed) {
    if (!message || message->sendStatus() == MailMessage::STATE_PROCESSED) continue;
    // The gift is applied before the message is marked, and the status check above keeps a
    // repeated reply from applying it again.
    if (user && message->isGift()) applyGift(*user, *message);
    message->onMessageProcessed();
    changed = true;
  }
  // One save after the loop covers the whole batch; a reply that held only processed messages
  // saves nothing.
  if (user && changed) user->saveProfile(true);
}

void MessagesManager::applyGift(User& user, const MailMessage& message) {
  const int itemId = message.itemId();
  switch (message.itemType()) {
    case MessageItemTypes::LIFE_ITEM: {
      const int before = user.lives();
      // The stored count is read back because setLives may not take the extra life: going from 3
      // to 4 logs one life, while a count still at its old value logs none.
      user.setLives(before + 1);
      // A gift that met full lives added nothing, and nothing is logged.
      if (user.storedLives() > before) RecordLinks::logs().lifeGifted(1);
      break;
    }
    case MessageItemTypes::KEY_ITEM: {
      // Key ids are 20 plus the experiment, so item 23 is a key for experiment 3. A gift without a
      // friend passes a null id.
      const int experiment = MessageItemTypes::decodeKeyExperiment(itemId);
      const json friendId = message.getFriend() ? message.getFriend()->id() : json();
      if (user.canAddKeyGift(experiment, friendId)) user.addTicketToExperiment(experiment, friendId);
      break;
    }
    case MessageItemTypes::BOOSTER_LEVEL_ITEM:
      if (user.addBoosterLevel(itemId, 1)) RecordLinks::logs().boosterGifted(itemId, 1);
      break;
    default:
      break;
  }
}

// Puts each request on the processing list, then sends all their gifts in one command. The list is
// what recognises a request that is handed in again while its answer is under way.
void MessagesManager::answerRequests(const Requests& requests) {
  if (requests.empty()) return;
  if (!processingRequests_) processingRequests_.emplace();
  Messages gifts;
  for (const auto& request : requests) {
    // A request already on its way is not answered twice.
    if (!request ||
        std::find(processingRequests_->begin(), processingRequests_->end(), request) != processingRequests_->end()) {
      continue;
    }
    // Listed before the send, so onAnswersSent finds the request however soon the callback runs.
    processingRequests_->push_back(request);
    gifts.push_back(request->giftMessage());
  }
  // Reached when each request was null or already listed. A list that was only just created is
  // dropped again, so that an empty one is not left standing for "none".
  if (gifts.empty()) {
    if (processingRequests_->empty()) processingRequests_.reset();
    return;
  }
  std::weak_ptr<void> alive = lifeToken();
  sendGifts(gifts, false, [this, alive] {
    if (!alive.expired()) onAnswersSent();
  });
}

// The callback does not say which gifts it concerns, so the whole processing list is sorted by
// gift status. Of three requests with gifts sent, untouched and failed, the first is accepted, the
// second stays listed for a later callback, and the third is dropped from the list, which lets it
// be answered again.
void MessagesManager::onAnswersSent() {
  if (!processingRequests_) return;
  Messages answered;
  Requests pending;
  for (const auto& request : *processingRequests_) {
    const std::string& status = request->giftMessage()->sendStatus();
    if (status == MailMessage::STATE_SENT) answered.push_back(request);
    if (status == MailMessage::STATE_NONE) pending.push_back(request);
  }
  // The processing list is settled before acceptMessages runs, so nothing started from there sees
  // the finished requests as still under way.
  if (pending.empty()) {
    processingRequests_.reset();
  } else {
    processingRequests_ = std::move(pending);
  }
  if (!answered.empty()) acceptMessages(answered);
}

void MessagesManager::sendGifts(const Messages& gifts, bool saveTime, std::function<void()> callback) {
  RecordLinks::sync().sendMessagesCommand(gifts, saveTime, std::move(callback));
}

void MessagesManager::load() {
  if (!RecordLinks::social().isSocialConnected()) return;
  User* user = ProfileManager::currentUser;
  if (!user) return;
  const json list = sharedObject_->get("messages");
  if (!list.is_array()) return;
  // Entries that are malformed or belong to nobody among the user's friends are skipped; one
  // without "messages" hands the friend a null value to decode.
  for (const auto& entry : list) {
    if (!entry.is_object()) continue;
    auto id = entry.find("userId");
    if (id == entry.end()) continue;
    if (auto friendRecord = user->getFriend(*id)) friendRecord->decodeMessagesTime(entry.value("messages", json()));
  }
}

void MessagesManager::save() {
  if (!RecordLinks::social().isSocialConnected()) return;
  User* user = ProfileManager::currentUser;
  if (!user) return;
  // The list is built afresh from the current friends and replaces the stored one, so entries of
  // former friends disappear with the next save.
  json list = json::array();
  for (const auto& friendRecord : user->friends()) {
    list.push_back({{"userId", friendRecord->id()}, {"messages", friendRecord->encodeMessagesTime()}});
  }
  sharedObject_->set("messages", std::move(list));
  sharedObject_->flush();
}

}  // namespace pelloria
