// The games screen's paged list of card slots: the slot at each end is filled but shown only
// while the cards slide, so at rest exactly the cards in view are seen.
#pragma once

#include "tarnquill/utils/view/PixelListScrollView.h"

namespace pelloria {

class GameOfferList : public tarnquill::PixelListScrollView {
 public:
  using PixelListScrollView::PixelListScrollView;

  // Fills every slot, then hides the two ends.
  void refill();

 protected:
  void onSwipeLeft() override;
  void onSwipeRight() override;
  void onSwipeFinished() override;

 private:
  void hideEnds();
};

}  // namespace pelloria
