// Plays sound effects at a clip's frame labels.
#include "utils/helpers/sound/FrameSoundPlayer.h"

#include "system/AudioManager.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"

namespace pelloria {

namespace {
// Listens to a clip's enter-frame event and plays the first registered entry that matches the
// current label. Registering, enabling, disabling and destruction all go through one switch that
// adds or removes the listener. The label last played is kept between frames, so a label that
// stays current over several frames sounds once.
const platform::ListenerId kFrameListener(const void* owner) { return {owner, "FrameSoundPlayer::onFrame"}; }
}  // namespace

FrameSoundPlayer::FrameSoundPlayer(std::shared_ptr<platform::Clip> clip) : viewComponent_(std::move(clip)) {}

FrameSoundPlayer::~FrameSoundPlayer() { listen(false); }

void FrameSoundPlayer::listen(bool on) {
  // Keeps flag and listener in step: a repeated call neither adds a second listener nor removes
  // one that is not there.
  if (on == listening_) return;
  listening_ = on;
  if (!viewComponent_) return;
  if (on) {
    viewComponent_->addEventListener(
        platform::Event::ENTER_FRAME, kFrameListener(this), [this](platform::Event&) { onFrame(); }, lifeToken());
  } else {
    viewComponent_->removeEventListener(platform::Event::ENTER_FRAME, kFrameListener(this));
  }
}

void FrameSoundPlayer::addSoundFrame(const std::string& label, std::shared_ptr<platform::Sound> sound, int type) {
  soundFrames.push_back(SoundFrame{label, std::move(sound), type});
  listen(true);
}

void FrameSoundPlayer::disable() { listen(false); }

void FrameSoundPlayer::enable() { listen(true); }

void FrameSoundPlayer::setViewComponent(std::shared_ptr<platform::Clip> clip) {
  const bool wasListening = listening_;
  // The listener must come off before the pointer changes, because removal goes through the clip
  // held at that moment.
  listen(false);
  viewComponent_ = std::move(clip);
  if (wasListening) listen(true);
}

bool FrameSoundPlayer::suitFrameLabel(const SoundFrame& soundFrame, const std::string& label) const {
  return soundFrame.frameLabel == label;
}

void FrameSoundPlayer::onFrame() {
  if (!viewComponent_) return;
  const std::optional<std::string> label = viewComponent_->currentLabel();
  if (!label) {
    // An unlabelled frame clears the memory, so the same label sounds again when the clip returns
    // to it.
    lastPlayedLabel.reset();
    return;
  }
  if (lastPlayedLabel == label) return;
  for (const auto& entry : soundFrames) {
    if (!suitFrameLabel(entry, *label)) continue;
    if (AudioManager::instance) AudioManager::instance->playSfx(entry.sound);
    // Set only when an entry matched, even if there was no audio manager to play it. Leaving the
    // loop here means that of two entries for one label, the first registered wins.
    lastPlayedLabel = label;
    break;
  }
}

}  // namespace pelloria
