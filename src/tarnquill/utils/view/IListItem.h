// A slot of a scrolling list: the card that shows one content item at a time.
#pragma once

#include <any>
#include <memory>

namespace platform {
class DisplayObject;
}

namespace tarnquill {

class IListItem {
 public:
  virtual ~IListItem() = default;
  // The slot's display object (hidden while the slot has no content).
  virtual std::shared_ptr<platform::DisplayObject> getViewComponent() = 0;
  // Shows the item; `slot` is the slot's place relative to the middle slot (negative before it).
  virtual void updateContent(const std::any& item, int slot) = 0;
  // A swipe is running while the slot is filled.
  virtual void onSwipeStarted() = 0;
};

}  // namespace tarnquill
