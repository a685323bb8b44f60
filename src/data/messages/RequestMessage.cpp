// A request from a friend with the gift that answers it.
#include "data/messages/RequestMessage.h"

#include "data/messages/MessageTypes.h"

namespace pelloria {

RequestMessage::RequestMessage(int itemId, std::shared_ptr<Friend> friendRecord, int id)
    : MailMessage(MessageTypes::REQUEST, itemId, std::move(friendRecord), id) {}

const std::shared_ptr<MailMessage>& RequestMessage::giftMessage() {
  if (!giftMessage_) giftMessage_ = std::make_shared<MailMessage>(MessageTypes::GIFT, itemId(), getFriend());
  return giftMessage_;
}

}  // namespace pelloria
