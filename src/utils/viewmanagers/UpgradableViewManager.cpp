// The upgrade-look view: attaches the picture of the current level, hides for other levels.
#include "utils/viewmanagers/UpgradableViewManager.h"

#include "platform/display/Clip.h"

namespace pelloria {

// Collects the four pictures by name, then for each level detaches whichever are attached and
// attaches the one that fits. The array keeps the detached pictures alive, so a later level can
// attach them again.
UpgradableViewManager::UpgradableViewManager(std::shared_ptr<platform::Clip> clip, int upgradeLevel, int childPosition)
    : AbstractViewManager(std::move(clip)), position(childPosition) {
  if (viewComponent) {
    for (int i = 0; i < 4; ++i) upgradeClips[i] = viewComponent->getChildByName("upgrade" + std::to_string(i));
  }
  applyUpgrade(upgradeLevel);
}

UpgradableViewManager::~UpgradableViewManager() = default;

void UpgradableViewManager::setUpgrade(int level) { applyUpgrade(level); }

void UpgradableViewManager::applyUpgrade(int level) {
  upgrade = level;
  for (auto& picture : upgradeClips) {
    // Pictures already detached by an earlier level are skipped.
    if (picture && viewComponent && picture->parent() == viewComponent.get()) viewComponent->removeChild(picture.get());
  }
  // Shifts the level to an index: -1 takes slot 0 and 2 takes slot 3. A missing picture gives
  // null, which hides the view as well.
  currentUpgradeClip = (level >= -1 && level <= 2) ? upgradeClips[level + 1] : nullptr;
  if (currentUpgradeClip) {
    // Undoes the hiding by an earlier level that had no picture.
    setVisible(true);
    addChild(currentUpgradeClip, position);
  } else {
    setVisible(false);
  }
}

}  // namespace pelloria
