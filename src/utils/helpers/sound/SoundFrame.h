// A sound that plays when a clip shows a frame label.
#pragma once

#include <memory>
#include <string>

#include "platform/sound/Sound.h"

namespace pelloria {

struct SoundFrame {
  // The label must equal the frame label.
  static constexpr int TYPE_EQUAL = 0;
  // The label must contain the frame label (the cut-scene sound player).
  static constexpr int TYPE_CONTAINS = 1;

  std::string frameLabel;
  std::shared_ptr<platform::Sound> sound;
  int type = TYPE_EQUAL;
};

}  // namespace pelloria
