// A booster's button on its kind's art.
#include "screens/ui/BoosterButton.h"

#include "data/boosters/Booster.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

// Static, so that the constructor can call it before the button exists. A null booster, a missing
// type or an unnamed class gives null without a trace; only a named class that yields no art is
// reported.
std::shared_ptr<platform::Clip> BoosterButton::createSkin(const Booster* booster) {
  if (!booster || !booster->boosterType() || !booster->boosterType()->btnClass()) return nullptr;
  const std::string& name = *booster->boosterType()->btnClass();
  auto skin = tarnquill::ClassHelper::createClipByName(name);
  if (!skin) platform::trace("booster button: no art class {}", name);
  return skin;
}

// The base is initialised before booster_, so booster.get() is read while the parameter still
// holds the booster; the move comes after.
BoosterButton::BoosterButton(std::shared_ptr<Booster> booster, bool toggle, bool active)
    : CustomButton(createSkin(booster.get()), toggle, active), booster_(std::move(booster)) {}

}  // namespace pelloria
