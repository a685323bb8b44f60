// The stage: the root of what is shown, its size, focus, the input entry points and quitting.
#include "platform/display/Stage.h"

#include <algorithm>

#include "platform/input/Keyboard.h"

namespace platform {
namespace {

// Shared by every stage: movePointer overwrites it, and it keeps its value after the stage that
// wrote it is gone.
Point gLastPointer;

// Absorbed means content was hit that cannot be a target itself, so the nearest container with the
// mouse enabled claims the hit. A Miss lets the search go on to what lies below.
enum class Hit { Miss, Absorbed, Target };

struct Found {
  Hit hit = Hit::Miss;
  std::shared_ptr<DisplayObject> target;
};

// The deepest object that takes pointer input at a point. Shapes, bitmaps and graphics hand
// their hits to their container; a disabled container lets them through to what lies below.
Found findTarget(const std::shared_ptr<DisplayObject>& obj, Point global, Point local) {
  if (!obj->visible() || obj->maskedObject()) return {};
  // The mask is tested with the stage point, because `local` is in this object's own space.
  if (obj->mask() && !obj->mask()->hitTestPoint(global.x, global.y, true)) return {};
  if (auto* c = dynamic_cast<Container*>(obj.get())) {
    // With mouseChildren off the search stops here: a hit on anything drawn inside counts as the
    // container's own.
    if (!c->mouseChildren()) {
      if (c->mouseEnabled() && c->hitsDrawn(global, local)) return {Hit::Target, obj};
      return {};
    }
    const auto& kids = c->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      const auto& child = *it;
      // The inverse matrix takes the point from the parent's space into the child's: for a child
      // at x 100 with scale 2, x 140 becomes 20. A child scaled to zero gets an infinite point,
      // which lies in no bounds.
      Found f = findTarget(child, global, child->matrix().inverted().apply(local));
      if (f.hit == Hit::Target) return f;
      // When this container has the mouse disabled, an absorbed hit is dropped and the loop goes
      // on to the children below.
      if (f.hit == Hit::Absorbed && c->mouseEnabled()) return {Hit::Target, obj};
    }
    if (c->hitsOwnContent(local, true) && c->mouseEnabled()) return {Hit::Target, obj};
    return {};
  }
  if (!obj->hitsOwnContent(local, true)) return {};
  if (!obj->isInteractive()) return {Hit::Absorbed, nullptr};
  // An interactive object with the mouse disabled gives a Miss, not Absorbed, so its container
  // does not receive the hit in its place.
  return obj->mouseEnabled() ? Found{Hit::Target, obj} : Found{};
}

bool inChain(const std::vector<std::shared_ptr<DisplayObject>>& chain, const DisplayObject* o) {
  return std::any_of(chain.begin(), chain.end(), [o](const auto& c) { return c.get() == o; });
}

}  // namespace

Stage::Stage(int width, int height) : width_(width), height_(height) { isStage_ = true; }

Stage::~Stage() = default;

void Stage::setSize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  markChanged();
  Event e(Event::RESIZE);
  dispatchEvent(e);
}

Point Stage::lastPointer() { return gLastPointer; }

void Stage::forgetLastPointer() { gLastPointer = {}; }

std::shared_ptr<DisplayObject> Stage::hitTarget(Point stagePoint) const {
  const auto& kids = children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    const auto& child = *it;
    // An absorbed hit on a direct child is passed over here, so the children below it are still
    // tried. Callers turn a null result into the stage through targetOrStage.
    Found f = findTarget(child, stagePoint, child->matrix().inverted().apply(stagePoint));
    if (f.hit == Hit::Target) return f.target;
  }
  return nullptr;
}

bool Stage::handCursor() const {
  if (!pointerInside_) return false;
  auto over = over_.lock();
  for (const DisplayObject* n = over.get(); n; n = n->parent()) {
    if (n->buttonMode() && n->useHandCursor()) return true;
  }
  return false;
}

void Stage::movePointer(double x, double y, int) {
  pointer_ = {x, y};
  gLastPointer = pointer_;
  pointerInside_ = true;
}

void Stage::firePointer(std::string_view type, DisplayObject* target, int pointerId,
                        const std::shared_ptr<DisplayObject>& related, bool bubbles) {
  Event e(type, bubbles, false);
  e.stageX = pointer_.x;
  e.stageY = pointer_.y;
  const Point local = target->globalToLocal(pointer_);
  e.localX = local.x;
  e.localY = local.y;
  e.relatedObject = related;
  e.pointerId = pointerId;
  // Read at the moment of firing, so the order in the callers matters: over and out events of a
  // press still carry false, those of a release still carry true, and "mouseUp" itself carries
  // false.
  e.buttonDown = pressed_;
  target->dispatchEvent(e);
}

void Stage::updateOver(int pointerId) {
  std::shared_ptr<DisplayObject> target = pointerInside_ ? hitTarget(pointer_) : nullptr;
  std::shared_ptr<DisplayObject> old = over_.lock();
  if (target == old) return;

  // Both chains run from the deepest object outwards and hold strong references, so no object in
  // them is destroyed while listeners run. The stage is left out and gets no roll events.
  std::vector<std::shared_ptr<DisplayObject>> newChain;
  for (DisplayObject* n = target.get(); n && n != this; n = n->parent()) {
    if (auto s = n->weak_from_this().lock()) newChain.push_back(std::move(s));
  }
  std::vector<std::shared_ptr<DisplayObject>> oldChain;
  for (const auto& w : overChain_) {
    if (auto s = w.lock()) oldChain.push_back(std::move(s));
  }
  // Stored before any event goes out, so a listener that asks for the object under the pointer, or
  // sends more input, already sees the new state.
  over_ = target;
  overChain_.assign(newChain.begin(), newChain.end());

  // Only what is still on this stage hears that the pointer left it.
  if (old && old->stage() == this) firePointer(Event::MOUSE_OUT, old.get(), pointerId, target, true);
  // Only objects that are not in both chains hear a roll event. Moving from button A to button B
  // inside panel P rolls out of A and over B, while P hears neither.
  for (const auto& o : oldChain) {
    if (!inChain(newChain, o.get()) && o->stage() == this)
      firePointer(Event::ROLL_OUT, o.get(), pointerId, target, false);
  }
  // Walked backwards so that outer containers hear the roll over before the objects inside them.
  for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) {
    if (!inChain(oldChain, it->get()) && (*it)->stage() == this)
      firePointer(Event::ROLL_OVER, it->get(), pointerId, old, false);
  }
  if (target && target->stage() == this) firePointer(Event::MOUSE_OVER, target.get(), pointerId, old, true);
}

void Stage::pointerDown(double x, double y, int pointerId) {
  // Holds the stage for the whole call, in case a listener drops the last other reference to it.
  auto keep = weak_from_this().lock();
  movePointer(x, y, pointerId);
  updateOver(pointerId);
  pressed_ = true;
  auto target = over_.lock();
  // A press on nothing remembers the stage itself, so a release on nothing can still make a click
  // there.
  pressTarget_ = target ? std::weak_ptr<DisplayObject>(target) : weak_from_this();
  firePointer(Event::MOUSE_DOWN, targetOrStage(target), pointerId);
}

void Stage::pointerMove(double x, double y, int pointerId) {
  auto keep = weak_from_this().lock();
  movePointer(x, y, pointerId);
  updateOver(pointerId);
  firePointer(Event::MOUSE_MOVE, targetOrStage(over_.lock()), pointerId);
}

void Stage::pointerUp(double x, double y, int pointerId) {
  auto keep = weak_from_this().lock();
  movePointer(x, y, pointerId);
  updateOver(pointerId);
  pressed_ = false;
  // This reference keeps `at` valid through both events below, even if a "mouseUp" listener
  // removes the object.
  auto target = over_.lock();
  DisplayObject* at = targetOrStage(target);
  auto pressed = pressTarget_.lock();
  // Cleared before "mouseUp" goes out, so a press begun by a listener is not wiped afterwards.
  pressTarget_.reset();
  firePointer(Event::MOUSE_UP, at, pointerId);
  // A click needs the press and the release on the same object, still on this stage.
  if (pressed && pressed.get() == at && (at == this || at->stage() == this)) firePointer(Event::CLICK, at, pointerId);
}

void Stage::pointerLeave() {
  auto keep = weak_from_this().lock();
  // Makes updateOver find no target, which sends the out events. The press is kept, so a release
  // after coming back can still click.
  pointerInside_ = false;
  updateOver(0);
  Event e(Event::MOUSE_LEAVE);
  dispatchEvent(e);
}

bool Stage::sendKey(std::string_view type, int keyCode, uint32_t charCode) {
  Event e(type, true, true);
  e.keyCode = keyCode == Keyboard::ESCAPE ? Keyboard::BACK : keyCode;
  e.charCode = charCode;
  auto focused = focus_.lock();
  DisplayObject* target = focused && focused->stage() == this ? focused.get() : this;
  target->dispatchEvent(e);
  return !e.isDefaultPrevented();
}

bool Stage::keyDown(int keyCode, uint32_t charCode) {
  auto keep = weak_from_this().lock();
  const bool proceed = sendKey(Event::KEY_DOWN, keyCode, charCode);
  // sendKey translates the code only inside its event, so the same mapping is needed again here.
  const int code = keyCode == Keyboard::ESCAPE ? Keyboard::BACK : keyCode;
  if (proceed && code == Keyboard::BACK) requestQuit();
  return proceed;
}

bool Stage::keyUp(int keyCode, uint32_t charCode) {
  auto keep = weak_from_this().lock();
  return sendKey(Event::KEY_UP, keyCode, charCode);
}

void Stage::focusLost() {
  if (!active_) return;
  active_ = false;
  EventDispatcher::broadcast(Event::DEACTIVATE);
}

void Stage::focusGained() {
  if (active_) return;
  active_ = true;
  EventDispatcher::broadcast(Event::ACTIVATE);
}

void Stage::requestQuit() {
  quitRequested_ = true;
  if (quitHandler_) {
    // The copy keeps the running function alive if the handler replaces itself through
    // setQuitHandler.
    auto handler = quitHandler_;
    handler();
  }
}

}  // namespace platform
