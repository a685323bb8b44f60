// The amount with its countdown.
#include "screens/ui/TimedValueComponent.h"

#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "utils/helpers/HudText.h"
#include "utils/TimeHelper.h"
#include "utils/helpers/TextHelper.h"

namespace pelloria {

namespace {
// Keeps an amount and its countdown up to date from a frame listener that exists only while the
// clip is on the stage. The two stage events switch that listener through listenToFrames(). At
// each frame refresh() pulls the values from the virtual getters and compares them with the ones
// last written, so a text is set only when its value has changed.
platform::ListenerId id(const void* owner, const char* what) { return {owner, what}; }
}  // namespace

TimedValueComponent::TimedValueComponent(std::shared_ptr<platform::Clip> clip, const std::string& amountName,
                                         const std::string& timerName)
    : AbstractViewManager(std::move(clip)) {
  if (!viewComponent) return;
  // Live values: the component writes them, no text list does (native fields become bitmap ones).
  amountText_ = HudText::find(viewComponent, amountName).field();
  timerText_ = HudText::find(viewComponent, timerName).field();
  viewComponent->addEventListener(
      platform::Event::ADDED_TO_STAGE, id(this, "added"), [this](platform::Event&) { listenToFrames(true); },
      lifeToken());
  viewComponent->addEventListener(
      platform::Event::REMOVED_FROM_STAGE, id(this, "removed"), [this](platform::Event&) { listenToFrames(false); },
      lifeToken());
  // A clip already on the stage has had its ADDED_TO_STAGE event, so listening starts here. The
  // first refresh waits for a frame, because the derived getters cannot be reached from this
  // constructor.
  if (viewComponent->stage()) listenToFrames(true);
}

TimedValueComponent::~TimedValueComponent() {
  if (!viewComponent) return;
  listenToFrames(false);
  viewComponent->removeEventListener(platform::Event::ADDED_TO_STAGE, id(this, "added"));
  viewComponent->removeEventListener(platform::Event::REMOVED_FROM_STAGE, id(this, "removed"));
}

void TimedValueComponent::listenToFrames(bool on) {
  // Repeated stage events leave a single frame listener.
  if (on == listening_ || !viewComponent) return;
  if (on) {
    viewComponent->addEventListener(
        platform::Event::ENTER_FRAME, id(this, "frame"), [this](platform::Event&) { refresh(); }, lifeToken());
  } else {
    viewComponent->removeEventListener(platform::Event::ENTER_FRAME, id(this, "frame"));
  }
  listening_ = on;
}

void TimedValueComponent::forgetShownValues() {
  // -1 stands for "nothing written", so the next real value counts as changed.
  shownAmount_ = -1;
  shownTime_ = -1;
}

void TimedValueComponent::refresh() {
  // The amount is read first: for the lives, reading it brings the refill up to date.
  const int current = amount();
  // A full amount has no next unit: 5 of 5 hides the countdown, 4 of 5 shows it.
  if (current >= maxAmount()) {
    if (timerText_) timerText_->setVisible(false);
  } else {
    // As milliseconds, 32 bits cover a little over 24 days.
    const auto time = static_cast<int32_t>(timer());
    if (time != shownTime_) {
      shownTime_ = time;
      TextHelper::setText(timerText_, TimeHelper::toString(time));
      if (timerText_) timerText_->setVisible(true);
    }
  }
  if (current != shownAmount_) {
    shownAmount_ = current;
    TextHelper::setText(amountText_, std::to_string(current));
    if (amountText_) amountText_->setVisible(true);
  }
}

}  // namespace pelloria
