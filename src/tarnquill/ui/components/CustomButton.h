// The skinned button of every screen: pointer handling and its states on the skin's frames.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/events/EventDispatcher.h"

namespace platform {
class Clip;
class Sound;
}  // namespace platform

namespace tarnquill {

// Sends "mouseDown", "mouseUp" and "click" (platform events, the button as target) to its
// own listeners. The skin is shown; the button itself is not a display object.
class CustomButton : public platform::EventDispatcher, public std::enable_shared_from_this<CustomButton> {
 public:
  // Frame labels of the skin, one per state; the "off_" forms while selected.
  static constexpr const char* STATE_UP = "up";
  static constexpr const char* STATE_OVER = "over";
  static constexpr const char* STATE_ON = "on";
  static constexpr const char* STATE_OFF_UP = "off_up";
  static constexpr const char* STATE_OFF_OVER = "off_over";
  static constexpr const char* STATE_OFF_ON = "off_on";
  static constexpr const char* STATE_DISABLED = "disabled";
  // The tap sound every button plays on a click unless told otherwise.
  static constexpr const char* DEFAULT_CLICK_SOUND = "sfx_btnTapped01";
  // Seconds between `activate` and the first press heard again.
  static constexpr double REACTIVATION_DELAY = 0.1;

  explicit CustomButton(std::shared_ptr<platform::Clip> skin, bool toggle = false, bool active = true);
  ~CustomButton() override;

  // Takes presses again (after REACTIVATION_DELAY) and shows "up" or "over".
  virtual void activate();
  // Stops taking presses at once; the frame shown stays.
  virtual void deactivate();

  bool selected() const { return selected_; }
  void setSelected(bool value);
  // Toggle mode: a click flips `selected` before the click is sent.
  bool autoSelect() const { return toggle_; }
  void setAutoSelect(bool value) { toggle_ = value; }
  bool toggle() const { return toggle_; }
  void setToggle(bool value) { toggle_ = value; }
  bool active() const { return active_; }

  const std::string& state() const { return state_; }
  void setState(std::string value);
  bool hasFrameLabel(std::string_view label) const;

  const std::shared_ptr<platform::Clip>& skin() const { return skin_; }
  // A new skin takes over the listeners and shows the current state.
  void setSkin(std::shared_ptr<platform::Clip> value);
  // The skin's visibility (false without a skin).
  bool visible() const;
  void setVisible(bool value);

  // Played when a press begins (none by default) and on a click.
  std::shared_ptr<platform::Sound> soundPress;
  std::shared_ptr<platform::Sound> soundClick;

 protected:
  // With a skin: re-shows the state whenever the skin comes onto the stage, and listens.
  virtual void init();
  // Listens on the skin for leaving, coming over and pressing.
  virtual void addMouseListeners();
  // Stops hearing leaving and pressing; coming over is still heard.
  virtual void removeMouseListeners();
  virtual void onAddedToStage();
  // Every pointer event of the skin and the stage comes here.
  virtual void mouseHandler(platform::Event& event);
  // Shows the state's frame on the skin; a label the skin lacks leaves the frame as it is.
  virtual void updateState();

  // A dispatch keeps the button alive: a click often drops the popup that owns it.
  std::shared_ptr<void> keepAlive() override { return weak_from_this().lock(); }

  std::string state_ = STATE_UP;
  bool selected_ = false;
  bool toggle_ = false;
  bool mouseOver_ = false;
  bool mouseDown_ = false;
  std::shared_ptr<platform::Clip> skin_;
  bool active_ = true;

 private:
  // The state for "not pressed" with the pointer over the skin or not.
  std::string restingState() const;
  void send(std::string_view type, const platform::Event& cause);
  void stopListeningOn(const std::shared_ptr<platform::Clip>& skin);
  void listenForRelease(bool on);

  bool listeningLeaveAndPress_ = false;
  bool listeningOver_ = false;
  bool listeningAdded_ = false;
  std::weak_ptr<platform::DisplayObject> releaseStage_;
};

}  // namespace tarnquill
