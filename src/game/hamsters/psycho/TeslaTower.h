// Psycho's Tesla tower: it slides down over the field to a row, strikes it with its lightning
// and slides back up to rest.
#pragma once

#include <memory>

#include "platform/display/Point.h"
#include "utils/viewmanagers/UpgradableViewManager.h"

namespace platform {
class Sound;
}

namespace pelloria {

class TeslaTower : public UpgradableViewManager {
 public:
  static constexpr int STATE_INACTIVE = 0;
  static constexpr int STATE_FALLING = 1;
  static constexpr int STATE_SHOOT = 4;
  static constexpr int STATE_RETURNING = 5;
  // The tower crosses the field's height in this many ms.
  static constexpr int moveThroughFieldTime = 1000;

  // The play screen's "tesla" clip: its looks hold "sparkle_left" and "sparkle_right", its
  // child "lightning" is the strike.
  explicit TeslaTower(std::shared_ptr<platform::Clip> clip);
  ~TeslaTower() override;

  // The look of Psycho's second branch; its sparkles become the tower's.
  void setUpgrade(int level) override;
  void showSparkles();
  void hideSparkles();
  // Sets off for the row's top edge (or strikes where it is when that lies above it).
  void destroyRow(int row);
  // One step of play (not called while paused).
  void update(int time);
  // At rest, sparkles and lightning hidden.
  void reset();

  int state = STATE_INACTIVE;
  platform::Point initialPosition;
  // Px per ms, positive downward.
  double moveSpeed = 0;
  platform::Point targetPosition;
  int targetRow = -1;
  double y_ = 0;
  std::shared_ptr<platform::DisplayObject> sparkleLeft;
  std::shared_ptr<platform::DisplayObject> sparkleRight;
  std::shared_ptr<platform::Clip> lightning;

 private:
  double fieldSpeed() const;
  void shoot();
  void onLightningEnd();

  std::shared_ptr<platform::Sound> shootSound_;
  // Each strike's number: a lightning of a strike cut short by a reset reports nothing.
  uint64_t strike_ = 0;
};

}  // namespace pelloria
