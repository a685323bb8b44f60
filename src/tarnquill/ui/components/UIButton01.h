// The plain button of the play, map, upgrade, credits, guide and games screens.
#pragma once

#include <memory>
#include <utility>

#include "tarnquill/ui/components/CustomButton.h"

namespace tarnquill {

class UIButton01 : public CustomButton {
 public:
  explicit UIButton01(std::shared_ptr<platform::Clip> skin, bool toggle = false, bool active = true)
      : CustomButton(std::move(skin), toggle, active) {}
};

}  // namespace tarnquill
