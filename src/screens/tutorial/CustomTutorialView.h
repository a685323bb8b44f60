// The step-by-step tutorial over a running level: each step plays in, waits for its OK button,
// a tap through onto the play screen or the skip key, and the last one plays out.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "utils/viewmanagers/AbstractViewManager.h"

namespace tarnquill {
class CustomButton;
}

namespace platform {
class Container;
class Event;
}

namespace pelloria {

class FrameHelper;
class TutorialStartLevelCustom;

class CustomTutorialView : public AbstractViewManager {
 public:
  static constexpr const char* EVENT_HIDDEN = "EVENT_HIDDEN_POST_LOGIC";

  // The play screen's clip receives the taps that complete the steps of a click-hole tutorial.
  CustomTutorialView(TutorialStartLevelCustom& tutorial, std::shared_ptr<platform::Container> playScreenClip);
  ~CustomTutorialView() override;

  // From step 1.
  void showTutorial();
  // Back to step 1 at frame 1.
  void reset();

  // The step shown, from 0.
  int currentStep() const { return currentStep_; }
  // A step waits for its completion.
  bool waiting() const { return waiting_; }
  bool gone() const { return gone_; }
  const std::vector<std::shared_ptr<tarnquill::CustomButton>>& stepButtons() const { return stepButtons_; }

 protected:
  void constructView() override;

 private:
  void showStep(int step);
  void onStepShown();
  void listen(bool on);
  void stopListening();
  void listenOnPlayScreen(platform::Container& clip, std::string_view type, std::function<void()> handler);
  void stopListeningOnPlayScreen(platform::Container& clip, std::string_view type);
  void onPlayScreenPress();
  void onPlayScreenRelease();
  void onKey(platform::Event& event);
  void completeStep();
  void onRemoved();

  TutorialStartLevelCustom& tutorial_;
  std::weak_ptr<platform::Container> playScreenClip_;
  std::vector<std::shared_ptr<tarnquill::CustomButton>> stepButtons_;
  std::unique_ptr<FrameHelper> frames_;
  int currentStep_ = 0;
  bool waiting_ = false;
  bool listeningPress_ = false;
  bool listeningRelease_ = false;
  bool listeningKeys_ = false;
  bool gone_ = false;
};

}  // namespace pelloria
