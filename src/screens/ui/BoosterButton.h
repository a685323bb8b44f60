// A booster's button: the booster kind's own button art, keeping the booster it stands for.
// The level start popup's slots and the last-chance offer use it.
#pragma once

#include <memory>

#include "tarnquill/ui/components/CustomButton.h"

namespace pelloria {

class Booster;

class BoosterButton : public tarnquill::CustomButton {
 public:
  // The skin is a new instance of the kind's button art (none when the kind names none or the
  // art lacks it).
  explicit BoosterButton(std::shared_ptr<Booster> booster, bool toggle = false, bool active = true);

  const std::shared_ptr<Booster>& booster() const { return booster_; }

  // A new skin of the kind's button art, or none.
  static std::shared_ptr<platform::Clip> createSkin(const Booster* booster);

 private:
  std::shared_ptr<Booster> booster_;
};

}  // namespace pelloria
