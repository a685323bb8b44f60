// A long list shown through a few recycled slots, paged by swipes or arrow buttons.
#pragma once

#include <any>
#include <memory>
#include <vector>

#include "tarnquill/events/CallbackEventDispatcher.h"
#include "tarnquill/utils/view/IListItem.h"

namespace platform {
class DisplayObject;
class Event;
}  // namespace platform

namespace tarnquill {

class ListScrollView : public CallbackEventDispatcher {
 public:
  static constexpr const char* EVENT_SCROLL_FINISHED = "EVENT_SCROLL_FINISHED";
  static constexpr int STATE_NONE = 0;
  static constexpr int STATE_PRESSED = 1;
  static constexpr int STATE_SWIPE_LEFT = 2;
  static constexpr int STATE_SWIPE_RIGHT = 3;
  // Pointer travel along the axis, from the press point, that makes a swipe.
  static constexpr double SWIPE_ACTIVATION_PIXELS = 10;

  using Items = std::vector<std::shared_ptr<IListItem>>;
  using Content = std::vector<std::any>;

  ListScrollView(Items items, Content content, std::shared_ptr<platform::DisplayObject> swipeClip,
                 bool horizontal = true);
  ~ListScrollView() override;

  // Replace the slots (recomputing the middle slot and the visible count) or the content;
  // neither refills.
  void setItems(Items items);
  void setContent(Content content);
  // Fills every slot from the central content index.
  void updateView();
  // Moves to a content index and fills.
  void showContent(int contentIndex);
  std::shared_ptr<IListItem> getCentralPageItem() const;

  // One page back or forward, unless a swipe runs or the list is already at that end.
  void swipeLeft();
  void swipeRight();
  bool isFirstItemShown() const;
  bool isLastItemShown() const;
  bool isScrolling() const { return state == STATE_SWIPE_LEFT || state == STATE_SWIPE_RIGHT; }

  void setCentered(bool value) { centered_ = value; }
  bool centered() const { return centered_; }
  void setInvisibleSlots(int value);
  int invisibleSlots() const { return invisibleSlots_; }
  int visibleSlots() const { return visibleSlots_; }
  void setVisibleSlots(int value) { visibleSlots_ = value; }
  int swipeAmount() const { return swipeAmount_; }
  virtual void setSwipeAmount(int value) { swipeAmount_ = value; }
  int centralContentIndex() const { return centralContentIndex_; }
  // Moves the position without refilling.
  void setCentralContentIndex(int value) { centralContentIndex_ = value; }

  const Items& items() const { return items_; }
  const Content& content() const { return content_; }
  int firstSlot() const { return firstSlot_; }
  // The middle slot.
  std::shared_ptr<IListItem> activeItem() const;
  const std::shared_ptr<platform::DisplayObject>& swipeClip() const { return swipeClip_; }
  bool horizontal() const { return horizontal_; }

  int state = STATE_NONE;

 protected:
  // The page move itself; here it finishes at once.
  virtual void onSwipeLeft();
  virtual void onSwipeRight();
  // After a page move: refill and tell the listeners.
  virtual void onSwipeFinished();
  // Ends a running page move: the position moves by `swipeAmount`, then `onSwipeFinished`.
  void finishSwipe();
  // The pointer's place along the axis in the swipe clip's space.
  double pointerCoord() const;

 private:
  void onPress(platform::Event& event);
  void onRelease(platform::Event& event);
  void onFrame();
  void listenToGesture(bool on);

  Items items_;
  Content content_;
  std::shared_ptr<platform::DisplayObject> swipeClip_;
  bool horizontal_ = true;
  int centralContentIndex_ = 0;
  int firstSlot_ = 0;
  int invisibleSlots_ = 1;
  int visibleSlots_ = 0;
  bool centered_ = true;
  int swipeAmount_ = 1;
  double pressedX = 0;
  bool gestureListening_ = false;
  std::weak_ptr<platform::DisplayObject> releaseStage_;
};

}  // namespace tarnquill
