// The stand under Dizeviruvizo: the look of his charge upgrades, the decorations of his field
// upgrades, and the charge bar.
#pragma once

#include <array>
#include <memory>

#include "utils/viewmanagers/UpgradableViewManager.h"

namespace pelloria {

class HamsterBase : public UpgradableViewManager {
 public:
  // The looks go under everything else of the stand.
  explicit HamsterBase(std::shared_ptr<platform::Clip> clip, int upgrade = 0);
  ~HamsterBase() override;

  // "helmetUpgrade1" from level 0, "helmetUpgrade2" from level 1.
  void setHelmetUpgrade(int level = 0);

  std::array<std::shared_ptr<platform::DisplayObject>, 2> helmetUpgradeClips;
};

}  // namespace pelloria
