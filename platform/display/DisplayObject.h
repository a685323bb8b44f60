// A node of the display tree: transform, colour, mask, pointer flags, bounds, hit tests, events.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Animatable.h"
#include "platform/display/ColorTransform.h"
#include "platform/display/Matrix.h"
#include "platform/display/Point.h"
#include "platform/display/Rect.h"
#include "platform/events/EventDispatcher.h"

namespace platform {

class Container;
class Stage;

// Display objects live in std::shared_ptr (create them with std::make_shared). A parent owns
// its children; `parent()` is a plain back pointer, cleared on removal and when the parent dies.
class DisplayObject : public EventDispatcher, public Animatable, public std::enable_shared_from_this<DisplayObject> {
 public:
  DisplayObject() = default;
  ~DisplayObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // Transform in the parent's space; rotation in degrees, kept within -180..180.
  double x() const { return x_; }
  void setX(double v);
  double y() const { return y_; }
  void setY(double v);
  double scaleX() const { return scaleX_; }
  void setScaleX(double v);
  double scaleY() const { return scaleY_; }
  void setScaleY(double v);
  double rotation() const { return rotation_; }
  void setRotation(double degrees);
  // The alpha is the colour transform's alpha multiplier.
  double alpha() const { return color_.alphaMultiplier; }
  void setAlpha(double v);
  bool visible() const { return visible_; }
  void setVisible(bool v);

  // Own colour transform (its alpha multiplier is `alpha`); composed down the tree.
  const ColorTransform& colorTransform() const { return color_; }
  void setColorTransform(const ColorTransform& ct);
  ColorTransform concatenatedColorTransform() const;

  // Content outside the mask's drawn shape is neither shown nor hit. An object serves as the
  // mask of at most one other; giving it to another takes it from the first.
  const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
  void setMask(std::shared_ptr<DisplayObject> mask);
  // The object this one masks, if any (masks are not drawn and not hit themselves).
  DisplayObject* maskedObject() const { return maskedBy_; }

  // Pointer input: a disabled object is no target itself (its children may still be).
  bool mouseEnabled() const { return mouseEnabled_; }
  void setMouseEnabled(bool v) { mouseEnabled_ = v; }
  // Hand cursor over the object while both are set.
  bool buttonMode() const { return buttonMode_; }
  void setButtonMode(bool v) { buttonMode_ = v; }
  bool useHandCursor() const { return useHandCursor_; }
  void setUseHandCursor(bool v) { useHandCursor_ = v; }

  Container* parent() const { return parent_; }
  // The stage when the object is on it, else none.
  Stage* stage() const;
  // The top of this object's tree (itself when it has no parent).
  const DisplayObject* root() const;

  // Local to parent, and local to the root of the tree (the stage when on it).
  Matrix matrix() const { return Matrix::fromTransform(x_, y_, scaleX_, scaleY_, rotation_); }
  Matrix concatenatedMatrix() const;

  // The bounds of everything drawn by this object and its descendants (visible or not), in
  // the space of `targetSpace` (none: the root's space). Masks are not applied. An object
  // with nothing in it gives a zero rectangle at its origin.
  Rect getBounds(const DisplayObject* targetSpace) const;
  Point localToGlobal(Point p) const;
  Point globalToLocal(Point p) const;
  // A point in the root's space: within the bounds box, or with shapeFlag within what is
  // actually drawn (shapes by geometry at any alpha; invisible parts and masks respected).
  bool hitTestPoint(double x, double y, bool shapeFlag = false) const;

  // Size in the parent's space; setting it scales the object (text fields resize their box).
  virtual double width() const;
  virtual void setWidth(double v);
  virtual double height() const;
  virtual void setHeight(double v);

  // The pointer's position in this object's space, readable at any time.
  double mouseX() const;
  double mouseY() const;

  // Rises whenever this object or anything below it changes how it looks; the renderer
  // keeps cached groups while it stays the same.
  uint64_t version() const { return version_; }
  // Rises when what the subtree draws in its own space changes: everything but this object's
  // own transform, alpha, colour and visibility.
  uint64_t contentVersion() const { return contentVersion_; }
  // Rises when this object's own transform, alpha, colour, visibility or mask changes.
  uint64_t placementVersion() const { return placementVersion_; }
  // Marks a change made behind the tree's back (pixels drawn into a bitmap it shows).
  void markChanged();

  // Tweens: x, y, scaleX, scaleY, rotation, alpha, width, height and registered properties.
  std::optional<double> numberProperty(std::string_view name) const override;
  bool setNumberProperty(std::string_view name, double value) override;
  std::weak_ptr<void> animationToken() const override { return lifeToken(); }
  // Registers a named numeric property for tweens (replaces one of the same name).
  void defineNumberProperty(std::string name, std::function<double()> get, std::function<void(double)> set);

  // This object as a shared pointer of a derived type (none if it is not one).
  template <class T>
  std::shared_ptr<T> sharedAs() {
    return std::dynamic_pointer_cast<T>(weak_from_this().lock());
  }
  template <class T>
  std::shared_ptr<const T> sharedAs() const {
    return std::dynamic_pointer_cast<const T>(weak_from_this().lock());
  }

  // Whether the object can be a pointer target (containers and text fields; shapes, bitmaps
  // and graphics pass their hits to their container).
  virtual bool isInteractive() const { return false; }

  // --- For the platform and the renderer ---
  // What this object itself draws, in its own space (children excluded).
  virtual std::optional<Rect> ownBounds() const { return std::nullopt; }
  // Whether its own drawing covers a point of its own space (children excluded).
  virtual bool hitsOwnContent(Point local, bool shapeFlag) const;
  // Adds this subtree's bounds, seen through `toTarget`, to `acc`.
  virtual void accumulateBounds(const Matrix& toTarget, std::optional<Rect>& acc) const;
  // Whether the drawn subtree covers a root-space point (`local` is the same in own space):
  // invisible objects and masked-out parts do not count; masks themselves are skipped by
  // their parent's walk.
  bool hitsDrawn(Point global, Point local) const { return visible_ && drawnHit(global, local); }
  // The same without this object's own visibility.
  virtual bool drawnHit(Point global, Point local) const;
  // True once code has set a transform or colour property: the timeline stops placing it.
  bool movedByCode() const { return movedByCode_; }
  // The renderer's measure of what the subtree draws, in own space, and how many objects
  // draw in it; kept with the object while its content version and the scale stay.
  struct DrawnExtent {
    uint64_t contentVersion = ~0ull;
    double scale = 0;
    std::optional<Rect> box;
    int objects = 0;
    // The box through the object's own transform, as of `version()`.
    uint64_t placedVersion = ~0ull;
    Rect placed;
  };
  mutable DrawnExtent drawnExtent;

 protected:
  bool dispatchThrough(Event& event) override;
  std::shared_ptr<void> keepAlive() override { return weak_from_this().lock(); }

 private:
  friend class Container;
  friend class Clip;
  friend class Stage;

  struct NumberProperty {
    std::string name;
    std::function<double()> get;
    std::function<void(double)> set;
  };

  // An own transform, alpha, colour or visibility change: this object's placement, and the
  // content of every ancestor.
  void markMoved();
  // The timeline's placement: sets the properties without taking them over from it.
  void place(double x, double y, double scaleX, double scaleY, double rotation, const ColorTransform& ct);

  std::string name_;
  double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
  bool visible_ = true;
  ColorTransform color_;
  std::shared_ptr<DisplayObject> mask_;
  DisplayObject* maskedBy_ = nullptr;
  bool mouseEnabled_ = true;
  bool buttonMode_ = false;
  bool useHandCursor_ = true;
  bool movedByCode_ = false;
  bool isStage_ = false;
  Container* parent_ = nullptr;
  uint64_t version_ = 0;
  uint64_t contentVersion_ = 0;
  uint64_t placementVersion_ = 0;
  std::vector<NumberProperty> properties_;
};

}  // namespace platform
