// Display-tree helpers.
#include "tarnquill/utils/GraphicsHelper.h"

#include <deque>

#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/display/DisplayObject.h"

namespace tarnquill {

using platform::Container;
using platform::DisplayObject;
using platform::Point;

// Moves display objects between containers without losing their place on the stage, fits them to
// other bounds, and swaps a clip with an animation wrapper and back. Coordinate changes go through
// global space in convertPoint, which the convertCoords methods build on. convertClipIntoAnimation
// and convertClipFromAnimation are a pair: the first stores a link on the wrapper, and the second
// climbs the parents to find it. Null objects make the methods return without a change.
Point GraphicsHelper::convertPoint(const DisplayObject* targetContainer, const DisplayObject* pointContainer,
                                   Point point) {
  // A null container on either side stands for global space, so that half of the conversion is
  // skipped.
  Point global = pointContainer ? pointContainer->localToGlobal(point) : point;
  return targetContainer ? targetContainer->globalToLocal(global) : global;
}

void GraphicsHelper::convertCoords(const std::shared_ptr<DisplayObject>& object, const DisplayObject* currentContainer,
                                   const std::shared_ptr<Container>& targetContainer, bool add) {
  if (!object) return;
  Point p = convertPoint(targetContainer.get(), currentContainer, {object->x(), object->y()});
  object->setX(p.x);
  object->setY(p.y);
  // Without `add` the object stays under its old parent although its x and y are now meant for the
  // target's space.
  if (add && targetContainer) targetContainer->addChild(object);
}

void GraphicsHelper::convertCoordsFromParent(const std::shared_ptr<DisplayObject>& object,
                                             const std::shared_ptr<Container>& targetContainer, bool add) {
  if (!object || !object->parent()) return;
  convertCoords(object, object->parent(), targetContainer, add);
}

void GraphicsHelper::alignClipInsideAnother(DisplayObject* clip1, const DisplayObject* clip2) {
  if (!clip1 || !clip2) return;
  platform::Rect b1 = clip1->getBounds(clip1);
  platform::Rect b2 = clip2->getBounds(clip2);
  // Bounds taken in a clip's own space leave out its position, so the left edge lies at x +
  // b1.left(). With b1.left() = -5 and b2.left() = 10, x becomes 15 and the edge lands at 10.
  clip1->setX(b2.left() - b1.left());
  clip1->setY(b2.top() - b1.top());
}

void GraphicsHelper::limitClipInsideRect(DisplayObject* clip, const platform::Rect& rect) {
  if (!clip) return;
  const platform::Rect own = clip->getBounds(clip);
  const double left = own.left() + clip->x();
  const double top = own.top() + clip->y();
  // The size test comes first so that an oversized clip is held at the left edge and never reaches
  // the right-edge case. For a rectangle from 0 to 100 and a clip with own left -10, width 40 and
  // x = 90, the edges are 80 and 120; x becomes 70 and the right edge 100.
  if (own.width > rect.width || left < rect.left()) {
    clip->setX(rect.left() - own.left());
  } else if (left + own.width > rect.right()) {
    clip->setX(rect.right() - own.width - own.left());
  }
  if (own.height > rect.height || top < rect.top()) {
    clip->setY(rect.top() - own.top());
  } else if (top + own.height > rect.bottom()) {
    clip->setY(rect.bottom() - own.height - own.top());
  }
}

std::shared_ptr<DisplayObject> GraphicsHelper::findDescendant(const Container& root, std::string_view name) {
  // The queue is served first in, first out, so one depth is finished before the next begins. The
  // root's own name is not tested.
  std::deque<const Container*> level{&root};
  while (!level.empty()) {
    const Container* c = level.front();
    level.pop_front();
    for (const auto& child : c->children()) {
      if (child->name() == name) return child;
    }
    for (const auto& child : c->children()) {
      if (auto* inner = dynamic_cast<const Container*>(child.get())) level.push_back(inner);
    }
  }
  return nullptr;
}

void GraphicsHelper::convertClipIntoAnimation(const std::shared_ptr<DisplayObject>& clip,
                                              const std::shared_ptr<Container>& wrapper,
                                              std::string_view containerName) {
  if (!clip || !wrapper) return;
  // Looked up before anything is changed, so a missing container leaves both the clip and the
  // wrapper as they were.
  auto container = std::dynamic_pointer_cast<Container>(findDescendant(*wrapper, containerName));
  if (!container) return;
  // The wrapper must copy the position before the clip is set to 0, 0 inside it.
  wrapper->setX(clip->x());
  wrapper->setY(clip->y());
  clip->setX(0);
  clip->setY(0);
  if (Container* parent = clip->parent()) {
    // Inserting at the clip's index and only then removing the clip leaves the wrapper at the same
    // depth among its siblings. A clip without a parent is still wrapped, but the wrapper is
    // placed nowhere.
    parent->addChildAt(wrapper, parent->getChildIndex(clip.get()));
    parent->removeChild(clip.get());
  }
  container->removeChildren();
  wrapper->setMouseEnabled(false);
  container->setMouseEnabled(false);
  wrapper->setName(clip->name());
  // This link is how convertClipFromAnimation recognises the wrapper when the container is nested
  // several levels deep.
  if (auto movie = std::dynamic_pointer_cast<platform::Clip>(wrapper)) movie->setLinkToClip(clip);
  container->addChild(clip);
}

void GraphicsHelper::convertClipFromAnimation(const std::shared_ptr<DisplayObject>& clip) {
  if (!clip || !clip->parent()) return;
  // The wrapper is the clip that links to this one (its container may sit deeper inside it);
  // without a link, the parent of the clip's container.
  Container* wrapper = nullptr;
  for (Container* up = clip->parent()->parent(); up && !wrapper; up = up->parent()) {
    auto* movie = dynamic_cast<platform::Clip*>(up);
    if (movie && movie->linkToClip() == clip) wrapper = up;
  }
  if (!wrapper) wrapper = clip->parent()->parent();
  if (!wrapper || !wrapper->parent()) return;
  Container* place = wrapper->parent();
  clip->setX(wrapper->x());
  clip->setY(wrapper->y());
  // Holds shared ownership until the function ends, so that taking the wrapper out of its place
  // cannot destroy it midway.
  auto keep = wrapper->sharedAs<DisplayObject>();
  place->addChildAt(clip, place->getChildIndex(wrapper));
  place->removeChild(wrapper);
}

void GraphicsHelper::removeFromParent(const DisplayObject* object) {
  if (object && object->parent()) object->parent()->removeChild(object);
}

}  // namespace tarnquill
