// Dizeviruvizo's stand.
#include "game/hamsters/dizeviruvizo/HamsterBase.h"

#include "platform/display/Clip.h"

namespace pelloria {

// Sets up the stand's clip and shows its helmet decorations according to an upgrade level. The two
// decorations are looked up once by name and kept in an array whose shared pointers hold them
// while they are off the stand, so a later level can put them back.
HamsterBase::HamsterBase(std::shared_ptr<platform::Clip> clip, int upgradeLevel)
    : UpgradableViewManager(clip ? std::move(clip) : std::make_shared<platform::Clip>(), upgradeLevel, 0) {
  viewComponent->setMouseEnabled(false);
  viewComponent->setMouseChildren(false);
  helmetUpgradeClips[0] = viewComponent->getChildByName("helmetUpgrade1");
  helmetUpgradeClips[1] = viewComponent->getChildByName("helmetUpgrade2");
  setHelmetUpgrade(0);
}

HamsterBase::~HamsterBase() = default;

void HamsterBase::setHelmetUpgrade(int level) {
  for (int i = 0; i < 2; ++i) {
    const auto& decor = helmetUpgradeClips[static_cast<size_t>(i)];
    if (!decor) continue;
    // Level -1 or -2 removes both, 0 keeps the first, 1 or more keeps both.
    if (level >= i) {
      if (decor->parent() != viewComponent.get()) addChild(decor);
    } else {
      removeChild(decor);
    }
  }
}

}  // namespace pelloria
