// Runner's thought bubble: the colour he wishes for and how many balls of it are still wanted.
#pragma once

#include <memory>

#include "game/balls/BallView.h"
#include "utils/helpers/HudText.h"
#include "utils/helpers/FrameHelper.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

class ColorBall;

class ThinkingBubble : public AbstractViewManager {
 public:
  // The play screen's "runnerThoughts" clip: "ballContainer" and "thoughtsTextClip.thinkBallsNumber".
  explicit ThinkingBubble(std::shared_ptr<platform::Clip> clip);
  ~ThinkingBubble() override;

  // Comes up from "appear" with its sound.
  void show() override;
  // Goes from "remove"; invisible at "remove_end".
  void hide() override;
  void setThinkingBall(const std::shared_ptr<ColorBall>& ball);
  void clearThinkingBall();
  void setThinkingBallsAmount(int amount);
  // The wished ball drawn again (colour hints changed).
  void updateBallView();

  std::shared_ptr<platform::Container> thinkingBallContainer;
  HudText thinkingBallsNumberText;
  BallViewPtr shownBall;

 private:
  std::unique_ptr<FrameHelper> frames_;
  std::shared_ptr<platform::Sound> wishSound_;
};

}  // namespace pelloria
