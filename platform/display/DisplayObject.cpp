// A node of the display tree: transform, colour, mask, pointer flags, bounds, hit tests, events.
#include "platform/display/DisplayObject.h"

#include <cmath>

#include "platform/core/Trace.h"
#include "platform/display/Container.h"
#include "platform/display/Stage.h"

namespace platform {
namespace {

// One counter stamps changes for all nodes, so a later change has a larger number whichever object
// it lands on. The nodes reached by one change share its number, and a cache stays good while the
// stamp it was built from is unchanged.
uint64_t gVersion = 0;

// Lets 270 and -90 compare equal in the setters: 630 becomes 270 by fmod and then -90, while -190
// becomes 170. Both 180 and -180 stay as they are. NaN and infinity turn into 0, which keeps them
// out of the matrix.
double normalizedRotation(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  double r = std::fmod(degrees, 360.0);
  if (r > 180) r -= 360;
  if (r < -180) r += 360;
  return r;
}

}  // namespace

DisplayObject::~DisplayObject() {
  // The masked object owns its mask, so only this side can be left pointing at the other.
  if (mask_ && mask_->maskedBy_ == this) mask_->maskedBy_ = nullptr;
}

// Leaves placementVersion_ alone because the object itself has not moved. When the object serves
// as a mask, the object it masks can sit in another branch, so that branch is stamped up to its
// top as well.
void DisplayObject::markChanged() {
  const uint64_t v = ++gVersion;
  for (DisplayObject* n = this; n; n = n->parent_) n->version_ = n->contentVersion_ = v;
  if (maskedBy_) {
    for (DisplayObject* n = maskedBy_; n; n = n->parent_) n->version_ = n->contentVersion_ = v;
  }
}

void DisplayObject::markMoved() {
  const uint64_t v = ++gVersion;
  // The object's own contentVersion_ stays put: what it draws in its own space is the same, so a
  // cache of that can be reused at the new place. For its ancestors the same move is a change of
  // content.
  version_ = placementVersion_ = v;
  for (DisplayObject* n = parent_; n; n = n->parent_) n->version_ = n->contentVersion_ = v;
  if (maskedBy_) {
    for (DisplayObject* n = maskedBy_; n; n = n->parent_) n->version_ = n->contentVersion_ = v;
  }
}

void DisplayObject::setX(double v) {
  // Set before the comparison, so that even writing the value already there takes the object over
  // from the timeline.
  movedByCode_ = true;
  if (x_ == v) return;
  x_ = v;
  markMoved();
}

void DisplayObject::setY(double v) {
  movedByCode_ = true;
  if (y_ == v) return;
  y_ = v;
  markMoved();
}

void DisplayObject::setScaleX(double v) {
  movedByCode_ = true;
  if (scaleX_ == v) return;
  scaleX_ = v;
  markMoved();
}

void DisplayObject::setScaleY(double v) {
  movedByCode_ = true;
  if (scaleY_ == v) return;
  scaleY_ = v;
  markMoved();
}

void DisplayObject::setRotation(double degrees) {
  movedByCode_ = true;
  const double r = normalizedRotation(degrees);
  if (rotation_ == r) return;
  rotation_ = r;
  markMoved();
}

void DisplayObject::setAlpha(double v) {
  movedByCode_ = true;
  if (color_.alphaMultiplier == v) return;
  color_.alphaMultiplier = v;
  markMoved();
}

void DisplayObject::setVisible(bool v) {
  // movedByCode_ is not set here: place() does not write visibility, so hiding an object from code
  // leaves its transform to the timeline.
  if (visible_ == v) return;
  visible_ = v;
  markMoved();
}

void DisplayObject::setColorTransform(const ColorTransform& ct) {
  movedByCode_ = true;
  if (color_ == ct) return;
  color_ = ct;
  markMoved();
}

void DisplayObject::place(double x, double y, double scaleX, double scaleY, double rotation, const ColorTransform& ct) {
  // The stored angle is normalized, so the incoming one must be too; otherwise a placement at 270
  // would differ from the stored -90 and mark a change on each call. All the values go in under a
  // single markMoved(), which means one walk up the tree.
  const double r = normalizedRotation(rotation);
  if (x_ == x && y_ == y && scaleX_ == scaleX && scaleY_ == scaleY && rotation_ == r && color_ == ct) return;
  x_ = x;
  y_ = y;
  scaleX_ = scaleX;
  scaleY_ = scaleY;
  rotation_ = r;
  color_ = ct;
  markMoved();
}

ColorTransform DisplayObject::concatenatedColorTransform() const {
  ColorTransform ct = color_;
  for (const DisplayObject* n = parent_; n; n = n->parent_) ct = ct.concat(n->color_);
  return ct;
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
  if (mask.get() == this) {
    trace("display: an object cannot mask itself ({})", name_);
    return;
  }
  if (mask_ == mask) return;
  // The back pointer is cleared before markChanged(), which would otherwise follow it and stamp
  // this object's branch too. The old mask needs the stamp because it is drawn as an ordinary
  // object again.
  if (mask_ && mask_->maskedBy_ == this) {
    mask_->maskedBy_ = nullptr;
    mask_->markChanged();
  }
  // Both ends of the earlier link are undone. Were previous->mask_ left set, that object would
  // still be clipped by a mask whose maskedBy_ points elsewhere.
  if (mask && mask->maskedBy_ && mask->maskedBy_ != this) {
    DisplayObject* previous = mask->maskedBy_;
    mask->maskedBy_ = nullptr;
    auto keep = std::move(previous->mask_);  // this call still holds `mask`
    previous->markChanged();
  }
  mask_ = std::move(mask);
  if (mask_) mask_->maskedBy_ = this;
  markChanged();
  // markChanged() does not touch placementVersion_, yet a new mask counts as a placement change,
  // so it takes the same stamp.
  placementVersion_ = version_;
}

Stage* DisplayObject::stage() const {
  const DisplayObject* n = root();
  return n->isStage_ ? static_cast<Stage*>(const_cast<DisplayObject*>(n)) : nullptr;
}

const DisplayObject* DisplayObject::root() const {
  const DisplayObject* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

// Built afresh from the parent chain, nearest ancestor first, so nothing has to be refreshed after
// a move or a change of parent; the cost grows with depth.
Matrix DisplayObject::concatenatedMatrix() const {
  Matrix m = matrix();
  for (const DisplayObject* n = parent_; n; n = n->parent_) m = Matrix::concat(m, n->matrix());
  return m;
}

Point DisplayObject::localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }

Point DisplayObject::globalToLocal(Point p) const { return concatenatedMatrix().inverted().apply(p); }

void DisplayObject::accumulateBounds(const Matrix& toTarget, std::optional<Rect>& acc) const {
  if (auto own = ownBounds()) {
    const Rect r = toTarget.applyToRect(*own);
    acc = acc ? acc->united(r) : r;
  }
}

Rect DisplayObject::getBounds(const DisplayObject* targetSpace) const {
  Matrix toTarget;
  // The way leads up to the top of the tree and back down through the target's inverse, so both
  // objects should share a root. For an object at x 10 in a parent at x 100, the origin is 110
  // globally and 10 in the parent's space.
  if (targetSpace != this) {
    toTarget = concatenatedMatrix();
    if (targetSpace) toTarget = Matrix::concat(toTarget, targetSpace->concatenatedMatrix().inverted());
  }
  std::optional<Rect> acc;
  // The subtree's own transforms apply below this object, not this object's own.
  accumulateBounds(toTarget, acc);
  if (acc) return *acc;
  const Point o = toTarget.apply({0, 0});
  return {o.x, o.y, 0, 0};
}

bool DisplayObject::hitsOwnContent(Point local, bool) const {
  auto own = ownBounds();
  return own && own->contains(local);
}

bool DisplayObject::drawnHit(Point global, Point local) const {
  // The mask can hang elsewhere in the tree, so it gets the global point and works out its own
  // local one.
  if (mask_ && !mask_->hitTestPoint(global.x, global.y, true)) return false;
  return hitsOwnContent(local, true);
}

bool DisplayObject::hitTestPoint(double x, double y, bool shapeFlag) const {
  const Point global{x, y};
  if (!shapeFlag) return getBounds(nullptr).contains(global);
  const Point local = globalToLocal(global);
  // A mask masks whether or not it is visible itself.
  if (maskedBy_) return drawnHit(global, local);
  return hitsDrawn(global, local);
}

// Without a parent the null argument still counts this object's scale and rotation, because
// concatenatedMatrix() is then its own matrix.
double DisplayObject::width() const { return getBounds(parent_).width; }

double DisplayObject::height() const { return getBounds(parent_).height; }

void DisplayObject::setWidth(double v) {
  std::optional<Rect> acc;
  // Measures the content as if scaleX were 1. An unrotated object with content 50 wide, asked for
  // 100, gets scaleX 2 whatever its scale was before. With no content or no width there is nothing
  // to divide by, and the scale stays.
  accumulateBounds(Matrix::fromTransform(0, 0, 1, scaleY_, rotation_), acc);
  if (!acc || acc->width == 0) return;
  setScaleX(v / acc->width);
}

void DisplayObject::setHeight(double v) {
  std::optional<Rect> acc;
  accumulateBounds(Matrix::fromTransform(0, 0, scaleX_, 1, rotation_), acc);
  if (!acc || acc->height == 0) return;
  setScaleY(v / acc->height);
}

double DisplayObject::mouseX() const {
  const Stage* s = stage();
  return globalToLocal(s ? s->pointer() : Stage::lastPointer()).x;
}

double DisplayObject::mouseY() const {
  const Stage* s = stage();
  return globalToLocal(s ? s->pointer() : Stage::lastPointer()).y;
}

std::optional<double> DisplayObject::numberProperty(std::string_view name) const {
  if (name == "x") return x_;
  if (name == "y") return y_;
  if (name == "scaleX") return scaleX_;
  if (name == "scaleY") return scaleY_;
  if (name == "rotation") return rotation_;
  if (name == "alpha") return alpha();
  if (name == "width") return width();
  if (name == "height") return height();
  // Built-in names are matched first, so a registered property called "x" is not reached. One
  // without a getter reads as 0, while an unknown name gives nullopt.
  for (const auto& p : properties_) {
    if (p.name == name) return p.get ? p.get() : 0.0;
  }
  return std::nullopt;
}

bool DisplayObject::setNumberProperty(std::string_view name, double value) {
  if (name == "x") {
    setX(value);
  } else if (name == "y") {
    setY(value);
  } else if (name == "scaleX") {
    setScaleX(value);
  } else if (name == "scaleY") {
    setScaleY(value);
  } else if (name == "rotation") {
    setRotation(value);
  } else if (name == "alpha") {
    setAlpha(value);
  } else if (name == "width") {
    setWidth(value);
  } else if (name == "height") {
    setHeight(value);
  } else {
    for (auto& p : properties_) {
      if (p.name == name) {
        // True means that the name is known, not that a value changed: a property without a setter
        // ignores the write.
        if (p.set) p.set(value);
        return true;
      }
    }
    return false;
  }
  return true;
}

void DisplayObject::defineNumberProperty(std::string name, std::function<double()> get,
                                         std::function<void(double)> set) {
  for (auto& p : properties_) {
    if (p.name == name) {
      p.get = std::move(get);
      p.set = std::move(set);
      return;
    }
  }
  properties_.push_back({std::move(name), std::move(get), std::move(set)});
}

bool DisplayObject::dispatchThrough(Event& event) {
  beginDispatch(event);
  // The path and every listener on it are fixed when the dispatch starts: objects removed
  // meanwhile still hear it (kept alive here), listeners added meanwhile wait for the next.
  auto self = weak_from_this().lock();
  std::vector<DisplayObject*> path;  // ancestors, nearest first
  std::vector<std::shared_ptr<DisplayObject>> keep;
  for (Container* p = parent_; p; p = p->parent_) {
    path.push_back(p);
    keep.push_back(p->weak_from_this().lock());
  }
  const std::string& type = event.type();
  // Entry i belongs to path[i]. The bubble entries stay empty for an event that does not bubble.
  std::vector<Snapshot> capture(path.size()), bubble(path.size());
  for (size_t i = 0; i < path.size(); ++i) {
    capture[i] = path[i]->snapshotListeners(type, true);
    if (event.bubbles_) bubble[i] = path[i]->snapshotListeners(type, false);
  }
  const Snapshot atTarget = snapshotListeners(type, false);

  event.phase_ = EventPhase::Capturing;
  // The path is nearest first, so capturing counts down from the root: with two ancestors i is 1,
  // then 0. A listener that stops the event here also keeps the target and the bubbling listeners
  // from running.
  for (size_t i = path.size(); i-- > 0 && !event.stopped_;) path[i]->runListeners(event, capture[i]);
  if (!event.stopped_) {
    event.phase_ = EventPhase::AtTarget;
    runListeners(event, atTarget);
  }
  if (event.bubbles_) {
    event.phase_ = EventPhase::Bubbling;
    for (size_t i = 0; i < path.size() && !event.stopped_; ++i) path[i]->runListeners(event, bubble[i]);
  }
  // Cleared so that an event kept by a listener does not point at an object that may die once
  // `keep` is released.
  event.currentTarget_ = nullptr;
  event.phase_ = EventPhase::None;
  return !event.isDefaultPrevented();
}

}  // namespace platform
