// When the player may work a hamster's gadget by tap or key: while the level plays, unpaused,
// with no popup current.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {
class DisplayObject;
class Stage;
}  // namespace platform

namespace pelloria {

class GadgetInput {
 public:
  static bool allowed();
  // The level is being played (paused or not).
  static bool playing();
  // Calls back on a key press whose character is `character` (lower case only), until the
  // listener is dropped or its owner dies.
  GadgetInput(const std::shared_ptr<platform::Stage>& stage, char character, const void* owner,
              std::function<void()> onKey, std::weak_ptr<void> alive);
  ~GadgetInput();
  GadgetInput(const GadgetInput&) = delete;
  GadgetInput& operator=(const GadgetInput&) = delete;

 private:
  std::weak_ptr<platform::DisplayObject> stage_;
  const void* owner_;
};

}  // namespace pelloria
