// Moves a display object in a straight line to a point in a fixed time.
#include "game/movers/LinearMover.h"

#include <algorithm>

#include "platform/display/Container.h"
#include "game/movers/MoversManager.h"

namespace pelloria {

LinearMover::LinearMover(std::shared_ptr<platform::DisplayObject> displayObject, Callback callback)
    : displayObject(std::move(displayObject)), callback(std::move(callback)) {}

void LinearMover::start(platform::Point target, int time) {
  startPos = displayObject ? platform::Point{displayObject->x(), displayObject->y()} : platform::Point{};
  distance = {target.x - startPos.x, target.y - startPos.y};
  totalTime = time;
  timeCounter = 0;
  started = true;
}

void LinearMover::update(int timeDelta) {
  if (!started) return;
  auto keep = shared_from_this();  // the end takes the mover out of the manager's list
  timeCounter += std::min(totalTime - timeCounter, timeDelta);
  // A trip without time arrives at once.
  const double fraction = totalTime > 0 ? static_cast<double>(timeCounter) / totalTime : 1.0;
  if (displayObject) {
    displayObject->setX(startPos.x + distance.x * fraction);
    displayObject->setY(startPos.y + distance.y * fraction);
  }
  if (timeCounter >= totalTime) onFinished();
}

void LinearMover::onFinished() {
  if (callback) {
    Callback cb = callback;
    cb(*this);
  }
  end();
}

void LinearMover::destroy() { end(); }

void LinearMover::end() {
  auto keep = shared_from_this();
  started = false;
  if (displayObject && displayObject->parent()) displayObject->parent()->removeChild(displayObject.get());
  MoversManager::destroyMover(this);
}

}  // namespace pelloria
