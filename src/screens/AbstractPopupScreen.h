// The base of every popup: show and hide animations, parts that appear one after another and
// the two steps of a button press around the hide.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screens/AbstractScreen.h"
#include "screens/ui/AnimatedCustomButton.h"
#include "screens/ui/AnimatedViewManager.h"
#include "utils/screens/PopUp.h"

namespace tarnquill {
class CustomButton;
}

namespace pelloria {

class AbstractPopupScreen : public AbstractScreen {
 public:
  static constexpr const char* EVENT_SHOWN = "EVENT_SHOWN";
  static constexpr const char* EVENT_HIDDEN_PRE_LOGIC = "EVENT_HIDDEN_PRE_LOGIC";
  static constexpr const char* EVENT_HIDDEN = "EVENT_HIDDEN_POST_LOGIC";
  // The popup animation clips of the libraries.
  static constexpr const char* ANIMATION_CENTER = "popupScreenAnim_center";
  static constexpr const char* ANIMATION_TOP = "popupScreenAnim_top";
  static constexpr const char* ANIMATION_BOTTOM = "popupScreenAnim_bottom";

  using Frame = PopUp::Frame;
  using ClickHandler = std::function<void(platform::Event&)>;
  using DependentObject = AnimatedViewManager::DependentObject;

  // The popup clip goes into the animation clip's "popupScreenContainer" in the construction
  // step, after the clip's localisation.
  AbstractPopupScreen(std::shared_ptr<platform::Clip> popupClip, std::shared_ptr<platform::Clip> animationClip,
                      ScreenConfigs::TextList textList = {}, Frame showFinished = Frame(std::string("shown")),
                      Frame hideStart = Frame(std::string("hide")));
  ~AbstractPopupScreen() override;

  // Hides the animation's dimming layer, if it has one.
  void hideShade();
  // Blocks input, resets the parts, refreshes and plays the show animation.
  void show() override;
  // The animation clip: what the screen manager scales and puts on the stage.
  const std::shared_ptr<platform::Clip>& popupView() const { return popupView_; }
  // Takes the animation clip off its parent.
  void removeFromParent() override;
  // Plays the hide animation; the second step of the press follows at its end.
  void hide() override;
  // With a close button: cancels the key and presses it; without one the key passes on.
  void onBackKeyPressed(platform::Event& event) override;

  bool shown() const { return isShown; }
  const std::shared_ptr<tarnquill::CustomButton>& getPressedButton() const { return pressedButton; }
  const std::shared_ptr<tarnquill::CustomButton>& getCloseButton() const { return closeButton; }
  const std::shared_ptr<PopUp>& getPopup() const { return popup; }
  const std::vector<std::shared_ptr<AnimatedViewManager>>& getAnimatedViewObjects() const {
    return animatedViewObjects;
  }

 protected:
  void constructView() override;

  // A button on the popup clip's child of that name (none when there is no such child); its
  // click goes to the handler, or to `onButtonPressed`.
  std::shared_ptr<tarnquill::CustomButton> initButton(const std::string& childName, ClickHandler onClick = nullptr,
                                                      bool toggle = false);
  std::shared_ptr<AnimatedViewManager> initAnimatedViewManager(const std::string& childName, int frameDelay = 0,
                                                               DependentObject dependentObject = {});
  // The part goes into the animation clip's child of that container name.
  std::shared_ptr<AnimatedViewManager> initAnimatedViewManagerByNameWithAnimation(
      const std::string& childName, std::shared_ptr<platform::Clip> animationClip, int frameDelay = 0,
      DependentObject dependentObject = {}, const std::string& containerName = AnimatedViewManager::DEFAULT_CONTAINER);
  std::shared_ptr<AnimatedViewManager> initAnimatedViewManagerWithAnimation(
      std::shared_ptr<platform::Clip> clip, std::shared_ptr<platform::Clip> animationClip, int frameDelay = 0,
      DependentObject dependentObject = {}, const std::string& containerName = AnimatedViewManager::DEFAULT_CONTAINER);
  // Wraps the object into a new "btnContainer_anim" and gives that clip; the caller plays it.
  std::shared_ptr<platform::Clip> initAnimatedDisplayObject(const std::shared_ptr<platform::DisplayObject>& object);
  // A part of a kind of appear animation (made from the clip alone), registered.
  template <class T>
  std::shared_ptr<T> initCustomAnimatedViewManager(const std::string& childName, int frameDelay = 0,
                                                   DependentObject dependentObject = {}) {
    auto clip = childClip(childName);
    if (!clip) return nullptr;
    auto view = std::make_shared<T>(clip);
    registerAnimated(view, frameDelay, std::move(dependentObject));
    return view;
  }
  // A button that appears with its own animation; callers take its `button`.
  std::shared_ptr<AnimatedCustomButton> initAnimatedCustomButton(const std::string& childName, int frameDelay = 0,
                                                                 ClickHandler onClick = nullptr, bool toggle = false,
                                                                 DependentObject dependentObject = {});

  // Starts the appear animation of every visible registered part, then `postUpdateView`.
  void showButtons();
  // Hook: the appear animations have been started.
  virtual void postUpdateView();
  // Every visible registered part back to its hidden first frame.
  void hideButtons();
  // A click of a button made here without its own handler.
  virtual void onButtonPressed(platform::Event& event);
  // Notes the button and runs the step before the hide.
  void clickButton(const std::shared_ptr<tarnquill::CustomButton>& button);
  // Hook: a hide has started.
  virtual void onHideStarted();
  // The show animation has reached its end.
  virtual void onShown();
  // The hide animation has reached its end: off the stage, then the second step.
  virtual void onHidden();
  // The blocker over the content catches all input while it is visible.
  void block();
  virtual void unblock();
  // Hook: what the close button does, after the hide.
  virtual void closeButtonLogic();
  // The step before the hide animation; here: hide.
  virtual void preAnimationButtonClick(const std::shared_ptr<tarnquill::CustomButton>& button);
  // The step after the hide animation; here the close button's logic (also for a popup
  // without a close button hidden without a press).
  virtual void postAnimationButtonLogic();

  std::shared_ptr<PopUp> popup;
  bool isShown = false;
  std::shared_ptr<tarnquill::CustomButton> closeButton;
  std::shared_ptr<tarnquill::CustomButton> pressedButton;
  std::shared_ptr<platform::Clip> blockClip;
  std::vector<std::shared_ptr<AnimatedViewManager>> animatedViewObjects;

 private:
  std::shared_ptr<platform::Clip> childClip(const std::string& childName) const;
  void registerAnimated(const std::shared_ptr<AnimatedViewManager>& view, int frameDelay,
                        DependentObject dependentObject);
  void listenToClick(const std::shared_ptr<tarnquill::CustomButton>& button, ClickHandler onClick);

  std::shared_ptr<platform::Clip> popupView_;
  Frame showFinished_;
  Frame hideStart_;
  bool hiding_ = false;
  // Every button made here: the popup keeps them alive.
  std::vector<std::shared_ptr<tarnquill::CustomButton>> buttons_;
};

}  // namespace pelloria
