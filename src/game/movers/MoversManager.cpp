// Keeps the running straight-line movers and steps them once per played frame.
#include "game/movers/MoversManager.h"

#include <algorithm>

namespace pelloria {

std::shared_ptr<LinearMover> MoversManager::startLinearMover(std::shared_ptr<platform::DisplayObject> displayObject,
                                                             platform::Point target, int time,
                                                             LinearMover::Callback callback) {
  auto mover = std::make_shared<LinearMover>(std::move(displayObject), std::move(callback));
  movers_.push_back(mover);
  mover->start(target, time);
  return mover;
}

void MoversManager::update(int time) {
  if (movers_.empty()) return;
  // A snapshot: movers that end leave the list while it is walked.
  const auto snapshot = movers_;
  for (const auto& mover : snapshot) {
    if (mover->started) mover->update(time);
  }
}

void MoversManager::destroyMover(const LinearMover* mover) {
  auto it = std::find_if(movers_.begin(), movers_.end(), [mover](const auto& m) { return m.get() == mover; });
  if (it != movers_.end()) movers_.erase(it);
}

void MoversManager::destroyAllMovers() {
  while (!movers_.empty()) {
    auto mover = movers_.back();
    mover->destroy();
    // A mover destroys itself out of the list; make sure the walk always moves on.
    if (!movers_.empty() && movers_.back() == mover) movers_.pop_back();
  }
}

}  // namespace pelloria
