// A clip class as data.
#include "platform/timeline/ClipDefinition.h"

namespace platform {
namespace {

double lerp(double a, double b, double t) { return a + (b - a) * t; }

ColorTransform lerp(const ColorTransform& a, const ColorTransform& b, double t) {
  return {lerp(a.redMultiplier, b.redMultiplier, t),   lerp(a.greenMultiplier, b.greenMultiplier, t),
          lerp(a.blueMultiplier, b.blueMultiplier, t), lerp(a.alphaMultiplier, b.alphaMultiplier, t),
          lerp(a.redOffset, b.redOffset, t),           lerp(a.greenOffset, b.greenOffset, t),
          lerp(a.blueOffset, b.blueOffset, t),         lerp(a.alphaOffset, b.alphaOffset, t)};
}

}  // namespace

Placement ClipChild::placementAt(int frame) const {
  if (keys.empty()) return {};
  size_t k = 0;
  while (k + 1 < keys.size() && keys[k + 1].frame <= frame) ++k;
  const KeyFrame& key = keys[k];
  if (!key.ease || k + 1 >= keys.size() || frame <= key.frame) return key.placement;
  const KeyFrame& next = keys[k + 1];
  const double t = key.ease(double(frame - key.frame) / double(next.frame - key.frame));
  const Placement& a = key.placement;
  const Placement& b = next.placement;
  return {lerp(a.x, b.x, t),
          lerp(a.y, b.y, t),
          lerp(a.scaleX, b.scaleX, t),
          lerp(a.scaleY, b.scaleY, t),
          lerp(a.rotation, b.rotation, t),
          lerp(a.color, b.color, t)};
}

int ClipDefinition::frameOfLabel(std::string_view label) const {
  for (const auto& l : labels) {
    if (l.name == label) return l.frame;
  }
  return -1;
}

const std::string* ClipDefinition::labelAt(int frame) const {
  for (const auto& l : labels) {
    if (l.frame == frame) return &l.name;
  }
  return nullptr;
}

}  // namespace platform
