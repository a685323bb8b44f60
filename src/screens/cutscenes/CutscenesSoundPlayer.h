// The frame-label sounds of a cutscene: besides the labels that must match exactly, some
// labels match wherever their text appears in the frame label, so the art can number them.
#pragma once

#include <memory>
#include <string>

#include "utils/helpers/sound/FrameSoundPlayer.h"

namespace pelloria {

class CutscenesSoundPlayer : public FrameSoundPlayer {
 public:
  using FrameSoundPlayer::FrameSoundPlayer;

  // A sound for every frame label that contains the text.
  void addSoundFrameContainsLabel(const std::string& label, std::shared_ptr<platform::Sound> sound);

 protected:
  bool suitFrameLabel(const SoundFrame& soundFrame, const std::string& label) const override;
};

}  // namespace pelloria
