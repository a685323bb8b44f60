// A tap area shaped like the drawn picture of a clip, over whatever lies in its container.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/Rect.h"
#include "tarnquill/events/CallbackEventDispatcher.h"

namespace platform {
class BitmapData;
class Container;
class DisplayObject;
class Event;
}  // namespace platform

namespace tarnquill {

// Dispatches "click" (listeners receive the area) for a tap on a drawn pixel of the clip; such
// a tap goes no further. The clip is taken off its container and never shown.
class MaskButton : public CallbackEventDispatcher {
 public:
  static constexpr const char* EVENT_CLICK = "click";
  // The picture's colour where nothing is drawn: opaque white.
  static constexpr uint32_t EMPTY_PIXEL = 0xFFFFFFFFu;

  explicit MaskButton(std::shared_ptr<platform::DisplayObject> clip);
  ~MaskButton() override;

  // Whether a point of the container's space lies on a drawn pixel of the area.
  bool insideArea(double x, double y) const;

  // While false, taps pass untested.
  bool mouseEnabled() const { return mouseEnabled_; }
  void setMouseEnabled(bool value) { mouseEnabled_ = value; }

  // The clip the area was made from (off the display).
  const std::shared_ptr<platform::DisplayObject>& viewComponent() const { return viewComponent_; }
  const std::shared_ptr<platform::Container>& parent() const { return parent_; }
  const platform::Rect& bounds() const { return bounds_; }
  const std::shared_ptr<platform::BitmapData>& bitmap() const { return bitmap_; }

 private:
  void onTap(platform::Event& event);

  std::shared_ptr<platform::DisplayObject> viewComponent_;
  std::shared_ptr<platform::Container> parent_;
  platform::Rect bounds_;
  std::shared_ptr<platform::BitmapData> bitmap_;
  bool mouseEnabled_ = true;
};

}  // namespace tarnquill
