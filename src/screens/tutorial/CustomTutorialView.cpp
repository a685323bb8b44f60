// The step-by-step tutorial over a running level.
#include "screens/tutorial/CustomTutorialView.h"

#include <string>

#include "data/tutorial/TutorialManager.h"
#include "data/tutorial/TutorialStartLevelCustom.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "screens/tutorial/TutorialPage.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "utils/helpers/FrameHelper.h"

namespace pelloria {

namespace {

std::shared_ptr<platform::Clip> levelPage(TutorialStartLevelCustom& tutorial) {
  auto clip = std::dynamic_pointer_cast<platform::Clip>(TutorialPage::levelClip(tutorial));
  return clip ? clip : std::make_shared<platform::Clip>();
}

platform::ListenerId playScreenId(const void* owner, std::string_view type) {
  return {owner, type == platform::Event::MOUSE_DOWN ? "CustomTutorialView::onPlayScreenPress"
                                                     : "CustomTutorialView::onPlayScreenRelease"};
}
platform::ListenerId keyId(const void* owner) { return {owner, "CustomTutorialView::onKey"}; }
platform::ListenerId stepId(const void* owner) { return {owner, "CustomTutorialView::completeStep"}; }

std::string label(int step, const char* suffix) { return "step" + std::to_string(step + 1) + suffix; }

// Lets the pointer through a part of the art: neither it nor anything in it takes input.
void letPointerThrough(platform::DisplayObject& part) {
  part.setMouseEnabled(false);
  if (auto* container = dynamic_cast<platform::Container*>(&part)) container->setMouseChildren(false);
}

// Only the button of the step shown takes the pointer; a hidden step's button, faded out but
// still in place, would swallow the taps meant for the level.
void setButtonTakesPointer(const std::shared_ptr<tarnquill::CustomButton>& button, bool on) {
  if (!button || !button->skin()) return;
  button->skin()->setMouseEnabled(on);
  button->skin()->setMouseChildren(on);
}

}  // namespace

CustomTutorialView::CustomTutorialView(TutorialStartLevelCustom& tutorial,
                                       std::shared_ptr<platform::Container> playScreenClip)
    : AbstractViewManager(levelPage(tutorial)), tutorial_(tutorial), playScreenClip_(playScreenClip) {}

CustomTutorialView::~CustomTutorialView() { stopListening(); }

void CustomTutorialView::constructView() {
  AbstractViewManager::constructView();
  frames_ = std::make_unique<FrameHelper>(viewComponent);
  if (auto hand = viewComponent->getChildByName("hand1")) letPointerThrough(*hand);
  for (int k = 1; k <= tutorial_.steps(); ++k) {
    auto box = viewComponent->getChildByNameAs<platform::Container>("description" + std::to_string(k));
    auto skin = box ? box->getChildByNameAs<platform::Clip>("okButton") : nullptr;
    // A step's box takes the pointer only through its OK button: a tap on the rest of it acts
    // in the level below, like any other tap there.
    if (box) {
      box->setMouseEnabled(false);
      for (const auto& part : box->children())
        if (part != skin) letPointerThrough(*part);
    }
    auto button = skin ? std::make_shared<tarnquill::CustomButton>(skin) : nullptr;
    setButtonTakesPointer(button, false);
    // In a click-hole tutorial the first two steps complete by a tap on the level.
    if (button && tutorial_.clickHoleType() && k <= 2) button->setVisible(false);
    stepButtons_.push_back(button);
  }
  reset();
}

void CustomTutorialView::reset() {
  stopListening();
  currentStep_ = 0;
  viewComponent->gotoAndStop(1);
}

void CustomTutorialView::showTutorial() {
  reset();
  showStep(0);
}

void CustomTutorialView::showStep(int step) {
  currentStep_ = step;
  viewComponent->gotoAndPlay(label(step, "_start"));
  frames_->waitForFrame(FrameHelper::Frame(label(step, "_shown")), [this] { onStepShown(); });
}

void CustomTutorialView::onStepShown() {
  viewComponent->stop();
  listen(true);
}

void CustomTutorialView::listen(bool on) {
  if (!on) {
    stopListening();
    return;
  }
  waiting_ = true;
  const auto& button = currentStep_ < static_cast<int>(stepButtons_.size()) ? stepButtons_[currentStep_] : nullptr;
  if (button) {
    setButtonTakesPointer(button, true);
    button->addEventListener(
        platform::Event::CLICK, stepId(this), [this](platform::Event&) { completeStep(); }, lifeToken());
  }
  if (auto clip = playScreenClip_.lock(); clip && tutorial_.clickHoleType()) {
    listenOnPlayScreen(*clip, platform::Event::MOUSE_DOWN, [this] { onPlayScreenPress(); });
    listeningPress_ = true;
  }
  if (currentStep_ == 0 && tutorial_.skipKey() && !tutorial_.skipKey()->empty()) {
    if (auto stage = this->stage()) {
      stage->addEventListener(
          platform::Event::KEY_DOWN, keyId(this), [this](platform::Event& e) { onKey(e); }, lifeToken());
      listeningKeys_ = true;
    }
  }
}

// The play screen's press or release, wherever it lands: on a part of the screen (heard in the
// capture phase, so that the screen still gets it) or on the screen's own art, whose target is
// the clip itself (heard at the target).
void CustomTutorialView::listenOnPlayScreen(platform::Container& clip, std::string_view type,
                                            std::function<void()> handler) {
  const auto id = playScreenId(this, type);
  clip.addEventListener(
      type, id, [handler](platform::Event&) { handler(); }, lifeToken(), true);
  clip.addEventListener(
      type, id,
      [handler](platform::Event& e) {
        if (e.eventPhase() == platform::EventPhase::AtTarget) handler();
      },
      lifeToken());
}

void CustomTutorialView::stopListeningOnPlayScreen(platform::Container& clip, std::string_view type) {
  const auto id = playScreenId(this, type);
  clip.removeEventListener(type, id, true);
  clip.removeEventListener(type, id);
}

void CustomTutorialView::stopListening() {
  waiting_ = false;
  for (const auto& button : stepButtons_) {
    if (!button) continue;
    button->removeEventListener(platform::Event::CLICK, stepId(this));
    setButtonTakesPointer(button, false);
  }
  if (auto clip = playScreenClip_.lock()) {
    if (listeningPress_) stopListeningOnPlayScreen(*clip, platform::Event::MOUSE_DOWN);
    if (listeningRelease_) stopListeningOnPlayScreen(*clip, platform::Event::MOUSE_UP);
  }
  listeningPress_ = listeningRelease_ = false;
  if (listeningKeys_)
    if (auto stage = this->stage()) stage->removeEventListener(platform::Event::KEY_DOWN, keyId(this));
  listeningKeys_ = false;
}

void CustomTutorialView::onPlayScreenPress() {
  auto clip = playScreenClip_.lock();
  if (!clip) return;
  stopListeningOnPlayScreen(*clip, platform::Event::MOUSE_DOWN);
  listeningPress_ = false;
  listenOnPlayScreen(*clip, platform::Event::MOUSE_UP, [this] { onPlayScreenRelease(); });
  listeningRelease_ = true;
}

void CustomTutorialView::onPlayScreenRelease() { completeStep(); }

void CustomTutorialView::onKey(platform::Event& event) {
  const auto& key = tutorial_.skipKey();
  if (!key || key->empty()) return;
  if (event.charCode == static_cast<unsigned char>((*key)[0])) completeStep();
}

void CustomTutorialView::completeStep() {
  if (!waiting_) return;
  stopListening();
  if (currentStep_ + 1 < tutorial_.steps()) {
    showStep(currentStep_ + 1);
    return;
  }
  viewComponent->gotoAndPlay("remove_start");
  frames_->waitForFrame("remove_end", [this] { onRemoved(); });
}

void CustomTutorialView::onRemoved() {
  auto keep = weak_from_this().lock();
  viewComponent->stop();
  removeFromParent();
  gone_ = true;
  tutorial_.setActive(true);
  if (TutorialManager::instance) TutorialManager::instance->save();
  dispatchEvent(EVENT_HIDDEN, this);
}

}  // namespace pelloria
