// The layout check's looks of the mailbox: rows of each kind with long names, all of them
// marked, the empty mailbox, the not-connected layout and the titles of its three types.
#include "content/layout/LayoutScene.h"

#include <memory>

#include "data/messages/MailMessage.h"
#include "data/messages/MessageItemTypes.h"
#include "data/messages/MessageTypes.h"
#include "data/messages/MessagesManager.h"
#include "data/messages/RequestMessage.h"
#include "data/user/Friend.h"
#include "data/user/User.h"
#include "screens/ScreenManager.h"
#include "screens/mailbox/MailboxPopup.h"
#include "social/SocialManager.h"

namespace pelloria::test {

PELLORIA_LAYOUT_SCENE(mailbox) {
  auto& screens = run.screens();
  auto sender = std::make_shared<Friend>("9001");
  sender->setFirstName("Christopher");
  run.user().addFriend(sender);
  SocialManager::instance->setIsSocialConnected(true);
  MessagesManager& mail = MessagesManager::instance();
  mail.clear();
  const int lives = run.user().lives();
  run.user().setLives(run.user().maxLives() - 1);
  int id = 900;
  // The longest texts: the key's request and gift, then a life, balls and time.
  mail.addMessage(std::make_shared<MailMessage>(MessageTypes::GIFT, MessageItemTypes::encodeKeyId(1), sender, ++id));
  mail.addMessage(std::make_shared<RequestMessage>(MessageItemTypes::encodeKeyId(1), sender, ++id));
  mail.addMessage(std::make_shared<MailMessage>(MessageTypes::GIFT, MessageItemTypes::LIFE_ITEM, sender, ++id));
  screens.showMainScreen(false);
  screens.showMailboxScreen();
  run.settle();
  run.look("mailbox-rows");
  screens.mailboxPopup->setMessagesSelected(true);
  screens.mailboxPopup->updateView();
  run.settle();
  run.look("mailbox-all-marked");
  for (const int type : {MailboxPopup::SCREEN_HELP, MailboxPopup::SCREEN_INVITE}) {
    screens.mailboxPopup->setScreenType(type);
    run.look("mailbox-type-" + std::to_string(type));
  }
  mail.clear();
  screens.mailboxPopup->setScreenType(MailboxPopup::SCREEN_GIFTS);
  run.settle();
  run.look("mailbox-empty");
  SocialManager::instance->setIsSocialConnected(false);
  screens.mailboxPopup->updateView();
  run.settle();
  run.look("mailbox-not-connected");
  screens.mailboxPopup->hide();
  run.settle();
  run.user().clearFriends();
  run.user().setLives(lives);
}

}  // namespace pelloria::test
