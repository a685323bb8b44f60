// Display-tree helpers: positions between containers, keeping and aligning clips, and
// wrapping a clip into an animation clip and back.
#pragma once

#include <memory>
#include <string_view>

#include "platform/display/Point.h"
#include "platform/display/Rect.h"

namespace platform {
class Container;
class DisplayObject;
}  // namespace platform

namespace tarnquill {

class GraphicsHelper {
 public:
  // The object's position, read in the current container's space, becomes the same stage
  // point in the target's space; with `add` the object then becomes the target's top child.
  static void convertCoords(const std::shared_ptr<platform::DisplayObject>& object,
                            const platform::DisplayObject* currentContainer,
                            const std::shared_ptr<platform::Container>& targetContainer, bool add = false);
  // The same from the object's own parent; nothing without one.
  static void convertCoordsFromParent(const std::shared_ptr<platform::DisplayObject>& object,
                                      const std::shared_ptr<platform::Container>& targetContainer, bool add = false);
  // A point of one container's space in another's.
  static platform::Point convertPoint(const platform::DisplayObject* targetContainer,
                                      const platform::DisplayObject* pointContainer, platform::Point point);
  // Moves clip 1 so that its own bounds' top-left sits at clip 2's own bounds' top-left.
  static void alignClipInsideAnother(platform::DisplayObject* clip1, const platform::DisplayObject* clip2);
  // Pushes the clip inside a rectangle of its parent's space (a larger clip keeps its left
  // or top edge at the rectangle's).
  static void limitClipInsideRect(platform::DisplayObject* clip, const platform::Rect& rect);
  // Puts the clip into the wrapper's container of that name; the wrapper takes the clip's
  // place, position and name. Nothing when the wrapper has no such container.
  static void convertClipIntoAnimation(const std::shared_ptr<platform::DisplayObject>& clip,
                                       const std::shared_ptr<platform::Container>& wrapper,
                                       std::string_view containerName);
  // Puts a wrapped clip back in its wrapper's place; nothing when the wrapper is not placed.
  static void convertClipFromAnimation(const std::shared_ptr<platform::DisplayObject>& clip);
  static void removeFromParent(const platform::DisplayObject* object);

  // The first descendant of that name, nearest levels first.
  static std::shared_ptr<platform::DisplayObject> findDescendant(const platform::Container& root,
                                                                 std::string_view name);
};

}  // namespace tarnquill
