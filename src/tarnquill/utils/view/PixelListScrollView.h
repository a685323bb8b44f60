// A paged list whose slots slide half a second to the next page before they are refilled.
#pragma once

#include "tarnquill/utils/view/ListScrollView.h"

namespace tarnquill {

class PixelListScrollView : public ListScrollView {
 public:
  // Seconds of the slide.
  static constexpr double SCROLL_DURATION = 0.5;

  PixelListScrollView(Items items, Content content, std::shared_ptr<platform::DisplayObject> swipeClip,
                      bool horizontal = true);

  void setSwipeAmount(int value) override;
  // Measures the slide: the distance along the axis between slot 0 and slot `swipeAmount`.
  void updateScrollDistance();
  // Puts the swipe clip back where it rests.
  void showCenterPosition();

  double initCoord() const { return initCoord_; }
  double scrollDistance() const { return scrollDistance_; }

 protected:
  void onSwipeLeft() override;
  void onSwipeRight() override;
  void onSwipeFinished() override;

 private:
  void slideTo(double coord);

  double initCoord_ = 0;
  double scrollDistance_ = 0;
};

}  // namespace tarnquill
