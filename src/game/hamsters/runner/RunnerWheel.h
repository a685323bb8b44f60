// Runner's running wheel, in the look of his thoughts upgrade.
#pragma once

#include "utils/viewmanagers/UpgradableViewManager.h"

namespace pelloria {

class RunnerWheel : public UpgradableViewManager {
 public:
  explicit RunnerWheel(std::shared_ptr<platform::Clip> clip, int upgrade = 0, int position = TOP)
      : UpgradableViewManager(std::move(clip), upgrade, position) {}
};

}  // namespace pelloria
