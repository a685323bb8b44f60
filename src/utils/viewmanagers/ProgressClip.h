// A stopped clip whose frame between two labels shows a fraction (bars and charges).
#pragma once

#include <memory>
#include <string>

#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

class ProgressClip : public AbstractViewManager {
 public:
  ProgressClip(std::shared_ptr<platform::Clip> clip, const std::string& startLabel, const std::string& endLabel);

  virtual void setProgress(double fraction);

  int startFrame = 0;
  int endFrame = 0;
  int frames = 1;

 protected:
  // The frame that shows the fraction, never past the end label.
  virtual int getPercentFrame(double fraction) const;
};

}  // namespace pelloria
