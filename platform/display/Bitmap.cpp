// A display node that shows a BitmapData's pixels.
#include "platform/display/Bitmap.h"

namespace platform {

// Holds shared pixels together with the size given for them; bounds and hits use that stored size,
// and without data there are neither.
void Bitmap::assign(std::shared_ptr<BitmapData> data, int width, int height) {
  data_ = std::move(data);
  pixelWidth_ = data_ ? width : 0;
  pixelHeight_ = data_ ? height : 0;
  markChanged();
}

void Bitmap::setSmoothing(bool v) {
  if (smoothing_ == v) return;
  smoothing_ = v;
  markChanged();
}

std::optional<Rect> Bitmap::ownBounds() const {
  if (!data_) return std::nullopt;
  return Rect{0, 0, double(pixelWidth_), double(pixelHeight_)};
}

// The shape flag is ignored, so transparent pixels inside the rectangle are hit too.
bool Bitmap::hitsOwnContent(Point local, bool) const {
  auto b = ownBounds();
  return b && b->contains(local);
}

}  // namespace platform
