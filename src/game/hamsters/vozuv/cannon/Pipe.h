// One of the cannon's pipes: carries a ball along its roll animation into a queue cell.
#pragma once

#include <functional>
#include <memory>

#include "game/balls/BallView.h"
#include "utils/helpers/FrameHelper.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

class Pipe : public AbstractViewManager {
 public:
  // The clip's frames 1 to last are the roll; it stands stopped on frame 1 and takes no input.
  explicit Pipe(std::shared_ptr<platform::Clip> clip);
  ~Pipe() override;

  // Empties "ballContainer" and puts the ball's clip in it at (0, 0).
  void setBall(const BallViewPtr& ball);
  // Plays the roll from frame 1; at the last frame the ball leaves, the pipe rests on frame 1
  // and the callback runs. A new roll replaces one that runs, whose callback never comes.
  void startRollingOut(std::function<void()> onRolled);
  void clearBall();
  // Ends a roll where it stands, without its callback; the pipe rests on frame 1, empty.
  void stopRolling();
  bool isRolling() const { return rolling_; }

  std::shared_ptr<platform::Container> ballContainer;

 private:
  void onRollEnd();

  std::unique_ptr<FrameHelper> frameHelper_;
  std::function<void()> callback_;
  bool rolling_ = false;
};

}  // namespace pelloria
