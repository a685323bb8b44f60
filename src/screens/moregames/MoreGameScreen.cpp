// The games catalogue screen.
#include "screens/moregames/MoreGameScreen.h"

#include <algorithm>

#include "data/moregames/GameOffer.h"
#include "data/moregames/MoreGamesManager.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "screens/PopupArt.h"
#include "screens/ScreenManager.h"
#include "screens/moregames/GameOfferCard.h"
#include "screens/moregames/GameOfferList.h"
#include "screens/ui/ViewButton.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/view/PixelListScrollView.h"

namespace pelloria {

// Shows the catalogue's games in a scrolling list of cards. Construction wires the buttons and
// builds the list over the card clips; each updateView then hands the current games to the list,
// has the slots refilled and sets the arrows. The end of a scroll comes back as a list event, so
// the arrows also follow the player's own scrolling. If the art has no items container there is no
// list, and the later steps test for that.
MoreGameScreen::MoreGameScreen()
    : AbstractScreen(popupArt(CLASS_NAME, "more games"), ScreenConfigs::moreGameScreenTexts) {}

MoreGameScreen::~MoreGameScreen() = default;

void MoreGameScreen::constructView() {
  AbstractScreen::constructView();
  arrowUp_ = makeViewButton(*this, "arrowUp", [this] {
    if (list_) list_->swipeLeft();
  });
  arrowDown_ = makeViewButton(*this, "arrowDown", [this] {
    if (list_) list_->swipeRight();
  });
  doneButton_ = makeViewButton(*this, "btnDone", [this] { goBack(); });
  auto container = viewComponent->getChildByNameAs<platform::Clip>("itemsContainer");
  if (!container) return;
  tarnquill::ListScrollView::Items slots;
  for (int i = 0; i < SLOTS; ++i) {
    // A slot the art lacks is skipped, so there may be fewer than SLOTS cards. The screen and the
    // list share each card.
    if (auto slot = container->getChildByNameAs<platform::Clip>("item" + std::to_string(i))) {
      cards_.push_back(std::make_shared<GameOfferCard>(slot));
      slots.push_back(cards_.back());
    }
  }
  // One hidden slot at each end: three cards in view, one card per scroll; a drag on the
  // container scrolls too. The list starts at rest with the ends hidden.
  list_ = std::make_unique<GameOfferList>(std::move(slots), tarnquill::ListScrollView::Content{}, container, false);
  list_->setCentered(false);
  list_->setInvisibleSlots(1);
  list_->addEventListener(
      tarnquill::ListScrollView::EVENT_SCROLL_FINISHED, tarnquill::ListenerId{this, "MoreGameScreen::refreshArrows"},
      [this](const tarnquill::EventArgs&) { refreshArrows(); }, lifeToken());
}

void MoreGameScreen::updateContent() {
  content_.clear();
  for (const auto& offer : MoreGamesManager::games) {
    // Empty entries are dropped and repeats are found by pointer, so two separate offer objects
    // with equal data would both stay.
    if (offer && std::find(content_.begin(), content_.end(), offer) == content_.end()) content_.push_back(offer);
  }
  if (!list_) return;
  tarnquill::ListScrollView::Content items;
  for (const auto& offer : content_) items.emplace_back(offer);
  list_->setContent(std::move(items));
  // The scroll position stays, unless the list has become shorter than it.
  const int last = std::max(0, static_cast<int>(content_.size()) - std::max(1, list_->visibleSlots()));
  // With 7 games and 3 visible slots last is 4, so position 5 moves back to 4; with 2 games last
  // is 0.
  if (list_->centralContentIndex() > last) list_->setCentralContentIndex(last);
}

void MoreGameScreen::refreshArrows() {
  const bool any = !content_.empty();
  if (arrowUp_) arrowUp_->setVisible(any && list_ && !list_->isFirstItemShown());
  if (arrowDown_) arrowDown_->setVisible(any && list_ && !list_->isLastItemShown());
}

void MoreGameScreen::updateView() {
  AbstractScreen::updateView();
  updateContent();
  // Refilled only after updateContent, so that the cards take the new games.
  if (list_) list_->refill();
  refreshArrows();
}

void MoreGameScreen::goBack() {
  if (ScreenManager::instance && backScreen_) ScreenManager::instance->showScreen(backScreen_);
}

void MoreGameScreen::onBackKeyPressed(platform::Event& event) {
  AbstractScreen::onBackKeyPressed(event);
  goBack();
}

}  // namespace pelloria
