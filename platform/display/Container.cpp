// A display object with children: the child list, lookups by name and index, pointer flags.
#include "platform/display/Container.h"

#include <algorithm>

#include "platform/core/Trace.h"

namespace platform {
namespace {

// Keeps the child list and each child's parent pointer in step, and tells subtrees when they join
// or leave the stage. Adding goes through insertChild() and removal through detach(), so the
// checks and events live in one place each. Listeners run in the middle of these operations and
// may change the same tree, which is why the code works on snapshots and looks up parents and
// positions again afterwards. Bounds and hit tests recurse through the children, converting
// coordinates at each level.
void collectSubtree(const std::shared_ptr<DisplayObject>& node, std::vector<std::shared_ptr<DisplayObject>>& out) {
  out.push_back(node);
  if (auto* c = dynamic_cast<Container*>(node.get())) {
    for (const auto& child : c->children()) collectSubtree(child, out);
  }
}

// Stops at the first listener found, sparing sendToSubtree() the building of a node list when
// nobody listens.
bool anyListens(const DisplayObject& node, std::string_view type) {
  if (node.hasEventListener(type)) return true;
  if (auto* c = dynamic_cast<const Container*>(&node)) {
    for (const auto& child : c->children())
      if (anyListens(*child, type)) return true;
  }
  return false;
}

// "addedToStage" or "removedFromStage" to the object and each descendant, parents first.
void sendToSubtree(const std::shared_ptr<DisplayObject>& node, std::string_view type, bool wantOnStage) {
  // Most added subtrees (bursts, balls) have no one to tell.
  if (!anyListens(*node, type)) return;
  // The list owns its nodes, so listeners can detach or release objects without upsetting the
  // walk.
  std::vector<std::shared_ptr<DisplayObject>> nodes;
  collectSubtree(node, nodes);
  for (const auto& n : nodes) {
    if ((n->stage() != nullptr) != wantOnStage) continue;  // moved meanwhile by a listener
    // The earlier scan only showed that some node listens, and listeners may have come or gone
    // since.
    if (!n->hasEventListener(type)) continue;
    Event e(type);
    n->dispatchEvent(e);
  }
}

}  // namespace

Container::~Container() {
  // Children may be held elsewhere and outlive the container, so their raw parent pointers must
  // not be left dangling.
  for (auto& c : children_) c->parent_ = nullptr;
}

bool Container::insertChild(std::shared_ptr<DisplayObject> child, int index) {
  if (!child) return false;
  // Walking up from this container catches both the container itself and its ancestors; either
  // would close a loop in the tree and make recursive walks endless.
  for (const DisplayObject* n = this; n; n = n->parent_) {
    if (n == child.get()) {
      trace("display: cannot add {} inside itself", child->name().empty() ? "an object" : child->name());
      return false;
    }
  }
  if (child->isStage_) {
    trace("display: the stage cannot be added to a container");
    return false;
  }
  // A child already here is only reordered, without leaving the stage or sending stage events.
  if (child->parent_ == this) {
    const int n = numChildren();
    setChildIndex(child.get(), index == INT_MAX ? n - 1 : index);
    return true;
  }
  // A removal listener may put the child under yet another parent, so leaving is tried up to three
  // times before giving up.
  for (int tries = 0; child->parent_ && tries < 3; ++tries) child->parent_->removeChild(child.get());
  if (child->parent_) {
    trace("display: {} could not leave its parent", child->name());
    return false;
  }
  // Counted after the removal, whose listeners may have changed this list. INT_MAX clamps to n,
  // which is the top.
  const int n = numChildren();
  const int at = std::clamp(index, 0, n);
  children_.insert(children_.begin() + at, child);
  child->parent_ = this;
  markChanged();
  // Sent once the child is linked, so listeners can already reach the stage and their parent.
  if (stage()) sendToSubtree(child, Event::ADDED_TO_STAGE, true);
  return true;
}

std::shared_ptr<DisplayObject> Container::detach(size_t index) {
  std::shared_ptr<DisplayObject> child = children_[index];
  // Sent while the child is still attached, which is why it expects nodes to be on the stage.
  if (stage()) sendToSubtree(child, Event::REMOVED_FROM_STAGE, true);
  // A listener may have moved it already.
  if (child->parent_ == this) {
    // Searched for again because listeners may have shifted the children, making the index stale.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    markChanged();
  }
  return child;
}

std::shared_ptr<DisplayObject> Container::removeChild(const DisplayObject* child) {
  const int i = getChildIndex(child);
  if (i < 0) return nullptr;
  return detach(static_cast<size_t>(i));
}

std::shared_ptr<DisplayObject> Container::removeChildAt(int index) {
  if (index < 0 || index >= numChildren()) return nullptr;
  return detach(static_cast<size_t>(index));
}

// The count is fixed up front and the same index removed repeatedly as later children slide down:
// (1, 3) of five removes index 1 twice. The bound is tested each time because listeners may shrink
// the list.
void Container::removeChildren(int begin, int end) {
  begin = std::max(begin, 0);
  int count = std::min(end, numChildren()) - begin;
  while (count-- > 0 && begin < numChildren()) removeChildAt(begin);
}

std::shared_ptr<DisplayObject> Container::getChildAt(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

std::shared_ptr<DisplayObject> Container::getChildByName(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->name() == name) return c;
  }
  return nullptr;
}

int Container::getChildIndex(const DisplayObject* child) const {
  // The parent pointer rules out strangers before the linear search.
  if (!child || child->parent_ != this) return -1;
  for (size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == child) return static_cast<int>(i);
  }
  return -1;
}

void Container::setChildIndex(const DisplayObject* child, int index) {
  const int from = getChildIndex(child);
  if (from < 0) return;
  // The index is the position after the move: taking A from 0 to 2 in A, B, C gives B, C, A.
  const int to = std::clamp(index, 0, numChildren() - 1);
  if (from == to) return;
  // This copy keeps the child alive between the erase and the insert.
  auto c = children_[static_cast<size_t>(from)];
  children_.erase(children_.begin() + from);
  children_.insert(children_.begin() + to, std::move(c));
  markChanged();
}

bool Container::contains(const DisplayObject* object) const {
  for (const DisplayObject* n = object; n; n = n->parent_) {
    if (n == this) return true;
  }
  return false;
}

void Container::accumulateBounds(const Matrix& toTarget, std::optional<Rect>& acc) const {
  DisplayObject::accumulateBounds(toTarget, acc);
  // Each child's matrix is combined with the path to the target, so nested bounds all land in the
  // target's space.
  for (const auto& c : children_) c->accumulateBounds(Matrix::concat(c->matrix(), toTarget), acc);
}

bool Container::drawnHit(Point global, Point local) const {
  // The mask is tested in global coordinates, and a miss rules out the whole subtree.
  if (mask() && !mask()->hitTestPoint(global.x, global.y, true)) return false;
  if (hitsOwnContent(local, true)) return true;
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    const auto& c = *it;
    if (c->maskedObject()) continue;  // masks are not hit themselves
    // The inverse matrix takes the point into the child's space: for a child shifted by x = 10,
    // local x = 15 becomes 5.
    if (c->hitsDrawn(global, c->matrix().inverted().apply(local))) return true;
  }
  return false;
}

}  // namespace platform
