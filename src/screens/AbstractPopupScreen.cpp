// The popup base: its animation clip, the blocker, the appearing parts and the two-step press.
#include "screens/AbstractPopupScreen.h"

#include <algorithm>

#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/ClassHelper.h"
#include "tarnquill/utils/GraphicsHelper.h"

namespace pelloria {

using platform::Event;
using tarnquill::CustomButton;

namespace {
// Runs a popup through show, press and hide. The content clip sits inside an animation clip:
// show() plays it behind the blocker, and onShown() at its end starts the appearing parts, lifts
// the blocker and takes the back key. A press is noted in pressedButton and by default starts the
// hide; its own logic waits for onHidden(), when the popup is off the stage. The init helpers make
// buttons and parts from named children of the content clip, and the parts go into
// animatedViewObjects, which hideButtons() resets and showButtons() plays.
constexpr const char* kContainer = "popupScreenContainer";
constexpr const char* kBlocker = "blocker";
constexpr const char* kShade = "shade";
constexpr const char* kCloseButton = "btnClose";
}  // namespace

AbstractPopupScreen::AbstractPopupScreen(std::shared_ptr<platform::Clip> popupClip,
                                         std::shared_ptr<platform::Clip> animationClip,
                                         ScreenConfigs::TextList textList, Frame showFinished, Frame hideStart)
    : AbstractScreen(std::move(popupClip), textList),
      popupView_(std::move(animationClip)),
      showFinished_(std::move(showFinished)),
      hideStart_(std::move(hideStart)) {
  // An empty clip replaces a missing one, so the other methods can use popupView_ without a null
  // check.
  if (!popupView_) {
    platform::trace("popup: no animation clip, the popup shows without one");
    popupView_ = std::make_shared<platform::Clip>();
  }
}

AbstractPopupScreen::~AbstractPopupScreen() = default;

void AbstractPopupScreen::constructView() {
  AbstractScreen::constructView();
  if (viewComponent) tarnquill::GraphicsHelper::convertClipIntoAnimation(viewComponent, popupView_, kContainer);
  // The blocker belongs to the animation clip, not to the content. Without one, block() and
  // unblock() do nothing.
  blockClip = popupView_->getChildByNameAs<platform::Clip>(kBlocker);
  popup = std::make_shared<PopUp>(popupView_, showFinished_, hideStart_);
  // Made without a handler, so its click goes through onButtonPressed() to clickButton(), the path
  // the back key takes too.
  if (viewComponent && viewComponent->getChildByName(kCloseButton)) closeButton = initButton(kCloseButton);
}

void AbstractPopupScreen::hideShade() {
  if (auto shade = popupView_->getChildByName(kShade)) shade->setVisible(false);
}

void AbstractPopupScreen::show() {
  auto keep = weak_from_this().lock();
  if (hiding_) {
    // Shown again before the hide ended: that hide's press is void.
    hiding_ = false;
    pressedButton = nullptr;
  }
  // Shown again while still up: it is not shown until this show animation has ended.
  isShown = false;
  // The blocker stays up until onShown(), so a click cannot start a hide while the show animation
  // is running.
  block();
  hideButtons();
  updateView();
  if (viewComponent) viewComponent->setVisible(true);
  if (popup) popup->showDialog([this] { onShown(); });
}

// popupView_ keeps its own share of the clip, so the popup can be put on a stage again later.
void AbstractPopupScreen::removeFromParent() {
  if (auto* parent = popupView_->parent()) parent->removeChild(popupView_.get());
}

std::shared_ptr<platform::Clip> AbstractPopupScreen::childClip(const std::string& childName) const {
  if (!viewComponent) return nullptr;
  return viewComponent->getChildByNameAs<platform::Clip>(childName);
}

void AbstractPopupScreen::listenToClick(const std::shared_ptr<CustomButton>& button, ClickHandler onClick) {
  // A caller's own handler replaces onButtonPressed(): such a click neither sets pressedButton nor
  // hides the popup unless the handler calls clickButton().
  if (!onClick) onClick = [this](Event& e) { onButtonPressed(e); };
  button->addEventListener(Event::CLICK, platform::ListenerId{this, "AbstractPopupScreen::click"}, std::move(onClick),
                           lifeToken());
}

std::shared_ptr<CustomButton> AbstractPopupScreen::initButton(const std::string& childName, ClickHandler onClick,
                                                              bool toggle) {
  auto skin = childClip(childName);
  if (!skin) return nullptr;
  auto button = std::make_shared<CustomButton>(skin, toggle);
  listenToClick(button, std::move(onClick));
  buttons_.push_back(button);
  return button;
}

void AbstractPopupScreen::registerAnimated(const std::shared_ptr<AnimatedViewManager>& view, int frameDelay,
                                           DependentObject dependentObject) {
  view->setShowFramesDelay(frameDelay);
  view->setDependentObject(std::move(dependentObject));
  // Registering a part again updates its delay and dependent object but adds no second entry,
  // which would make showButtons() start it twice.
  if (std::find(animatedViewObjects.begin(), animatedViewObjects.end(), view) == animatedViewObjects.end())
    animatedViewObjects.push_back(view);
}

std::shared_ptr<AnimatedViewManager> AbstractPopupScreen::initAnimatedViewManager(const std::string& childName,
                                                                                  int frameDelay,
                                                                                  DependentObject dependentObject) {
  return initCustomAnimatedViewManager<AnimatedViewManager>(childName, frameDelay, std::move(dependentObject));
}

std::shared_ptr<AnimatedViewManager> AbstractPopupScreen::initAnimatedViewManagerByNameWithAnimation(
    const std::string& childName, std::shared_ptr<platform::Clip> animationClip, int frameDelay,
    DependentObject dependentObject, const std::string& containerName) {
  auto clip = childClip(childName);
  if (!clip) return nullptr;
  return initAnimatedViewManagerWithAnimation(clip, std::move(animationClip), frameDelay, std::move(dependentObject),
                                              containerName);
}

std::shared_ptr<AnimatedViewManager> AbstractPopupScreen::initAnimatedViewManagerWithAnimation(
    std::shared_ptr<platform::Clip> clip, std::shared_ptr<platform::Clip> animationClip, int frameDelay,
    DependentObject dependentObject, const std::string& containerName) {
  if (!clip) return nullptr;
  auto view = std::make_shared<AnimatedViewManager>(std::move(clip), std::move(animationClip), containerName);
  registerAnimated(view, frameDelay, std::move(dependentObject));
  return view;
}

// The wrapper is not added to animatedViewObjects, so showButtons() and hideButtons() leave it
// alone.
std::shared_ptr<platform::Clip> AbstractPopupScreen::initAnimatedDisplayObject(
    const std::shared_ptr<platform::DisplayObject>& object) {
  auto wrapper = std::dynamic_pointer_cast<platform::Clip>(
      tarnquill::ClassHelper::createDisplayObjectByName(AnimatedViewManager::DEFAULT_ANIMATION));
  if (!wrapper) {
    platform::trace("popup: no art class {} to wrap a part in", AnimatedViewManager::DEFAULT_ANIMATION);
    return nullptr;
  }
  wrapper->stop();
  tarnquill::GraphicsHelper::convertClipIntoAnimation(object, wrapper, AnimatedViewManager::DEFAULT_CONTAINER);
  return wrapper;
}

std::shared_ptr<AnimatedCustomButton> AbstractPopupScreen::initAnimatedCustomButton(const std::string& childName,
                                                                                    int frameDelay,
                                                                                    ClickHandler onClick, bool toggle,
                                                                                    DependentObject dependentObject) {
  auto button = initButton(childName, std::move(onClick), toggle);
  if (!button) return nullptr;
  auto view = std::make_shared<AnimatedCustomButton>(button);
  registerAnimated(view, frameDelay, std::move(dependentObject));
  return view;
}

void AbstractPopupScreen::showButtons() {
  auto parts = animatedViewObjects;  // a part's listener may register another
  for (auto& part : parts) {
    // Visibility is tested at this moment; a part made visible afterwards is not started by this
    // pass.
    if (part->visible()) part->show();
  }
  postUpdateView();
}

void AbstractPopupScreen::postUpdateView() {}

void AbstractPopupScreen::hideButtons() {
  auto parts = animatedViewObjects;
  for (auto& part : parts) {
    if (part->visible()) part->hide();
  }
}

void AbstractPopupScreen::onButtonPressed(Event& event) {
  auto* button = event.targetAs<CustomButton>();
  if (!button) return;
  // The event gives a raw pointer; the shared owner is recovered here so that pressedButton can
  // outlast the event.
  clickButton(button->weak_from_this().lock());
}

void AbstractPopupScreen::clickButton(const std::shared_ptr<CustomButton>& button) {
  auto keep = weak_from_this().lock();
  // Noted before the hook runs, because the hook may start the hide and postAnimationButtonLogic()
  // reads the button at its end.
  pressedButton = button;
  preAnimationButtonClick(button);
}

void AbstractPopupScreen::onHideStarted() {}

void AbstractPopupScreen::onShown() {
  auto keep = weak_from_this().lock();
  // Set before the event, so a listener that asks shown() gets true. The keep above holds the
  // popup should a listener drop its last other owner.
  isShown = true;
  dispatchEvent(EVENT_SHOWN);
  showButtons();
  unblock();
  addKeyListener();
}

void AbstractPopupScreen::onBackKeyPressed(Event& event) {
  if (!closeButton) return;
  cancelBackPropagation(event);
  clickButton(closeButton);
}

// The base hide() is not called, so the key listener is dropped here. With the key gone and the
// blocker up, a second press cannot start another hide during the animation.
void AbstractPopupScreen::hide() {
  removeKeyListener();
  block();
  // Set before hideDialog(), so that an end callback arriving at once would still leave it false.
  // show() reads it to tell an interrupted hide from a finished one.
  hiding_ = true;
  if (popup) popup->hideDialog([this] { onHidden(); });
  onHideStarted();
  isShown = false;
}

void AbstractPopupScreen::onHidden() {
  auto keep = weak_from_this().lock();
  hiding_ = false;
  // The popup leaves its parent first, so listeners and the button's logic can open another screen
  // without this one in the way. pressedButton stays set through both events and is cleared last,
  // which lets listeners read getPressedButton().
  removeFromParent();
  dispatchEvent(EVENT_HIDDEN_PRE_LOGIC);
  postAnimationButtonLogic();
  dispatchEvent(EVENT_HIDDEN);
  pressedButton = nullptr;
}

void AbstractPopupScreen::block() {
  if (blockClip) blockClip->setVisible(true);
}

void AbstractPopupScreen::unblock() {
  if (blockClip) blockClip->setVisible(false);
}

void AbstractPopupScreen::closeButtonLogic() {}

void AbstractPopupScreen::preAnimationButtonClick(const std::shared_ptr<CustomButton>&) { hide(); }

void AbstractPopupScreen::postAnimationButtonLogic() {
  // With a close button and a hide that no press began, pressedButton is null, the two differ and
  // nothing runs. Overrides that handle other buttons compare pressedButton in the same way.
  if (pressedButton == closeButton) closeButtonLogic();
}

}  // namespace pelloria
