// A request from a friend (a life, a key, a booster for a level) with the gift that answers it.
#pragma once

#include <memory>

#include "data/messages/MailMessage.h"

namespace pelloria {

class RequestMessage : public MailMessage {
 public:
  RequestMessage(int itemId, std::shared_ptr<Friend> friendRecord, int id = -1);

  // The answer: a gift of the same item to the same friend, made on first use.
  const std::shared_ptr<MailMessage>& giftMessage();

 private:
  std::shared_ptr<MailMessage> giftMessage_;
};

}  // namespace pelloria
