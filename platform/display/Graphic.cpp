// A vector art piece from SVG, drawn around its registration point.
#include "platform/display/Graphic.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {
// Lent by the drawing side, the latest last; each one held by its owner.
std::vector<std::weak_ptr<const Graphic::PixelHitTest>> gPixelHitTests;

std::shared_ptr<const Graphic::PixelHitTest> pixelHitTest() {
  while (!gPixelHitTests.empty()) {
    if (auto test = gPixelHitTests.back().lock()) return test;
    gPixelHitTests.pop_back();
  }
  return nullptr;
}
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
  if (!shapeFlag) return true;
  auto test = pixelHitTest();
  return test ? (*test)(*this, local) : true;
}

void Graphic::lendPixelHitTest(const std::shared_ptr<const PixelHitTest>& test) {
  // Forget the tests whose owners have gone, so that the list stays as long as those alive.
  std::erase_if(gPixelHitTests, [](const auto& weak) { return weak.expired(); });
  if (test) gPixelHitTests.push_back(test);
}

}  // namespace platform
