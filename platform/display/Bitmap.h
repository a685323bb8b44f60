// A display node that shows a BitmapData's pixels at their size; hit by its rectangle.
#pragma once

#include <memory>

#include "platform/display/DisplayObject.h"

namespace platform {

// The pixels themselves (platform/display/BitmapData.h) belong to the drawing side.
class BitmapData;

class Bitmap : public DisplayObject {
 public:
  Bitmap() = default;
  template <class B = BitmapData>
  explicit Bitmap(std::shared_ptr<B> data, bool smoothing = false) : smoothing_(smoothing) {
    setBitmapData(std::move(data));
  }

  const std::shared_ptr<BitmapData>& bitmapData() const { return data_; }
  // Shows other pixels (none shows nothing); the node takes the bitmap's size now.
  template <class B = BitmapData>
  void setBitmapData(std::shared_ptr<B> data) {
    const int w = data ? data->width() : 0;
    const int h = data ? data->height() : 0;
    assign(std::move(data), w, h);
  }
  // Smoothed (bilinear) drawing when scaled or rotated.
  bool smoothing() const { return smoothing_; }
  void setSmoothing(bool v);

  // The pixel size taken when the bitmap was set.
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }

  std::optional<Rect> ownBounds() const override;
  bool hitsOwnContent(Point local, bool shapeFlag) const override;

 private:
  void assign(std::shared_ptr<BitmapData> data, int width, int height);

  std::shared_ptr<BitmapData> data_;
  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
  bool smoothing_ = false;
};

}  // namespace platform
