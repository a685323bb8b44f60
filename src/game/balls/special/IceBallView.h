// The ice ball's view: the warning before it freezes a neighbour, and the freezing burst.
#pragma once

#include <functional>
#include <memory>

#include "game/balls/BallView.h"

namespace platform {
class Clip;
class DisplayObject;
}  // namespace platform

namespace pelloria {

class FrameHelper;
class IceBall;

class IceBallView : public BallView {
 public:
  using Callback = std::function<void(IceBallView&)>;

  explicit IceBallView(std::shared_ptr<IceBall> ball);
  ~IceBallView() override;

  // Shows the warning "freezeSoon" on top of the ball; a second call changes nothing.
  void showFreezeSoon();
  // Hides the warning and plays the freezing burst; at its "freeze" frame the burst goes and,
  // while this view still shows its ball and the ball is not destroyed, calls back.
  void activateIceBall(Callback callback);

  bool freezeSoonShown() const;
  const std::shared_ptr<platform::Clip>& freezeEffect() const { return effect_; }

 private:
  std::shared_ptr<platform::Clip> effect_;
  std::unique_ptr<FrameHelper> frameHelper_;
  std::shared_ptr<platform::DisplayObject> freezeSoon_;
};

}  // namespace pelloria
