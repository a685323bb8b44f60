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
platform::ListenerId id(const void* owner, const char* what) { return {owner, what}; }
}  // namespace

CustomButton::CustomButton(std::shared_ptr<platform::Clip> skin, bool toggle, bool active)
    : _toggle(toggle), _active(active) {
  setSkin(std::move(skin));
  if (_skin) {
    _skin->stop();
    _skin->setButtonMode(true);
    _skin->setUseHandCursor(true);
  }
  soundClick = platform::Sound::create(DEFAULT_CLICK_SOUND);
  init();
}

CustomButton::~CustomButton() {
  platform::Tweener::killDelayedCallsOf(this);
  listenForRelease(false);
  if (_skin) {
    stopListeningOn(_skin);
    if (listeningAdded_) _skin->removeEventListener(Event::ADDED_TO_STAGE, id(this, "added"));
  }
}

void CustomButton::init() {
  if (!_skin) return;
  if (!listeningAdded_) {
    _skin->addEventListener(Event::ADDED_TO_STAGE, id(this, "added"), [this](Event&) { onAddedToStage(); }, lifeToken());
    listeningAdded_ = true;
  }
  addMouseListeners();
}

void CustomButton::addMouseListeners() {
  if (!_skin) return;
  auto handler = [this](Event& e) { mouseHandler(e); };
  if (!listeningLeaveAndPress_) {
    _skin->addEventListener(Event::ROLL_OUT, id(this, "leave"), handler, lifeToken());
    _skin->addEventListener(Event::MOUSE_DOWN, id(this, "press"), handler, lifeToken());
    listeningLeaveAndPress_ = true;
  }
  if (!listeningOver_) {
    _skin->addEventListener(Event::ROLL_OVER, id(this, "over"), handler, lifeToken());
    listeningOver_ = true;
  }
}

void CustomButton::removeMouseListeners() {
  if (!_skin || !listeningLeaveAndPress_) return;
  _skin->removeEventListener(Event::ROLL_OUT, id(this, "leave"));
  _skin->removeEventListener(Event::MOUSE_DOWN, id(this, "press"));
  listeningLeaveAndPress_ = false;
}

void CustomButton::stopListeningOn(const std::shared_ptr<platform::Clip>& skin) {
  if (listeningLeaveAndPress_) {
    skin->removeEventListener(Event::ROLL_OUT, id(this, "leave"));
    skin->removeEventListener(Event::MOUSE_DOWN, id(this, "press"));
  }
  if (listeningOver_) skin->removeEventListener(Event::ROLL_OVER, id(this, "over"));
}

void CustomButton::listenForRelease(bool on) {
  if (auto old = releaseStage_.lock()) old->removeEventListener(Event::MOUSE_UP, id(this, "release"));
  releaseStage_.reset();
  if (!on || !_skin) return;
  platform::Stage* stage = _skin->stage();
  if (!stage) return;
  stage->addEventListener(Event::MOUSE_UP, id(this, "release"), [this](Event& e) { mouseHandler(e); }, lifeToken());
  releaseStage_ = stage->weak_from_this();
}

void CustomButton::onAddedToStage() { updateState(); }

void CustomButton::activate() {
  _state = restingState();
  updateState();
  _active = true;
  platform::Tweener::killDelayedCallsTo(this, &CustomButton::addMouseListeners);
  platform::Tweener::delayedCall(REACTIVATION_DELAY, this, &CustomButton::addMouseListeners);
}

void CustomButton::deactivate() {
  // A pending re-arm of an earlier activate would make the button hear presses again.
  platform::Tweener::killDelayedCallsTo(this, &CustomButton::addMouseListeners);
  removeMouseListeners();
  listenForRelease(false);
  _mouseDown = false;
  _active = false;
}

std::string CustomButton::restingState() const {
  if (_mouseOver) return _selected ? STATE_OFF_OVER : STATE_OVER;
  return _selected ? STATE_OFF_UP : STATE_UP;
}

void CustomButton::send(std::string_view type, const Event& cause) {
  Event e(type);
  e.stageX = cause.stageX;
  e.stageY = cause.stageY;
  e.pointerId = cause.pointerId;
  dispatchEvent(e);
}

void CustomButton::mouseHandler(Event& event) {
  auto keep = weak_from_this().lock();
  const std::string& type = event.type();
  if (type == Event::ROLL_OUT) {
    _mouseOver = false;
    if (_active) {
      if (_mouseDown) send(Event::MOUSE_UP, event);
      _state = _selected ? STATE_OFF_UP : STATE_UP;
    }
  } else if (type == Event::ROLL_OVER) {
    _mouseOver = true;
    if (_active) {
      if (!_mouseDown) {
        _state = _selected ? STATE_OFF_OVER : STATE_OVER;
      } else {
        send(Event::MOUSE_DOWN, event);
        _state = _selected ? STATE_OFF_ON : STATE_ON;
      }
    }
  } else if (type == Event::MOUSE_DOWN) {
    if (_active) {
      _state = _selected ? STATE_OFF_ON : STATE_ON;
      _mouseDown = true;
      listenForRelease(true);
      send(Event::MOUSE_DOWN, event);
      SoundPlayer::play(soundPress);
      event.stopPropagation();
    }
  } else if (type == Event::MOUSE_UP) {
    if (_active) {
      _mouseDown = false;
      send(Event::MOUSE_UP, event);
      if (_mouseOver) {
        if (_toggle) {
          setSelected(!_selected);
        } else {
          _state = _selected ? STATE_OFF_OVER : STATE_OVER;
        }
        listenForRelease(false);
        send(Event::CLICK, event);
        SoundPlayer::play(soundClick);
      } else {
        _state = _selected ? STATE_OFF_UP : STATE_UP;
        listenForRelease(false);
      }
    }
  }
  if (_active) updateState();
}

void CustomButton::setSelected(bool value) {
  if (value == _selected) return;
  _selected = value;
  _state = restingState();
  updateState();
}

void CustomButton::setState(std::string value) {
  _state = std::move(value);
  updateState();
}

void CustomButton::updateState() {
  if (!_skin || !_skin->hasLabel(_state)) return;
  _skin->gotoAndStop(std::string_view(_state));
}

bool CustomButton::hasFrameLabel(std::string_view label) const { return _skin && _skin->hasLabel(label); }

void CustomButton::setSkin(std::shared_ptr<platform::Clip> value) {
  if (value == _skin) return;
  const bool leaveAndPress = listeningLeaveAndPress_, over = listeningOver_, added = listeningAdded_;
  if (_skin) {
    stopListeningOn(_skin);
    if (added) _skin->removeEventListener(Event::ADDED_TO_STAGE, id(this, "added"));
  }
  listeningLeaveAndPress_ = listeningOver_ = listeningAdded_ = false;
  _skin = std::move(value);
  if (!_skin) return;
  if (added) init();
  if (!leaveAndPress && over) removeMouseListeners();
  updateState();
}

bool CustomButton::visible() const { return _skin && _skin->visible(); }

void CustomButton::setVisible(bool value) {
  if (_skin) _skin->setVisible(value);
}

}  // namespace tarnquill
