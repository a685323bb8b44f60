// The cutscene player: start, taps between panels, skip, back key, background and finish.
#include "screens/cutscenes/AbstractCutscene.h"

#include "configs/ScreenConfigs.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/input/Keyboard.h"
#include "platform/sound/Sound.h"
#include "screens/AbstractScreen.h"
#include "screens/cutscenes/CutscenesSoundPlayer.h"
#include "system/AudioManager.h"
#include "tarnquill/ui/components/CustomButton.h"

namespace pelloria {

namespace {
// Runs a timeline clip once, from a start frame to its end. The constructor holds the clip still
// and registers sounds and taps; playFrom() sets it going, and either the last frame or skip()
// leads to finish(), which calls the overridable onCutsceneFinished() a single time. The flags
// started_, finished_ and continueAfterActivate_ decide which taps, skips and background changes
// take effect.
platform::ListenerId id(const void* owner, const char* what) {
  return {owner, std::string("AbstractCutscene::") + what};
}

// The frame helper, the sound player and the constructor body all use viewComponent, so a null
// clip is replaced before they see it.
std::shared_ptr<platform::Clip> clipOrEmpty(std::shared_ptr<platform::Clip> clip) {
  if (clip) return clip;
  platform::trace("cutscene: no art, it ends at once");
  return std::make_shared<platform::Clip>();
}

// The frame-label sounds every cutscene plays.
struct LabelSound {
  const char* label;
  const char* sound;
  // True matches the text anywhere in a frame label: "snd_swipe_" also fits "snd_swipe_02", while
  // "snd_btnIn01" has to be the whole label.
  bool contains;
};
constexpr LabelSound kLabelSounds[] = {
    {"snd_btnIn01", "sfx_btnIn01", false},     {"snd_btnIn02", "sfx_btnIn02", false},
    {"snd_btnIn03", "sfx_btnIn03", false},     {"snd_swipe_", "sfx_swipe", true},
    {"snd_ballShot1_", "sfx_ballShot1", true}, {"snd_ballShot2_", "sfx_ballShot2", true},
    {"snd_ballShot3_", "sfx_ballShot3", true}, {"snd_alarm", "sfx_alarm", true},
};
}  // namespace

AbstractCutscene::AbstractCutscene(std::shared_ptr<platform::Clip> clip, ScreenTextLists::TextList textList)
    : AbstractViewManager(clipOrEmpty(std::move(clip))),
      frameHelper(std::make_unique<FrameHelper>(viewComponent)),
      soundPlayer(std::make_unique<CutscenesSoundPlayer>(viewComponent)) {
  // It stands still until started.
  viewComponent->stop();
  ScreenConfigs::changeAllTextFields(viewComponent, textList);
  for (const auto& entry : kLabelSounds) {
    auto sound = platform::Sound::create(entry.sound);
    if (entry.contains) {
      soundPlayer->addSoundFrameContainsLabel(entry.label, std::move(sound));
    } else {
      soundPlayer->addSoundFrame(entry.label, std::move(sound));
    }
  }
  // Sounds only while it plays.
  soundPlayer->disable();
  if (auto skin = viewComponent->getChildByNameAs<platform::Clip>(SKIP_BUTTON)) {
    skipButton_ = std::make_shared<tarnquill::CustomButton>(skin);
    skipButton_->addEventListener(
        platform::Event::CLICK, id(this, "skip"), [this](platform::Event&) { skip(); }, lifeToken());
  }
  viewComponent->addEventListener(
      platform::Event::CLICK, id(this, "click"), [this](platform::Event&) { onClipClick(); }, lifeToken());
}

AbstractCutscene::~AbstractCutscene() {
  // The stage's key handler captures a raw this, so it is taken off before the object goes.
  listenKeys(false);
  if (viewComponent) viewComponent->removeEventListener(platform::Event::CLICK, id(this, "click"));
}

void AbstractCutscene::start(const std::string& label) { playFrom(label); }

void AbstractCutscene::playFrom(const FrameHelper::Frame& frame) {
  // A cutscene plays once: started_ is never reset, so a second start changes nothing.
  if (started_) return;
  started_ = true;
  skipped_ = false;
  soundPlayer->enable();
  if (const auto* label = std::get_if<std::string>(&frame)) {
    // A missing label is only traced; the jump, the watch and the music still follow.
    if (!viewComponent->hasLabel(*label))
      platform::trace("cutscene {}: no label {}", viewComponent->className(), *label);
    viewComponent->gotoAndPlay(*label);
  } else {
    viewComponent->gotoAndPlay(std::get<int>(frame));
  }
  // With a clip of 40 frames, reaching frame 40 calls onLastFrame().
  frameHelper->waitForFrame(viewComponent->totalFrames(), [this] { onLastFrame(); });
  if (music) playMusic(music);
  listenKeys(true);
}

void AbstractCutscene::onLastFrame() { finish(); }

void AbstractCutscene::skip() {
  if (!started_ || finished_) return;
  skipped_ = true;
  // After a skip in the background, a flag left set would let activate() play the finished clip
  // on.
  continueAfterActivate_ = false;
  viewComponent->gotoAndStop(viewComponent->totalFrames());
  // Drops the last-frame watch. Had the jump already set it off, finished_ would turn the finish()
  // below into a no-op.
  frameHelper->destroy();
  finish();
}

// Needs the object to be held by a shared_ptr, since shared_from_this() throws otherwise.
void AbstractCutscene::finish() {
  if (finished_) return;
  finished_ = true;
  // The routing shows other screens, which may let go of this one.
  auto self = shared_from_this();
  platform::trace("cutscene {}: {}", viewComponent->className(), skipped_ ? "skipped" : "ended");
  soundPlayer->disable();
  onCutsceneFinished();
}

void AbstractCutscene::onCutsceneFinished() {
  dispatchEvent(EVENT_FINISHED);
  // An override that calls this base first, as GameIntro does, stops the old music before the next
  // screen can start its own.
  if (music && AudioManager::instance) AudioManager::instance->stopMusic();
  listenKeys(false);
}

void AbstractCutscene::onClipClick() {
  // A tap plays on only where the art stopped at a panel; while it plays, and once it has
  // ended, a tap does nothing.
  if (!started_ || finished_ || viewComponent->isPlaying() || continueAfterActivate_) return;
  viewComponent->play();
}

void AbstractCutscene::deactivate() {
  // A clip waiting at a panel is not playing, so no flag is set and activate() leaves it waiting
  // for its tap.
  if (finished_ || !viewComponent->isPlaying()) return;
  viewComponent->stop();
  continueAfterActivate_ = true;
  platform::trace("cutscene {}: stands still at frame {}", viewComponent->className(), viewComponent->currentFrame());
}

void AbstractCutscene::activate() {
  if (!continueAfterActivate_) return;
  continueAfterActivate_ = false;
  platform::trace("cutscene {}: plays on from frame {}", viewComponent->className(), viewComponent->currentFrame());
  viewComponent->play();
}

void AbstractCutscene::listenKeys(bool on) {
  // Keeps adding and removing paired, so the destructor can call this again after the finish has
  // already let go of the keys.
  if (on == listeningKeys_) return;
  auto stage = this->stage();
  // Without a stage the flag stays as it was, so a later call can try again.
  if (!stage) return;
  listeningKeys_ = on;
  if (on) {
    // Above every screen's back-key listener: the cutscene is the most recent screen.
    stage->addEventListener(
        platform::Event::KEY_DOWN, id(this, "key"), [this](platform::Event& e) { onKey(e); }, lifeToken(), false,
        AbstractScreen::backKeyPriority + 1);
  } else {
    stage->removeEventListener(platform::Event::KEY_DOWN, id(this, "key"));
  }
}

void AbstractCutscene::onKey(platform::Event& event) {
  if (event.keyCode == platform::Keyboard::BACK) onBackKeyPressed(event);
}

void AbstractCutscene::onBackKeyPressed(platform::Event& event) {
  event.preventDefault();
  // Keeps listeners of lower priority on the stage, such as the screens' own back-key handlers,
  // from getting this press.
  event.stopImmediatePropagation();
}

}  // namespace pelloria
