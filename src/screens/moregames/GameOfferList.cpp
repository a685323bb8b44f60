// The games screen's list of card slots.
#include "screens/moregames/GameOfferList.h"

#include "platform/display/DisplayObject.h"

namespace pelloria {

void GameOfferList::refill() {
  updateView();
  hideEnds();
}

void GameOfferList::hideEnds() {
  const auto& slots = items();
  if (slots.size() < 3) return;
  for (const auto& slot : {slots.front(), slots.back()}) {
    if (!slot) continue;
    if (auto view = slot->getViewComponent()) view->setVisible(false);
  }
}

// The ends slide into view with the others: shown again (where they hold an offer) first.
void GameOfferList::onSwipeLeft() {
  updateView();
  PixelListScrollView::onSwipeLeft();
}

void GameOfferList::onSwipeRight() {
  updateView();
  PixelListScrollView::onSwipeRight();
}

void GameOfferList::onSwipeFinished() {
  PixelListScrollView::onSwipeFinished();
  hideEnds();
}

}  // namespace pelloria
