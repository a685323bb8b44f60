// A vector art piece from SVG, drawn around its registration point.
#include "platform/display/Graphic.h"

#include <algorithm>

namespace platform {
namespace {
std::function<bool(const Graphic&, Point)> gPixelHitTest;
}  // namespace

Graphic::Graphic(std::shared_ptr<const SvgSource> source) : source_(std::move(source)) {
  if (source_) source_->graphics_.push_back(this);
}

Graphic::~Graphic() {
  if (source_) std::erase(source_->graphics_, this);
}

void Graphic::setSource(std::shared_ptr<const SvgSource> source) {
  if (source_ == source) return;
  if (source_) std::erase(source_->graphics_, this);
  source_ = std::move(source);
  if (source_) source_->graphics_.push_back(this);
  markChanged();
}

std::optional<Rect> Graphic::ownBounds() const {
  if (!source_ || source_->width() <= 0 || source_->height() <= 0) return std::nullopt;
  return Rect{-source_->registrationX(), -source_->registrationY(), source_->width(), source_->height()};
}

bool Graphic::hitsOwnContent(Point local, bool shapeFlag) const {
  auto b = ownBounds();
  if (!b || !b->contains(local)) return false;
  if (shapeFlag && gPixelHitTest) return gPixelHitTest(*this, local);
  return true;
}

void Graphic::setPixelHitTest(std::function<bool(const Graphic&, Point)> test) { gPixelHitTest = std::move(test); }

}  // namespace platform
