// A popup's art class, or an empty clip (traced) when the libraries lack it: the popup is still
// built, shows nothing, and the game goes on.
#pragma once

#include <memory>

#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

inline std::shared_ptr<platform::Clip> popupArt(const char* className) {
  auto clip = tarnquill::ClassHelper::createClipByName(className);
  if (!clip) {
    platform::trace("popup: no art class {}", className);
    clip = std::make_shared<platform::Clip>();
  }
  return clip;
}

}  // namespace pelloria
