// Plays a sound effect whenever a clip's playhead lands on a frame with a registered label,
// so the art decides when sounds sound.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Lifetime.h"
#include "utils/helpers/sound/SoundFrame.h"

namespace platform {
class Clip;
}

namespace pelloria {

class FrameSoundPlayer : public platform::Lifetime {
 public:
  explicit FrameSoundPlayer(std::shared_ptr<platform::Clip> clip);
  ~FrameSoundPlayer() override;
  FrameSoundPlayer(const FrameSoundPlayer&) = delete;
  FrameSoundPlayer& operator=(const FrameSoundPlayer&) = delete;

  // Registers a sound for a label and starts watching (also after disable).
  void addSoundFrame(const std::string& label, std::shared_ptr<platform::Sound> sound,
                     int type = SoundFrame::TYPE_EQUAL);
  void disable();
  void enable();
  // Read the labels of another clip from now on.
  void setViewComponent(std::shared_ptr<platform::Clip> clip);
  const std::shared_ptr<platform::Clip>& viewComponent() const { return viewComponent_; }
  bool watching() const { return listening_; }

 protected:
  // Whether an entry answers the label; here, when they are equal.
  virtual bool suitFrameLabel(const SoundFrame& soundFrame, const std::string& label) const;

  std::vector<SoundFrame> soundFrames;
  // The label at which a sound last played.
  std::optional<std::string> lastPlayedLabel;

 private:
  void listen(bool on);
  void onFrame();

  std::shared_ptr<platform::Clip> viewComponent_;
  bool listening_ = false;
};

}  // namespace pelloria
