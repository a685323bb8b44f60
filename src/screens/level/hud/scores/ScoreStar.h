// One star of the score bar (and of the level start and end popup): rests on frame 1, plays
// its appearance from "start" to its last frame.
#pragma once

#include <memory>

#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

class FrameHelper;

class ScoreStar : public AbstractViewManager {
 public:
  static constexpr const char* FRAME_START = "start";
  static constexpr const char* FRAME_END = "end";

  explicit ScoreStar(std::shared_ptr<platform::Clip> clip);
  ~ScoreStar() override;

  // Visible; plays the appearance unless it appears or is shown already.
  void show() override;
  // Invisible, back on frame 1.
  void hide() override;
  // Stopped on "end", visible.
  void showImmediately();
  int framesToShown() const;
  bool isHidden() const;
  bool isShowing() const { return showing; }
  bool isShown() const;

  bool showing = false;

 private:
  std::unique_ptr<FrameHelper> frameHelper_;
};

}  // namespace pelloria
