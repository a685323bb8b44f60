// Keeps the running straight-line movers and steps them once per played frame.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/display/Point.h"
#include "game/movers/LinearMover.h"

namespace platform {
class DisplayObject;
}

namespace pelloria {

class MoversManager {
 public:
  // Moves the object to the point in that many ms, then calls back with the mover, takes the
  // object off its parent and forgets the mover.
  static std::shared_ptr<LinearMover> startLinearMover(std::shared_ptr<platform::DisplayObject> displayObject,
                                                       platform::Point target, int time,
                                                       LinearMover::Callback callback);
  // Steps every started mover, in the order they were started.
  static void update(int time);
  // Takes one mover out of the list (movers do this themselves when they end).
  static void destroyMover(const LinearMover* mover);
  // Ends every mover without its callback, the last started first.
  static void destroyAllMovers();

  static const std::vector<std::shared_ptr<LinearMover>>& movers() { return movers_; }

 private:
  static inline std::vector<std::shared_ptr<LinearMover>> movers_;
};

}  // namespace pelloria
