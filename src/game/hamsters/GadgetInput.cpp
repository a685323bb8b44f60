// The gadgets' input gate and their key listener.
#include "game/hamsters/GadgetInput.h"

#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "game/LevelScreenController.h"

namespace pelloria {

namespace {
// Answers whether a gadget may be worked, from the current level screen, and ties one key on the
// stage to a callback. The listener is registered under the owner pointer plus this name, and the
// destructor removes it by the same pair, so the two places must agree.
constexpr const char* kKeyListener = "GadgetInput::key";
}

bool GadgetInput::playing() {
  const auto* level = LevelScreenController::instance;
  return level && level->isGamePlaying();
}

bool GadgetInput::allowed() {
  const auto* level = LevelScreenController::instance;
  if (!level || !level->isGamePlaying() || level->isPause()) return false;
  return !level->popupShown();
}

GadgetInput::GadgetInput(const std::shared_ptr<platform::Stage>& stage, char character, const void* owner,
                         std::function<void()> onKey, std::weak_ptr<void> alive)
    : stage_(stage), owner_(owner) {
  if (!stage) return;
  stage->addEventListener(
      platform::Event::KEY_DOWN, platform::ListenerId{owner_, kKeyListener},
      [character, onKey = std::move(onKey)](platform::Event& event) {
        // Going through unsigned char keeps a char with its top bit set from sign-extending into a
        // huge code.
        if (event.charCode == static_cast<uint32_t>(static_cast<unsigned char>(character)) && onKey) onKey();
      },
      std::move(alive));
}

GadgetInput::~GadgetInput() {
  // The stage is held weakly and may have died first; then there is nothing to remove.
  if (auto stage = stage_.lock())
    stage->removeEventListener(platform::Event::KEY_DOWN, platform::ListenerId{owner_, kKeyListener});
}

}  // namespace pelloria
