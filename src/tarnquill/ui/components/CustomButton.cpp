// The skinned button: its pointer handling and the state table on the skin's frames.
#include "tarnquill/ui/components/CustomButton.h"

#include "platform/anim/Tweener.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/sound/Sound.h"
#include "tarnquill/utils/SoundPlayer.h"

namespace tarnquill {

using platform::Event;

namespace {
// Turns the pointer events of a skin into the button's own events and picks the frame to show. The
// skin's leave, over and press events and the stage's release all run into mouseHandler, which
// updates the over and pressed flags, sends events and ends in updateState. Three flags record
// which listeners sit on the current skin, so adding them twice is harmless and a skin change can
// move them. The stage is listened to from a press until the release, deactivation or destruction.
platform::ListenerId id(const void* owner, const char* what) { return {owner, what}; }
}  // namespace

CustomButton::CustomButton(std::shared_ptr<platform::Clip> skin, bool toggle, bool active)
    : toggle_(toggle), active_(active) {
  setSkin(std::move(skin));
  if (skin_) {
    skin_->stop();
    skin_->setButtonMode(true);
    skin_->setUseHandCursor(true);
  }
  soundClick = platform::Sound::create(DEFAULT_CLICK_SOUND);
  // Called from a constructor, init and the virtual methods it reaches run in this class's
  // version, so a subclass override takes no part here. A button made inactive still gets its
  // listeners; mouseHandler then only tracks whether the pointer is over it.
  init();
}

CustomButton::~CustomButton() {
  // A re-arm still waiting from activate must not run on a destroyed button.
  platform::Tweener::killDelayedCallsOf(this);
  listenForRelease(false);
  if (skin_) {
    stopListeningOn(skin_);
    if (listeningAdded_) skin_->removeEventListener(Event::ADDED_TO_STAGE, id(this, "added"));
  }
}

void CustomButton::init() {
  if (!skin_) return;
  if (!listeningAdded_) {
    skin_->addEventListener(
        Event::ADDED_TO_STAGE, id(this, "added"), [this](Event&) { onAddedToStage(); }, lifeToken());
    listeningAdded_ = true;
  }
  addMouseListeners();
}

void CustomButton::addMouseListeners() {
  if (!skin_) return;
  auto handler = [this](Event& e) { mouseHandler(e); };
  if (!listeningLeaveAndPress_) {
    skin_->addEventListener(Event::ROLL_OUT, id(this, "leave"), handler, lifeToken());
    skin_->addEventListener(Event::MOUSE_DOWN, id(this, "press"), handler, lifeToken());
    listeningLeaveAndPress_ = true;
  }
  if (!listeningOver_) {
    skin_->addEventListener(Event::ROLL_OVER, id(this, "over"), handler, lifeToken());
    listeningOver_ = true;
  }
}

void CustomButton::removeMouseListeners() {
  if (!skin_ || !listeningLeaveAndPress_) return;
  skin_->removeEventListener(Event::ROLL_OUT, id(this, "leave"));
  skin_->removeEventListener(Event::MOUSE_DOWN, id(this, "press"));
  listeningLeaveAndPress_ = false;
}

// Reads the flags but does not clear them; a caller that keeps the button in use has to reset them
// afterwards.
void CustomButton::stopListeningOn(const std::shared_ptr<platform::Clip>& skin) {
  if (listeningLeaveAndPress_) {
    skin->removeEventListener(Event::ROLL_OUT, id(this, "leave"));
    skin->removeEventListener(Event::MOUSE_DOWN, id(this, "press"));
  }
  if (listeningOver_) skin->removeEventListener(Event::ROLL_OVER, id(this, "over"));
}

void CustomButton::listenForRelease(bool on) {
  // The old registration goes first, so at most one stage is listened to, even after the skin has
  // moved to another one.
  if (auto old = releaseStage_.lock()) old->removeEventListener(Event::MOUSE_UP, id(this, "release"));
  releaseStage_.reset();
  if (!on || !skin_) return;
  platform::Stage* stage = skin_->stage();
  if (!stage) return;
  // The release is heard on the stage because the pointer may have left the skin by then.
  stage->addEventListener(
      Event::MOUSE_UP, id(this, "release"), [this](Event& e) { mouseHandler(e); }, lifeToken());
  releaseStage_ = stage->weak_from_this();
}

void CustomButton::onAddedToStage() { updateState(); }

void CustomButton::activate() {
  state_ = restingState();
  updateState();
  active_ = true;
  // Dropping the earlier call leaves one pending re-arm however often activate runs. Until it
  // fires, active_ is already true but a press on a deactivated button is not heard.
  platform::Tweener::killDelayedCallsTo(this, &CustomButton::addMouseListeners);
  platform::Tweener::delayedCall(REACTIVATION_DELAY, this, &CustomButton::addMouseListeners);
}

void CustomButton::deactivate() {
  // A pending re-arm of an earlier activate would make the button hear presses again.
  platform::Tweener::killDelayedCallsTo(this, &CustomButton::addMouseListeners);
  removeMouseListeners();
  listenForRelease(false);
  mouseDown_ = false;
  active_ = false;
}

std::string CustomButton::restingState() const {
  if (mouseOver_) return selected_ ? STATE_OFF_OVER : STATE_OVER;
  return selected_ ? STATE_OFF_UP : STATE_UP;
}

// Builds a fresh event with the cause's position and pointer, so the skin's event is not
// dispatched a second time.
void CustomButton::send(std::string_view type, const Event& cause) {
  Event e(type);
  e.stageX = cause.stageX;
  e.stageY = cause.stageY;
  e.pointerId = cause.pointerId;
  dispatchEvent(e);
}

void CustomButton::mouseHandler(Event& event) {
  // Holds a shared button until the handler ends, since a listener may drop the last outside
  // reference and members are still used after each send.
  auto keep = weak_from_this().lock();
  const std::string& type = event.type();
  if (type == Event::ROLL_OUT) {
    mouseOver_ = false;
    if (active_) {
      // mouseDown_ stays true while the pointer is away, so coming back counts as pressing again.
      // Press, leave, return and release send mouseDown, mouseUp, mouseDown, mouseUp and then
      // click.
      if (mouseDown_) send(Event::MOUSE_UP, event);
      state_ = selected_ ? STATE_OFF_UP : STATE_UP;
    }
  } else if (type == Event::ROLL_OVER) {
    mouseOver_ = true;
    if (active_) {
      if (!mouseDown_) {
        state_ = selected_ ? STATE_OFF_OVER : STATE_OVER;
      } else {
        send(Event::MOUSE_DOWN, event);
        state_ = selected_ ? STATE_OFF_ON : STATE_ON;
      }
    }
  } else if (type == Event::MOUSE_DOWN) {
    if (active_) {
      state_ = selected_ ? STATE_OFF_ON : STATE_ON;
      mouseDown_ = true;
      listenForRelease(true);
      send(Event::MOUSE_DOWN, event);
      SoundPlayer::play(soundPress);
      event.stopPropagation();
    }
  } else if (type == Event::MOUSE_UP) {
    if (active_) {
      mouseDown_ = false;
      send(Event::MOUSE_UP, event);
      if (mouseOver_) {
        if (toggle_) {
          // The flip comes before the click, so click listeners read the new value. With the
          // pointer over an unselected toggle button, the state goes from "on" to "off_over".
          setSelected(!selected_);
        } else {
          state_ = selected_ ? STATE_OFF_OVER : STATE_OVER;
        }
        listenForRelease(false);
        send(Event::CLICK, event);
        SoundPlayer::play(soundClick);
      } else {
        state_ = selected_ ? STATE_OFF_UP : STATE_UP;
        listenForRelease(false);
      }
    }
  }
  // Tested again because a listener may have deactivated the button during a send; the frame then
  // stays as it was.
  if (active_) updateState();
}

void CustomButton::setSelected(bool value) {
  if (value == selected_) return;
  selected_ = value;
  state_ = restingState();
  updateState();
}

void CustomButton::setState(std::string value) {
  state_ = std::move(value);
  updateState();
}

void CustomButton::updateState() {
  if (!skin_ || !skin_->hasLabel(state_)) return;
  skin_->gotoAndStop(std::string_view(state_));
}

bool CustomButton::hasFrameLabel(std::string_view label) const { return skin_ && skin_->hasLabel(label); }

void CustomButton::setSkin(std::shared_ptr<platform::Clip> value) {
  if (value == skin_) return;
  // The flags are copied because they must be false for init to register on the new skin, yet the
  // old values tell what to restore.
  const bool leaveAndPress = listeningLeaveAndPress_, over = listeningOver_, added = listeningAdded_;
  if (skin_) {
    stopListeningOn(skin_);
    if (added) skin_->removeEventListener(Event::ADDED_TO_STAGE, id(this, "added"));
  }
  listeningLeaveAndPress_ = listeningOver_ = listeningAdded_ = false;
  skin_ = std::move(value);
  if (!skin_) return;
  if (added) init();
  // A deactivated button listened only for the pointer coming over. init adds all the listeners,
  // so leaving and pressing are taken off again and the new skin does not accept presses early.
  if (!leaveAndPress && over) removeMouseListeners();
  updateState();
}

bool CustomButton::visible() const { return skin_ && skin_->visible(); }

void CustomButton::setVisible(bool value) {
  if (skin_) skin_->setVisible(value);
}

}  // namespace tarnquill
