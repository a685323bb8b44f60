// A display object with children: the child list, lookups by name and index, pointer flags.
#pragma once

#include <climits>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform {

class Container : public DisplayObject {
 public:
  Container() = default;
  ~Container() override;

  // Adds on top (an existing child moves to the top). Takes the child off its old parent.
  // Adding an ancestor or itself is refused (traced) and gives none.
  template <class T>
  std::shared_ptr<T> addChild(std::shared_ptr<T> child) {
    return insertChild(child, INT_MAX) ? child : nullptr;
  }
  // Adds at an index (clamped to 0..numChildren).
  template <class T>
  std::shared_ptr<T> addChildAt(std::shared_ptr<T> child, int index) {
    return insertChild(child, index) ? child : nullptr;
  }
  // Removing hands the child back and never destroys it; none when it is not a child.
  std::shared_ptr<DisplayObject> removeChild(const DisplayObject* child);
  template <class T>
  std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<T>& child) {
    return removeChild(static_cast<const DisplayObject*>(child.get()));
  }
  // None when the index is out of range.
  std::shared_ptr<DisplayObject> removeChildAt(int index);
  // Removes the children from `begin` up to (not including) `end`, bottom first.
  void removeChildren(int begin = 0, int end = INT_MAX);

  int numChildren() const { return static_cast<int>(children_.size()); }
  // None when out of range.
  std::shared_ptr<DisplayObject> getChildAt(int index) const;
  // The first (lowest) child of that name, or none.
  std::shared_ptr<DisplayObject> getChildByName(std::string_view name) const;
  template <class T>
  std::shared_ptr<T> getChildByNameAs(std::string_view name) const {
    return std::dynamic_pointer_cast<T>(getChildByName(name));
  }
  // -1 when it is not a child.
  int getChildIndex(const DisplayObject* child) const;
  // Moves a child to an index (clamped); ignored for a non-child.
  void setChildIndex(const DisplayObject* child, int index);
  // True for itself and every descendant.
  bool contains(const DisplayObject* object) const;
  // Bottom first; for the renderer and walks.
  const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

  // While false, the whole subtree counts as this one object for the pointer.
  bool mouseChildren() const { return mouseChildren_; }
  void setMouseChildren(bool v) { mouseChildren_ = v; }

  bool isInteractive() const override { return true; }
  void accumulateBounds(const Matrix& toTarget, std::optional<Rect>& acc) const override;
  bool drawnHit(Point global, Point local) const override;

 private:
  bool insertChild(std::shared_ptr<DisplayObject> child, int index);
  std::shared_ptr<DisplayObject> detach(size_t index);

  std::vector<std::shared_ptr<DisplayObject>> children_;
  bool mouseChildren_ = true;
};

}  // namespace platform
