// The mailbox: the gifts and requests that friends sent, newest first, three rows at a time;
// the player marks some or all of them and accepts them. Without a social-network connection
// it offers the connect button instead.
#pragma once

#include <memory>
#include <vector>

#include "data/messages/MessagesManager.h"
#include "screens/AbstractPopupScreen.h"
#include "utils/helpers/HudText.h"

namespace tarnquill {
class CustomButton;
class PixelListScrollView;
}  // namespace tarnquill

namespace pelloria {

class MailCard;

class MailboxPopup : public AbstractPopupScreen {
 public:
  static constexpr const char* CLASS_NAME = "mailboxScreenClip";
  static constexpr int SCREEN_GIFTS = 0;
  static constexpr int SCREEN_HELP = 1;
  static constexpr int SCREEN_INVITE = 2;
  // Card slots "mailMessage0".. in "mailContainer": one above the view, three in it.
  static constexpr int SLOTS = 6;
  static constexpr int VISIBLE_ROWS = 3;

  using Messages = MessagesManager::Messages;

  MailboxPopup();
  ~MailboxPopup() override;

  // The list at its first row and nothing marked.
  void show() override;
  // Rows, slots, arrows, the connected or not connected parts and the buttons; also while
  // hidden, so the next showing is right.
  void updateView() override;
  // The rows from the mail list, the most recently added first.
  void updateContent();

  // The selection; a message that cannot be applied is never marked.
  void markMessage(const std::shared_ptr<MailMessage>& message);
  void unmarkMessage(const std::shared_ptr<MailMessage>& message);
  bool isMessageMarked(const MailMessage& message) const;
  // Every row that can be applied is marked (also when there is none).
  bool isAllMessagesSelected() const;
  // True marks every row that can be applied, false unmarks every message.
  void setMessagesSelected(bool selected);
  const Messages& selectedMessages() const { return selectedMessages_; }

  // The player's record can apply the message now.
  static bool canBeApplied(const MailMessage& message);

  const Messages& content() const { return content_; }
  // The row shown first in the view.
  int firstShownRow() const;
  tarnquill::PixelListScrollView* list() const { return list_.get(); }
  const std::vector<std::shared_ptr<MailCard>>& cards() const { return cards_; }
  const std::shared_ptr<AnimatedCustomButton>& selectAllButton() const { return selectAllButton_; }
  const std::shared_ptr<AnimatedCustomButton>& acceptButton() const { return acceptButton_; }
  const std::shared_ptr<AnimatedCustomButton>& connectButton() const { return connectButton_; }
  const std::shared_ptr<tarnquill::CustomButton>& arrowUp() const { return arrowUp_; }
  const std::shared_ptr<tarnquill::CustomButton>& arrowDown() const { return arrowDown_; }
  std::shared_ptr<platform::DisplayObject> part(const char* name) const;

  // The buttons' handlers (the arrows step one row).
  void onArrowUp();
  void onArrowDown();
  void onSelectAll();
  void onAccept();
  void onConnect();

 protected:
  void constructView() override;
  void onShown() override;
  void onHidden() override;

 private:
  void updateCards();
  void updateArrows();
  void updateButtons();
  void setPartShown(const std::shared_ptr<AnimatedCustomButton>& part, bool on);
  void listenToMail(bool on);
  void onMessageRemoved(const tarnquill::EventArgs& args);

  Messages content_;
  Messages selectedMessages_;
  std::vector<std::shared_ptr<MailCard>> cards_;
  std::unique_ptr<tarnquill::PixelListScrollView> list_;
  std::shared_ptr<AnimatedCustomButton> selectAllButton_;
  std::shared_ptr<AnimatedCustomButton> acceptButton_;
  std::shared_ptr<AnimatedCustomButton> connectButton_;
  std::shared_ptr<tarnquill::CustomButton> arrowUp_;
  std::shared_ptr<tarnquill::CustomButton> arrowDown_;
  bool listeningToMail_ = false;
};

}  // namespace pelloria
