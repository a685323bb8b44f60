// Runner's charge bar: frames 1 to 100 for the per cent charged; back to frame 1 once it ends.
#pragma once

#include "utils/viewmanagers/ProgressClip.h"

namespace pelloria {

class BombChargeProgress : public ProgressClip {
 public:
  explicit BombChargeProgress(std::shared_ptr<platform::Clip> clip);
  ~BombChargeProgress() override;

  // The whole per cent (at most 100) as the frame; the same frame again is not set.
  void setProgress(double fraction) override;

  int prevFrame = -1;

 private:
  void onFrame();
};

}  // namespace pelloria
