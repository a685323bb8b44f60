// A popup's or a screen's art class, or an empty clip (traced "<who>: no art class <name>") when
// the libraries lack it: the popup or screen is still built, shows nothing, and the game goes on.
#pragma once

#include <memory>

#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

inline std::shared_ptr<platform::Clip> popupArt(const char* className, const char* who = "popup") {
  auto clip = tarnquill::ClassHelper::createClipByName(className);
  if (!clip) {
    platform::trace("{}: no art class {}", who, className);
    clip = std::make_shared<platform::Clip>();
  }
  return clip;
}

}  // namespace pelloria
