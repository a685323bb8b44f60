// The score bar's progress: three bands of frames toward the level's star scores.
#pragma once

#include <memory>
#include <vector>

#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

class FrameHelper;
class FrameSoundPlayer;

class ScoresProgress : public AbstractViewManager {
 public:
  static constexpr int STATE_NONE = 0;
  static constexpr int STATE_PROGRESS = 1;
  static constexpr int BANDS = 3;

  // A band: from its "progressN" frame to its "fullN" frame.
  struct Period {
    int startFrame = 1;
    int endFrame = 1;
    int frames = 1;
  };

  explicit ScoresProgress(std::shared_ptr<platform::Clip> clip);
  ~ScoresProgress() override;

  // Plays on toward the frame of the fraction of the band when it lies ahead, else stops there.
  void setProgress(double percent, int period = 0);
  void setProgressImmediately(double percent, int period = 0);

  int targetFrame = 1;
  int state = STATE_NONE;
  std::vector<Period> periods;

 protected:
  // The band's start + its frames × the fraction (at most 1), never past the last frame.
  int getPercentFrame(double percent, int period) const;

 private:
  void onFrame();

  std::unique_ptr<FrameSoundPlayer> sounds_;
  bool listening_ = false;
};

}  // namespace pelloria
