// A cutscene's frame-label sounds, matched by equality or by containing.
#include "screens/cutscenes/CutscenesSoundPlayer.h"

namespace pelloria {

// Adds a second matching rule to the base player: entries added here are marked as "contains", and
// suitFrameLabel() searches for their text, leaving other types to the base.
void CutscenesSoundPlayer::addSoundFrameContainsLabel(const std::string& label,
                                                      std::shared_ptr<platform::Sound> sound) {
  addSoundFrame(label, std::move(sound), SoundFrame::TYPE_CONTAINS);
}

bool CutscenesSoundPlayer::suitFrameLabel(const SoundFrame& soundFrame, const std::string& label) const {
  // "snd_alarm" matches both "snd_alarm" and "snd_alarm2".
  if (soundFrame.type == SoundFrame::TYPE_CONTAINS) return label.find(soundFrame.frameLabel) != std::string::npos;
  return FrameSoundPlayer::suitFrameLabel(soundFrame, label);
}

}  // namespace pelloria
