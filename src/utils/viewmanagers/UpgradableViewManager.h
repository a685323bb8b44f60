// A gadget clip with one picture per upgrade level, of which the current one is attached.
#pragma once

#include <array>
#include <memory>

#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

class UpgradableViewManager : public AbstractViewManager {
 public:
  // Levels -1 to 2 show the children "upgrade0" to "upgrade3"; any other level hides the view.
  explicit UpgradableViewManager(std::shared_ptr<platform::Clip> clip, int upgrade = 0, int position = TOP);
  ~UpgradableViewManager() override;

  // The constructor runs this class's own version; a subclass that needs its override at
  // construction calls it at the end of its own constructor.
  virtual void setUpgrade(int level);

  // The level last set.
  int upgrade = 0;

  const std::shared_ptr<platform::DisplayObject>& getCurrentUpgradeClip() const { return currentUpgradeClip; }

 protected:
  void applyUpgrade(int level);

  std::shared_ptr<platform::DisplayObject> currentUpgradeClip;
  std::array<std::shared_ptr<platform::DisplayObject>, 4> upgradeClips;
  // The child index of the attached picture; TOP means on top.
  int position = TOP;
};

}  // namespace pelloria
