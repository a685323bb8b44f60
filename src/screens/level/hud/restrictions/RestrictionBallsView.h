// The balls left of a balls limit, with its danger from 5 left and its win animations.
#pragma once

#include <memory>
#include <string>

#include "screens/level/hud/restrictions/RestrictionAmountView.h"

namespace pelloria {

class RestrictionBallsView : public RestrictionAmountView {
 public:
  static constexpr int STATE_NORMAL = 0;
  static constexpr int STATE_DANGER = 1;
  static constexpr int STATE_WIN = 2;
  static constexpr int STATE_WON = 3;
  static constexpr int DANGER_BALLS = 5;
  static constexpr const char* FRAME_NORMAL = "normal";
  static constexpr const char* FRAME_DANGER = "danger_effect";
  static constexpr const char* FRAME_WIN = "win_anim";
  static constexpr const char* FRAME_WIN_CLOSE = "win_close";

  explicit RestrictionBallsView(std::shared_ptr<platform::Clip> clip);
  ~RestrictionBallsView() override;

  // As the base, then the normal state: the danger shows only from the first change.
  void setRestriction(Restriction* value) override;
  // As the base, then the danger test.
  void updateView() override;
  // Counting out the balls left at a win, and its end.
  void playWinAnimation();
  void playFinishWinAnimation();

  int state = STATE_NORMAL;

 protected:
  HudText getValueTextField() const override;
  std::shared_ptr<platform::Container> textContainer() const override;

 private:
  void setNormalState();
};

}  // namespace pelloria
