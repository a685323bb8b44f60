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

platform::ListenerId pressId(const void* owner) { return {owner, "CustomTutorialView::onPlayScreenPress"}; }
platform::ListenerId releaseId(const void* owner) { return {owner, "CustomTutorialView::onPlayScreenRelease"}; }
platform::ListenerId keyId(const void* owner) { return {owner, "CustomTutorialView::onKey"}; }
platform::ListenerId stepId(const void* owner) { return {owner, "CustomTutorialView::completeStep"}; }

std::string label(int step, const char* suffix) { return "step" + std::to_string(step + 1) + suffix; }

}  // namespace

CustomTutorialView::CustomTutorialView(TutorialStartLevelCustom& tutorial,
                                       std::shared_ptr<platform::Container> playScreenClip)
    : AbstractViewManager(levelPage(tutorial)), tutorial_(tutorial), playScreenClip_(playScreenClip) {}

CustomTutorialView::~CustomTutorialView() { stopListening(); }

void CustomTutorialView::constructView() {
  AbstractViewManager::constructView();
  frames_ = std::make_unique<FrameHelper>(viewComponent);
  if (auto hand = viewComponent->getChildByName("hand1")) {
    hand->setMouseEnabled(false);
    if (auto container = std::dynamic_pointer_cast<platform::Container>(hand)) container->setMouseChildren(false);
  }
  for (int k = 1; k <= tutorial_.steps(); ++k) {
    auto box = viewComponent->getChildByNameAs<platform::Container>("description" + std::to_string(k));
    auto skin = box ? box->getChildByNameAs<platform::Clip>("okButton") : nullptr;
    auto button = skin ? std::make_shared<tarnquill::CustomButton>(skin) : nullptr;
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
  if (button)
    button->addEventListener(platform::Event::CLICK, stepId(this), [this](platform::Event&) { completeStep(); }, lifeToken());
  if (auto clip = playScreenClip_.lock(); clip && tutorial_.clickHoleType()) {
    clip->addEventListener(platform::Event::MOUSE_DOWN, pressId(this), [this](platform::Event&) { onPlayScreenPress(); },
                           lifeToken(), true);
    listeningPress_ = true;
  }
  if (currentStep_ == 0 && tutorial_.skipKey() && !tutorial_.skipKey()->empty()) {
    if (auto stage = this->stage()) {
      stage->addEventListener(platform::Event::KEY_DOWN, keyId(this), [this](platform::Event& e) { onKey(e); },
                              lifeToken());
      listeningKeys_ = true;
    }
  }
}

void CustomTutorialView::stopListening() {
  waiting_ = false;
  for (const auto& button : stepButtons_)
    if (button) button->removeEventListener(platform::Event::CLICK, stepId(this));
  if (auto clip = playScreenClip_.lock()) {
    if (listeningPress_) clip->removeEventListener(platform::Event::MOUSE_DOWN, pressId(this), true);
    if (listeningRelease_) clip->removeEventListener(platform::Event::MOUSE_UP, releaseId(this), true);
  }
  listeningPress_ = listeningRelease_ = false;
  if (listeningKeys_)
    if (auto stage = this->stage()) stage->removeEventListener(platform::Event::KEY_DOWN, keyId(this));
  listeningKeys_ = false;
}

void CustomTutorialView::onPlayScreenPress() {
  auto clip = playScreenClip_.lock();
  if (!clip) return;
  clip->removeEventListener(platform::Event::MOUSE_DOWN, pressId(this), true);
  listeningPress_ = false;
  clip->addEventListener(platform::Event::MOUSE_UP, releaseId(this), [this](platform::Event&) { onPlayScreenRelease(); },
                         lifeToken(), true);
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
