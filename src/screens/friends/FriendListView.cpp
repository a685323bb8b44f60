// The friend picker's list.
#include "screens/friends/FriendListView.h"

#include <algorithm>
#include <string>

#include "data/user/Friend.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "screens/friends/FriendSelectorCard.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/view/PixelListScrollView.h"

namespace pelloria {

// Keeps the picker's entries in content_ and shows them through card slots in a scrolling list.
// setFriends() and removeFriend() change content_, and refresh() hands it to list_, corrects the
// position and redraws the arrows. Until constructView() has made list_, refresh() does nothing,
// so entries set earlier wait in content_. A card's click comes in as a bare card pointer and goes
// out again as EVENT_FRIEND_SELECTED with the card's friend.
FriendListView::FriendListView(std::shared_ptr<platform::Clip> slots, std::shared_ptr<platform::Clip> arrowLeft,
                               std::shared_ptr<platform::Clip> arrowRight)
    : AbstractViewManager(std::move(slots)),
      arrowLeftClip_(std::move(arrowLeft)),
      arrowRightClip_(std::move(arrowRight)),
      invite_(std::make_shared<FriendInvite>()) {}

FriendListView::~FriendListView() = default;

void FriendListView::constructView() {
  AbstractViewManager::constructView();
  tarnquill::ListScrollView::Items slots;
  for (int i = 0; i < MAX_SLOTS && viewComponent; ++i) {
    auto slot = viewComponent->getChildByNameAs<platform::Clip>("item" + std::to_string(i));
    // A missing number leaves no gap in cards_: with only "item0" and "item2" present, cards_[1]
    // is the card of "item2".
    if (!slot) continue;  // the slots that exist
    auto card = AbstractViewManager::create<FriendSelectorCard>(slot);
    // The lambda holds a bare this, so the life token is handed over with the listener.
    card->addEventListener(
        FriendSelectorCard::EVENT_CLICK, tarnquill::ListenerId{this, "FriendListView::onCardClicked"},
        [this](const tarnquill::EventArgs& args) { onCardClicked(args); }, lifeToken());
    cards_.push_back(card);
    slots.push_back(card);
  }
  list_ = std::make_unique<tarnquill::PixelListScrollView>(std::move(slots), tarnquill::ListScrollView::Content{},
                                                           viewComponent, true);
  // With centring off, refresh() treats the list's central index as that of the first entry shown.
  list_->setCentered(false);
  list_->setInvisibleSlots(1);
  list_->addEventListener(
      tarnquill::ListScrollView::EVENT_SCROLL_FINISHED, tarnquill::ListenerId{this, "FriendListView::onScrolled"},
      [this](const tarnquill::EventArgs&) { updateArrows(); }, lifeToken());
  auto arrow = [this](const std::shared_ptr<platform::Clip>& skin, void (FriendListView::*onClick)(),
                      const char* key) -> std::shared_ptr<tarnquill::CustomButton> {
    if (!skin) return nullptr;
    auto button = std::make_shared<tarnquill::CustomButton>(skin);
    button->addEventListener(
        platform::Event::CLICK, platform::ListenerId{this, key},
        [this, onClick](platform::Event&) { (this->*onClick)(); }, lifeToken());
    return button;
  };
  arrowLeftButton_ = arrow(arrowLeftClip_, &FriendListView::onArrowLeft, "FriendListView::onArrowLeft");
  arrowRightButton_ = arrow(arrowRightClip_, &FriendListView::onArrowRight, "FriendListView::onArrowRight");
  // Shows entries set before the view existed; with none, both arrows are hidden.
  refresh();
}

void FriendListView::setFriends(const Friends& friends) {
  content_.assign(friends.begin(), friends.end());
  // The invitation entry makes content_ non-empty even for an empty friends vector.
  content_.emplace_back(invite_);
  refresh();
}

void FriendListView::removeFriend(const std::shared_ptr<Friend>& friendRecord) {
  // The pointer form of any_cast gives null for another type, so the invitation entry is passed
  // over. Friends are matched by pointer, not by id: a second object for the same person would not
  // be found.
  auto it = std::find_if(content_.begin(), content_.end(), [&](const std::any& entry) {
    const auto* listed = std::any_cast<std::shared_ptr<Friend>>(&entry);
    return listed && *listed == friendRecord;
  });
  if (it == content_.end()) return;
  content_.erase(it);
  refresh();
}

FriendListView::Friends FriendListView::friends() const {
  Friends out;
  for (const auto& entry : content_) {
    if (const auto* listed = std::any_cast<std::shared_ptr<Friend>>(&entry)) out.push_back(*listed);
  }
  return out;
}

void FriendListView::refresh() {
  if (!list_) return;
  list_->setContent(content_);
  // Entries taken out at the end do not leave the view short; otherwise the place is kept.
  const int last = std::max(0, static_cast<int>(content_.size()) - list_->visibleSlots());
  // With 5 entries left and 4 visible slots, last is 1, so an index of 2 is pulled back to 1. With
  // fewer entries than slots last is 0. During a scroll the index is left alone.
  if (!list_->isScrolling() && list_->centralContentIndex() > last) list_->setCentralContentIndex(last);
  list_->updateView();
  updateArrows();
}

void FriendListView::updateArrows() {
  // The test of list_ is part of this flag because both lines below dereference list_ only when it
  // is true.
  const bool any = !content_.empty() && list_;
  if (arrowLeftButton_) arrowLeftButton_->setVisible(any && !list_->isFirstItemShown());
  if (arrowRightButton_) arrowRightButton_->setVisible(any && !list_->isLastItemShown());
}

void FriendListView::onArrowLeft() {
  if (list_) list_->swipeLeft();
}

void FriendListView::onArrowRight() {
  if (list_) list_->swipeRight();
}

void FriendListView::onCardClicked(const tarnquill::EventArgs& args) {
  // The type must match what FriendSelectorCard::onAsk() dispatches, a bare FriendSelectorCard*;
  // otherwise the default null ends the call.
  auto* card = args.getOr<FriendSelectorCard*>(0, nullptr);
  if (!card || !card->getFriend()) return;
  dispatchEvent(EVENT_FRIEND_SELECTED, card->getFriend());
}

}  // namespace pelloria
