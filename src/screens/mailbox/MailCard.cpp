// A row of the mailbox.
#include "screens/mailbox/MailCard.h"

#include "data/messages/MailMessage.h"
#include "data/user/Friend.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "screens/mailbox/MailboxPopup.h"
#include "screens/main/UserIcon.h"

namespace pelloria {

namespace {
// Fills one row of the mailbox from a message and turns taps into marking or unmarking it. The
// list hands messages in through updateContent, and a row can be given another message at any
// time. The selection itself belongs to the popup: onTap asks it to change and updateMark reads it
// back, so the card keeps no mark of its own.
platform::ListenerId tapId(const void* owner) { return {owner, "MailCard::onTap"}; }

void setShown(const std::shared_ptr<platform::DisplayObject>& object, bool on) {
  if (object) object->setVisible(on);
}
}  // namespace

MailCard::MailCard(std::shared_ptr<platform::Clip> clip, MailboxPopup& popup)
    : AbstractViewManager(std::move(clip)), popup_(popup) {}

MailCard::~MailCard() {
  // The listener is found by the same owner and name as in constructView, so both have to go
  // through tapId.
  if (viewComponent) viewComponent->removeEventListener(platform::Event::CLICK, tapId(this));
}

void MailCard::constructView() {
  AbstractViewManager::constructView();
  if (!viewComponent) return;
  if (auto icon = viewComponent->getChildByNameAs<platform::Clip>("friendIcon"))
    friendIcon_ = AbstractViewManager::create<UserIcon>(icon);
  friendName_ = HudText::find(viewComponent, "friendName");
  messageText_ = HudText::find(viewComponent, "messageText");
  giftContainer_ = viewComponent->getChildByNameAs<platform::Container>("giftContainer");
  viewComponent->setButtonMode(true);
  viewComponent->addEventListener(
      platform::Event::CLICK, tapId(this), [this](platform::Event&) { onTap(); }, lifeToken());
}

std::shared_ptr<platform::DisplayObject> MailCard::getViewComponent() { return viewComponent; }

std::shared_ptr<platform::DisplayObject> MailCard::part(const char* name) const {
  return viewComponent ? viewComponent->getChildByName(name) : nullptr;
}

void MailCard::updateContent(const std::any& item, int) {
  // The pointer form of any_cast gives null instead of throwing when the item holds another type;
  // the row then has no message and ignores taps.
  const auto* message = std::any_cast<std::shared_ptr<MailMessage>>(&item);
  message_ = message ? *message : nullptr;
  if (!message_ || !viewComponent) return;
  setShown(part("giftBackground"), message_->isGift());
  setShown(part("requestBackground"), !message_->isGift());
  // A message may come without a friend; the name is then emptied so that the former sender's does
  // not stay.
  Friend* sender = message_->getFriend().get();
  if (friendIcon_) friendIcon_->setUser(sender);
  friendName_.setText(sender ? sender->firstName() : std::string());
  messageText_.setText(message_->getMessageText());
  if (giftContainer_) {
    // The row is reused, so the previous message's picture has to go even when the new one has
    // none.
    giftContainer_->removeChildren();
    if (auto icon = message_->getMessageIcon()) giftContainer_->addChild(icon);
  }
  const bool applicable = MailboxPopup::canBeApplied(*message_);
  setShown(part("shadeMailbox"), !applicable);
  // Only the cursor changes here; the click listener stays on, and onTap does the test for
  // messages that cannot be applied.
  viewComponent->setUseHandCursor(applicable);
  updateMark();
}

void MailCard::updateMark() { setShown(part("checkmark"), message_ && popup_.isMessageMarked(*message_)); }

void MailCard::onTap() {
  if (!message_) return;
  if (!popup_.isMessageMarked(*message_) && MailboxPopup::canBeApplied(*message_)) {
    popup_.markMessage(message_);
  } else {
    // Also reached for an unmarked message that cannot be applied; unmarkMessage finds nothing to
    // erase and returns.
    popup_.unmarkMessage(message_);
  }
  updateMark();
}

}  // namespace pelloria
