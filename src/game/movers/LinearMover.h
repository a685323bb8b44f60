// Moves a display object in a straight line to a point in a fixed time (the spikes and the
// snowball flying from the field to the cannon).
#pragma once

#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/display/Point.h"

namespace platform {
class DisplayObject;
}

namespace pelloria {

class LinearMover : public std::enable_shared_from_this<LinearMover> {
 public:
  using Callback = std::function<void(LinearMover&)>;

  LinearMover(std::shared_ptr<platform::DisplayObject> displayObject, Callback callback);

  // Remembers where the object stands and how far the target is (in its parent's frame).
  void start(platform::Point target, int time);
  // Sets the object's place from the time travelled; at the end calls back, takes the object
  // off its parent and leaves the manager's list.
  void update(int timeDelta);
  // Ends at once without the callback; the object leaves the display as well.
  void destroy();

  std::shared_ptr<platform::DisplayObject> displayObject;
  Callback callback;
  bool started = false;
  int totalTime = 0;
  int timeCounter = 0;
  platform::Point startPos;
  platform::Point distance;
  // The caller's own data (the level controller keeps the queue cell under "cell").
  nlohmann::json params = nlohmann::json::object();

 private:
  void onFinished();
  void end();
};

}  // namespace pelloria
