// A popup part that appears with its own animation after a delay in frames.
#pragma once

#include <memory>
#include <string>
#include <variant>

#include "utils/helpers/FrameHelper.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

class AnimatedViewManager : public AbstractViewManager {
 public:
  // The default animation clip and its container.
  static constexpr const char* DEFAULT_ANIMATION = "btnContainer_anim";
  static constexpr const char* DEFAULT_CONTAINER = "btnContainer";
  static constexpr const char* LABEL_APPEAR_START = "appear_start";
  static constexpr const char* LABEL_APPEAR_END = "appear_end";

  // Anything with a visibility kept hidden until the appear animation has ended.
  using DependentObject =
      std::variant<std::monostate, std::shared_ptr<platform::DisplayObject>, std::shared_ptr<AbstractViewManager>>;

  // Wraps the clip into the animation clip's container (a new DEFAULT_ANIMATION when none is
  // given); the animation clip takes the clip's place.
  explicit AnimatedViewManager(std::shared_ptr<platform::Clip> clip,
                               std::shared_ptr<platform::Clip> animationClip = nullptr,
                               const std::string& containerName = DEFAULT_CONTAINER);
  ~AnimatedViewManager() override;

  // Appears after `showFramesDelay` frames.
  void show() override;
  // Makes the clip visible and plays the appear animation after that many frames (0: now).
  void showWithDelay(int frames = 0);
  // Back to the hidden first frame at once.
  void hide() override;
  void setVisible(bool value) override;

  bool isShown() const { return isShown_; }
  int showFramesDelay() const { return showFramesDelay_; }
  void setShowFramesDelay(int frames) { showFramesDelay_ = frames; }
  const DependentObject& dependentObject() const { return dependentObject_; }
  void setDependentObject(DependentObject object) { dependentObject_ = std::move(object); }
  // The appear animation's length in frames.
  int showingFrames() const { return showEndFrame - showStartFrame; }

  const std::shared_ptr<platform::Clip>& animationClip() const { return animationClip_; }

 protected:
  virtual void onShowAnimationFinished();
  virtual void onHideAnimationFinished();

  int showStartFrame = -1;
  int showEndFrame = -1;

 private:
  void startAppear();
  void setDependentVisible(bool value);

  std::shared_ptr<platform::Clip> animationClip_;
  int showFramesDelay_ = 0;
  DependentObject dependentObject_;
  bool isShown_ = false;
  std::unique_ptr<FrameHelper> frameManager_;
};

}  // namespace pelloria
