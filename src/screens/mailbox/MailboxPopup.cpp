// The mailbox popup.
#include "screens/mailbox/MailboxPopup.h"

#include <algorithm>
#include <any>

#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "platform/display/Clip.h"
#include "screens/PopupArt.h"
#include "screens/ScreenManager.h"
#include "screens/mailbox/MailCard.h"
#include "social/SocialManager.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/ClassHelper.h"
#include "tarnquill/utils/view/PixelListScrollView.h"

namespace pelloria {

namespace {

// Lists the user's messages in a scrolling set of reused rows and lets the user mark some and
// accept them together. updateView is the central refresh: it copies the messages from the manager
// into content_, trims the selection to them, and then brings the list, arrows, notices and
// buttons into line. selectedMessages_ is the one record of what is marked; cards and buttons read
// it and have to be refreshed after it changes. Removals are heard only while the popup is shown.
tarnquill::ListenerId removedId(const void* owner) { return {owner, "MailboxPopup::onMessageRemoved"}; }
tarnquill::ListenerId syncedId(const void* owner) { return {owner, "MailboxPopup::onSynced"}; }

void setShown(const std::shared_ptr<platform::DisplayObject>& object, bool on) {
  if (object) object->setVisible(on);
}

bool isConnected() { return SocialManager::instance && SocialManager::instance->isSocialConnected(); }

}  // namespace

MailboxPopup::MailboxPopup()
    : AbstractPopupScreen(popupArt(CLASS_NAME), tarnquill::ClassHelper::createClipByName(ANIMATION_TOP),
                          ScreenConfigs::mailboxScreenTexts) {}

MailboxPopup::~MailboxPopup() { listenToMail(false); }

void MailboxPopup::constructView() {
  AbstractPopupScreen::constructView();
  addScreenType(SCREEN_GIFTS, {part("mailboxTitle")});
  addScreenType(SCREEN_HELP, {part("helpFriendsTitle")});
  addScreenType(SCREEN_INVITE, {part("inviteFriendsTitle")});

  auto container = viewComponent ? viewComponent->getChildByNameAs<platform::Container>("mailContainer") : nullptr;
  tarnquill::ListScrollView::Items slots;
  for (int i = 0; i < SLOTS && container; ++i) {
    auto slot = container->getChildByNameAs<platform::Clip>("mailMessage" + std::to_string(i));
    if (!slot) continue;  // a missing slot is left out
    // The card keeps a reference to this popup and asks it for the marks, so it must not be used
    // after the popup is gone.
    auto card = AbstractViewManager::create<MailCard>(slot, *this);
    // The same card goes to two places: cards_ serves to refresh the check marks, slots feeds the
    // list.
    cards_.push_back(card);
    slots.push_back(card);
  }
  // Rows outside the view stay under the mask while they slide in.
  if (auto mask = part("mailMask"); mask && container) container->setMask(mask);
  // The list starts without content; updateView supplies the rows.
  list_ = std::make_unique<tarnquill::PixelListScrollView>(std::move(slots), tarnquill::ListScrollView::Content{},
                                                           container, false);
  list_->setCentered(false);
  list_->setInvisibleSlots(1);
  list_->setVisibleSlots(VISIBLE_ROWS);
  // The arrows depend on the first shown row, so they are worked out again once a scroll has
  // ended.
  list_->addEventListener(
      tarnquill::ListScrollView::EVENT_SCROLL_FINISHED, tarnquill::ListenerId{this, "MailboxPopup::onScrolled"},
      [this](const tarnquill::EventArgs&) { updateArrows(); }, lifeToken());

  arrowUp_ = initButton("arrowUp", [this](platform::Event&) { onArrowUp(); });
  arrowDown_ = initButton("arrowDown", [this](platform::Event&) { onArrowDown(); });
  selectAllButton_ = initAnimatedCustomButton(
      "selectAllButton", 1, [this](platform::Event&) { onSelectAll(); }, true);
  acceptButton_ = initAnimatedCustomButton("acceptButton", 2, [this](platform::Event&) { onAccept(); });
  connectButton_ = initAnimatedCustomButton("connectButton", 1, [this](platform::Event&) { onConnect(); });
  setScreenType(SCREEN_GIFTS);
}

std::shared_ptr<platform::DisplayObject> MailboxPopup::part(const char* name) const {
  return viewComponent ? viewComponent->getChildByName(name) : nullptr;
}

bool MailboxPopup::canBeApplied(const MailMessage& message) {
  // Without a current user no message can be applied, and so none can be marked.
  User* user = ProfileManager::currentUser;
  return user && user->canBeApplied(message);
}

int MailboxPopup::firstShownRow() const { return list_ ? list_->centralContentIndex() : 0; }

// ---- Showing and hiding ---------------------------------------------------------------------

void MailboxPopup::show() {
  // Back to the first row before the popup appears, so that an earlier scroll position does not
  // carry over.
  if (list_) {
    list_->setCentralContentIndex(0);
    list_->showCenterPosition();
  }
  AbstractPopupScreen::show();
  // Each showing starts with nothing marked; the cards and buttons are refreshed after the
  // clearing because they read this list.
  selectedMessages_.clear();
  updateCards();
  updateButtons();
}

void MailboxPopup::onShown() {
  listenToMail(true);
  updateButtons();
  AbstractPopupScreen::onShown();
}

void MailboxPopup::onHidden() {
  listenToMail(false);
  // Besides emptying the selection this refreshes the cards and buttons, so no check mark is left
  // for the next showing.
  setMessagesSelected(false);
  AbstractPopupScreen::onHidden();
}

void MailboxPopup::listenToMail(bool on) {
  // The flag makes repeated calls harmless: the destructor asks to stop listening even if onHidden
  // has already done so.
  if (on == listeningToMail_) return;
  // When the manager no longer exists there is nothing to unsubscribe from, so only the flag is
  // reset and instance() is not called.
  if (!on && !MessagesManager::exists()) {
    listeningToMail_ = false;
    return;
  }
  MessagesManager& mail = MessagesManager::instance();
  if (on) {
    mail.addEventListener(
        MessagesManager::EVENT_MESSAGE_REMOVED, removedId(this),
        [this](const tarnquill::EventArgs& args) { onMessageRemoved(args); }, lifeToken());
  } else {
    mail.removeEventListener(MessagesManager::EVENT_MESSAGE_REMOVED, removedId(this));
  }
  listeningToMail_ = on;
}

void MailboxPopup::onMessageRemoved(const tarnquill::EventArgs& args) {
  const auto message = args.getOr<std::shared_ptr<MailMessage>>(0, std::shared_ptr<MailMessage>());
  if (!message) return;
  content_.erase(std::remove(content_.begin(), content_.end(), message), content_.end());
  selectedMessages_.erase(std::remove(selectedMessages_.begin(), selectedMessages_.end(), message),
                          selectedMessages_.end());
  // This reads the list again from the manager and also corrects the scroll position, arrows and
  // buttons.
  updateView();
}

// ---- The rows -------------------------------------------------------------------------------

void MailboxPopup::updateContent() {
  content_.clear();
  // Tested after the clearing, so without a manager the mailbox is empty rather than out of date.
  if (!MessagesManager::exists()) return;
  const Messages& mail = MessagesManager::instance().messages();
  // Copied in reverse: messages held as A, B, C are listed as C, B, A.
  content_.assign(mail.rbegin(), mail.rend());
}

void MailboxPopup::updateView() {
  AbstractPopupScreen::updateView();
  updateContent();
  // The selection keeps only what is still listed.
  selectedMessages_.erase(std::remove_if(selectedMessages_.begin(), selectedMessages_.end(),
                                         [this](const auto& m) {
                                           // Compares pointers, not contents: a message that comes
                                           // back as a new object loses its mark.
                                           return std::find(content_.begin(), content_.end(), m) == content_.end();
                                         }),
                          selectedMessages_.end());
  if (list_) {
    // Each row holds a std::shared_ptr<MailMessage>, the exact type MailCard::updateContent casts
    // to; another pointer type would leave the cards without a message.
    tarnquill::ListScrollView::Content rows(content_.begin(), content_.end());
    list_->setContent(std::move(rows));
    // Rows taken out at the end of the list do not leave the view empty.
    const int last = std::max(0, static_cast<int>(content_.size()) - VISIBLE_ROWS);
    // If 4 rows were visible, a list cut from 10 to 7 messages while at row 6 would go back to 7 −
    // 4 = 3. A running scroll is left alone.
    if (!list_->isScrolling() && list_->centralContentIndex() > last) list_->setCentralContentIndex(last);
    list_->updateView();
  }
  updateArrows();
  const bool connected = isConnected();
  // The two notices exclude each other: an empty list is reported only when connected, otherwise
  // the connection notice shows.
  setShown(part("noMail"), connected && content_.empty());
  setShown(part("mailboxNoFB"), !connected);
  setPartShown(connectButton_, !connected);
  // The trimming above can empty the selection, so the accept and select-all buttons are worked
  // out last.
  updateButtons();
}

void MailboxPopup::updateCards() {
  for (const auto& card : cards_) card->updateMark();
}

void MailboxPopup::updateArrows() {
  const int rows = static_cast<int>(content_.size());
  const int first = firstShownRow();
  if (arrowUp_) arrowUp_->setVisible(rows > 0 && first != 0);
  // With 10 rows of which 4 were visible, the arrow would show at first row 5, as 10 − 5 = 5 is
  // above 4, and be gone at row 6.
  if (arrowDown_) arrowDown_->setVisible(rows > 0 && rows - first > VISIBLE_ROWS);
}

void MailboxPopup::onArrowUp() {
  if (list_) list_->swipeLeft();
}

void MailboxPopup::onArrowDown() {
  if (list_) list_->swipeRight();
}

// ---- The selection --------------------------------------------------------------------------

void MailboxPopup::markMessage(const std::shared_ptr<MailMessage>& message) {
  // Keeps the selection free of duplicates and of messages that cannot be applied. The card's mark
  // is not touched here; MailCard::onTap refreshes it after the call.
  if (!message || isMessageMarked(*message) || !canBeApplied(*message)) return;
  selectedMessages_.push_back(message);
  updateButtons();
}

void MailboxPopup::unmarkMessage(const std::shared_ptr<MailMessage>& message) {
  auto it = std::find(selectedMessages_.begin(), selectedMessages_.end(), message);
  if (it == selectedMessages_.end()) return;
  selectedMessages_.erase(it);
  updateButtons();
}

bool MailboxPopup::isMessageMarked(const MailMessage& message) const {
  // The caller has only a reference, so the test is for the same object by address.
  return std::any_of(selectedMessages_.begin(), selectedMessages_.end(),
                     [&](const auto& m) { return m.get() == &message; });
}

bool MailboxPopup::isAllMessagesSelected() const {
  // Messages that cannot be applied do not count against "all". An empty list gives true, which is
  // why updateButtons asks only when something can be applied.
  return std::all_of(content_.begin(), content_.end(),
                     [this](const auto& m) { return !canBeApplied(*m) || isMessageMarked(*m); });
}

void MailboxPopup::setMessagesSelected(bool selected) {
  // Cleared in both cases, so selecting all starts afresh and cannot add a message twice that was
  // already marked by hand.
  selectedMessages_.clear();
  if (selected) {
    for (const auto& message : content_) {
      if (canBeApplied(*message)) selectedMessages_.push_back(message);
    }
  }
  updateCards();
  updateButtons();
}

// ---- Buttons --------------------------------------------------------------------------------

void MailboxPopup::setPartShown(const std::shared_ptr<AnimatedCustomButton>& part, bool on) {
  // Leaving when nothing changes matters because updateButtons runs after each change of the
  // selection and would otherwise start the show animation again.
  if (!part || part->visible() == on) return;
  if (!on) {
    part->hide();
    part->setVisible(false);
    return;
  }
  part->setVisible(true);
  // Before the show animation has ended the popup starts the appear animations itself.
  if (isShown) part->show();
}

// Derives both buttons from the content and the selection. The select-all toggle follows the
// marks: unmarking one message by hand turns it off, marking the last one that can be applied
// turns it on.
void MailboxPopup::updateButtons() {
  const bool applicable = std::any_of(content_.begin(), content_.end(), [](const auto& m) { return canBeApplied(*m); });
  setPartShown(selectAllButton_, applicable);
  // Hidden, it keeps its state: a select-all that marked none stays off.
  if (selectAllButton_ && applicable) selectAllButton_->button()->setSelected(isAllMessagesSelected());
  setPartShown(acceptButton_, !selectedMessages_.empty());
}

void MailboxPopup::onSelectAll() {
  if (!selectAllButton_) return;
  const auto& toggle = selectAllButton_->button();
  // Read as the state after the tap: on means the user has just asked for everything to be marked.
  if (toggle->selected()) {
    setMessagesSelected(true);
    // With nothing to apply, updateButtons leaves the toggle alone, so it is turned off here.
    if (selectedMessages_.empty()) toggle->setSelected(false);
  } else {
    setMessagesSelected(false);
  }
  updateView();
}

void MailboxPopup::onAccept() {
  if (selectedMessages_.empty()) return;
  // The messages stay marked until the server has processed them.
  const Messages marked = selectedMessages_;
  // The call gets a copy because a removal reported meanwhile would reach onMessageRemoved and
  // erase from selectedMessages_.
  MessagesManager::instance().acceptMessages(marked);
}

void MailboxPopup::onConnect() {
  // The connection may have come about since the last refresh; updating the view is then enough to
  // take the button away.
  if (isConnected()) {
    updateView();
    return;
  }
  if (User* user = ProfileManager::currentUser) {
    // Subscribed before the connecting popup opens, so a sync that follows is not missed.
    user->addEventListener(
        User::EVENT_SYNCED, syncedId(this),
        [this](const tarnquill::EventArgs&) {
          // One refresh is enough, so the listener takes itself off. The user is looked up again
          // instead of being captured, which avoids holding a pointer that may be out of date.
          if (User* u = ProfileManager::currentUser) u->removeEventListener(User::EVENT_SYNCED, syncedId(this));
          updateView();
        },
        lifeToken());
  }
  if (ScreenManager* screens = ScreenManager::instance) screens->showConnectingPopup();
  hide();
}

}  // namespace pelloria
