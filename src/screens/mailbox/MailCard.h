// One row of the mailbox: a friend's gift or request with the friend's photo, name and the
// message's text and picture; shaded when it cannot be applied, checked while marked.
#pragma once

#include <any>
#include <memory>

#include "tarnquill/utils/view/IListItem.h"
#include "utils/helpers/HudText.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

class MailboxPopup;
class MailMessage;
class UserIcon;

class MailCard : public AbstractViewManager, public tarnquill::IListItem {
 public:
  MailCard(std::shared_ptr<platform::Clip> clip, MailboxPopup& popup);
  ~MailCard() override;

  std::shared_ptr<platform::DisplayObject> getViewComponent() override;
  // The item is a std::shared_ptr<MailMessage>.
  void updateContent(const std::any& item, int slot) override;
  void onSwipeStarted() override {}
  // The check mark as the popup's selection has it.
  void updateMark();
  // A tap: marks an unmarked message that can be applied, unmarks any other.
  void onTap();

  const std::shared_ptr<MailMessage>& message() const { return message_; }
  const std::shared_ptr<UserIcon>& friendIcon() const { return friendIcon_; }
  HudText friendName() const { return friendName_; }
  HudText messageText() const { return messageText_; }
  std::shared_ptr<platform::DisplayObject> part(const char* name) const;

 protected:
  void constructView() override;

 private:
  MailboxPopup& popup_;
  std::shared_ptr<MailMessage> message_;
  std::shared_ptr<UserIcon> friendIcon_;
  HudText friendName_;
  HudText messageText_;
  std::shared_ptr<platform::Container> giftContainer_;
};

}  // namespace pelloria
