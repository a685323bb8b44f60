// A cutscene: timeline art played as a full screen with its music and frame-label sounds. It
// waits for a tap where the art stops between panels, offers a skip, takes the back key,
// stands still in the background and ends at the clip's last frame; each kind then routes on.
#pragma once

#include <memory>
#include <string>
#include <variant>

#include "configs/ScreenTextLists.h"
#include "utils/helpers/FrameHelper.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace platform {
class Event;
}
namespace tarnquill {
class CustomButton;
}

namespace pelloria {

class CutscenesSoundPlayer;

class AbstractCutscene : public AbstractViewManager {
 public:
  static constexpr const char* EVENT_FINISHED = "EVENT_FINISHED";
  // Where every comics begins.
  static constexpr const char* LABEL_START = "start";
  static constexpr const char* SKIP_BUTTON = "skipButton";

  // Localises the clip's texts with the list at once. No clip: an empty one, which ends a
  // frame after it starts.
  AbstractCutscene(std::shared_ptr<platform::Clip> clip, ScreenTextLists::TextList textList);
  ~AbstractCutscene() override;

  // Plays the clip from the label, waits for its last frame, starts the music and takes the
  // back key.
  virtual void start(const std::string& label = LABEL_START);
  // Ends the cutscene at once: the clip on its last frame, the finish run once.
  void skip();
  // The application goes to the background: a playing clip stands still until `activate`.
  void deactivate();
  void activate();

  bool skipped() const { return skipped_; }
  bool finished() const { return finished_; }
  // Stopped by the background, to play on in the foreground.
  bool continueAfterActivate() const { return continueAfterActivate_; }
  const std::shared_ptr<tarnquill::CustomButton>& skipButton() const { return skipButton_; }

  // Played looping while the cutscene runs; none, no music.
  std::shared_ptr<platform::Sound> music;

 protected:
  // Plays the clip from a label or a frame number and begins the watch.
  void playFrom(const FrameHelper::Frame& frame);
  // The finish: "EVENT_FINISHED", the music and the keys stopped. Each kind adds its routing.
  virtual void onCutsceneFinished();
  // Takes the back key: nothing else happens, and the game does not quit.
  void onBackKeyPressed(platform::Event& event);

  std::unique_ptr<FrameHelper> frameHelper;
  std::unique_ptr<CutscenesSoundPlayer> soundPlayer;

 private:
  void onLastFrame();
  void onClipClick();
  void onKey(platform::Event& event);
  void listenKeys(bool on);
  // Runs the finish once, keeping this cutscene alive while it routes away from it.
  void finish();

  std::shared_ptr<tarnquill::CustomButton> skipButton_;
  bool skipped_ = false;
  bool started_ = false;
  bool finished_ = false;
  bool continueAfterActivate_ = false;
  bool listeningKeys_ = false;
};

}  // namespace pelloria
