// A gift, request or invitation exchanged with a friend.
#include "data/messages/MailMessage.h"

#include "data/DataHooks.h"
#include "data/boosters/BoosterType.h"
#include "data/messages/MessageItemTypes.h"
#include "data/messages/MessageTypes.h"
#include "data/user/Friend.h"
#include "data/user/RecordLinks.h"

namespace pelloria {

namespace {

// The booster kind of a booster-for-level item, or -1.
int levelBoosterKind(int itemId) {
  const auto decoded = MessageItemTypes::decodeBoosterLevelId(itemId);
  // The decoded value's first element is the booster kind. An id that does not decode gives -1 in
  // place of an error, so callers can compare the result directly.
  return decoded ? (*decoded)[0] : -1;
}

std::shared_ptr<platform::DisplayObject> art(const std::optional<std::string>& className) {
  // With no class name the display is not asked at all, and the caller gets a null picture.
  return className ? RecordLinks::display().createArt(*className) : nullptr;
}

}  // namespace

// The item's type is decoded from the id once and kept with it; the item helpers that take an id
// decode it themselves, as they serve items without a message.
MailMessage::MailMessage(int messageType, int itemId, std::shared_ptr<Friend> friendRecord, int id)
    : messageType_(messageType),
      itemId_(itemId),
      itemType_(MessageItemTypes::decodeItemType(itemId)),
      friend_(std::move(friendRecord)),
      id_(id) {}

bool MailMessage::isGift() const { return messageType_ == MessageTypes::GIFT; }
bool MailMessage::isRequest() const { return messageType_ == MessageTypes::REQUEST; }
bool MailMessage::isInvite() const { return messageType_ == MessageTypes::INVITE_FRIEND; }

std::optional<std::string> MailMessage::itemTypeIconClass(int itemId) {
  switch (MessageItemTypes::decodeItemType(itemId)) {
    case MessageItemTypes::LIFE_ITEM:
      return "giftHeart";
    case MessageItemTypes::KEY_ITEM:
      return "giftKey";
    case MessageItemTypes::BOOSTER_LEVEL_ITEM:
      // Of the boosters for a level, only extra balls and extra time have a picture; the other
      // kinds give none.
      if (levelBoosterKind(itemId) == BoosterType::TYPE_ADD_BALLS) return "giftMoves";
      if (levelBoosterKind(itemId) == BoosterType::TYPE_ADD_TIME) return "giftTime";
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

std::optional<std::string> MailMessage::itemTypeAskIconClass(int itemId) {
  switch (MessageItemTypes::decodeItemType(itemId)) {
    case MessageItemTypes::LIFE_ITEM:
      return "askHeart";
    case MessageItemTypes::KEY_ITEM:
      // A key has no picture of its own for asking, so a request shows the same one as a gift.
      return "giftKey";
    case MessageItemTypes::BOOSTER_LEVEL_ITEM:
      if (levelBoosterKind(itemId) == BoosterType::TYPE_ADD_BALLS) return "askMoves";
      if (levelBoosterKind(itemId) == BoosterType::TYPE_ADD_TIME) return "askTime";
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

std::shared_ptr<platform::DisplayObject> MailMessage::getMessageIcon() const {
  // An invitation is settled before the item is looked at, so its item id has no effect on the
  // icon.
  if (isInvite()) return RecordLinks::display().createArt("giftInvite");
  return getMessageItemTypeIcon(itemId_);
}

std::shared_ptr<platform::DisplayObject> MailMessage::getMessageItemTypeIcon(int itemId) {
  return art(itemTypeIconClass(itemId));
}

std::shared_ptr<platform::DisplayObject> MailMessage::getMessageItemTypeAskIcon(int itemId) {
  return art(itemTypeAskIconClass(itemId));
}

std::string MailMessage::getMessageText() const { return getMessageItemTypeText(messageType_, itemId_); }

std::string MailMessage::getMessageItemTypeText(int messageType, int itemId) {
  if (messageType == MessageTypes::INVITE_FRIEND) return DataHooks::textOrNull("inviteRequestText");
  // Past this line the type is a gift or a request, which lets the single flag below choose
  // between the two texts.
  if (messageType != MessageTypes::GIFT && messageType != MessageTypes::REQUEST) return "Unknown Message";
  const bool gift = messageType == MessageTypes::GIFT;
  switch (MessageItemTypes::decodeItemType(itemId)) {
    case MessageItemTypes::LIFE_ITEM:
      return DataHooks::textOrNull(gift ? "lifeGiftText" : "lifeRequestText");
    case MessageItemTypes::KEY_ITEM:
      return DataHooks::textOrNull(gift ? "keyGiftText" : "keyRequestText");
    case MessageItemTypes::BOOSTER_LEVEL_ITEM:
      if (levelBoosterKind(itemId) == BoosterType::TYPE_ADD_BALLS) {
        return DataHooks::textOrNull(gift ? "ballsGiftText" : "ballsRequestText");
      }
      if (levelBoosterKind(itemId) == BoosterType::TYPE_ADD_TIME) {
        return DataHooks::textOrNull(gift ? "timeGiftText" : "timeRequestText");
      }
      // A booster other than balls or time leaves the switch here and ends in the same fallback
      // text as an unknown item type.
      break;
    default:
      break;
  }
  return "Unknown Gift Message";
}

void MailMessage::onMessageSent(std::optional<int64_t> time) {
  // Set before the event goes out, so that listeners already see the message as sent.
  sendStatus_ = STATE_SENT;
  // The friend and the trophies below outlive a listener that drops this message.
  std::weak_ptr<void> alive = lifeToken();
  dispatchEvent(EVENT_MESSAGE_SENT);
  // A listener may have released the last owner of this message. The expired token shows that, and
  // from then on neither *this nor a member may be touched.
  if (alive.expired()) return;
  RecordLinks::trophies().onGiftSent(*this);
  // Without a time or a friend the send still counts for the trophies; only the friend's record of
  // the last send is left alone.
  if (time && friend_) friend_->updateSentMessageTime(messageType_, itemId_, *time);
}

void MailMessage::onMessageProcessed() {
  sendStatus_ = STATE_PROCESSED;
  // The dispatch comes last on purpose here and in onMessageSendError: no member is used after it,
  // so a listener may drop the message without a token check. Code added after it would need the
  // check from onMessageSent.
  dispatchEvent(EVENT_MESSAGE_PROCESSED);
}

void MailMessage::onMessageSendError() {
  sendStatus_ = STATE_SENT_ERROR;
  dispatchEvent(EVENT_MESSAGE_SEND_ERROR);
}

}  // namespace pelloria
