// Who hears how a drag of a scrolled view went: a drag began, it ended, or it was a tap.
#pragma once

namespace tarnquill {

class ViewScrollerListener {
 public:
  virtual ~ViewScrollerListener() = default;
  virtual void scrollingStarted() = 0;
  virtual void scrollingStopped() = 0;
  virtual void mouseClick() = 0;
};

}  // namespace tarnquill
