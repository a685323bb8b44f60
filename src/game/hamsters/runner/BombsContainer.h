// Runner's bomb store beside the cannon: a picture of one to seven ready bombs, the charge bar,
// and a production effect for each new bomb.
#pragma once

#include <memory>

#include "game/hamsters/runner/BombChargeProgress.h"
#include "utils/viewmanagers/AbstractViewManager.h"
#include "utils/viewmanagers/ViewSwitcher.h"

namespace pelloria {

class BombsContainer : public AbstractViewManager {
 public:
  static constexpr int MAX_PICTURE = 7;

  // The play screen's "runnerBombs" clip: "bomb1" to "bomb7" and "progressBar".
  explicit BombsContainer(std::shared_ptr<platform::Clip> clip);
  ~BombsContainer() override;

  // 0 shows none; more than seven the seven-bomb picture. The hand cursor while above 0.
  void setBombsProduced(int amount);
  void setProgress(double fraction);
  // Plays the shown picture's "production_effect" with its sound; the frames to wait (0 with none).
  int showProduction();

  std::unique_ptr<ViewSwitcher> bombViews;
  std::shared_ptr<BombChargeProgress> chargeProgress;
  int shownPicture = 0;

 private:
  std::shared_ptr<platform::Sound> producedSound_;
};

}  // namespace pelloria
