// An amount that refills over time, with the countdown to its next unit: refreshed every frame
// while its clip is on the stage, and not at all otherwise.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

class TimedValueComponent : public AbstractViewManager {
 public:
  // The two text fields are found once by their names among the clip's children.
  TimedValueComponent(std::shared_ptr<platform::Clip> clip, const std::string& amountName,
                      const std::string& timerName);
  ~TimedValueComponent() override;

  // The frame's refresh: the countdown, then the amount; a value already written stays.
  void refresh();
  // The texts are written anew at the next refresh (after they were overwritten).
  void forgetShownValues();

  // Milliseconds until the next unit, the amount and its maximum; 0 here.
  virtual int64_t timer() { return 0; }
  virtual int amount() { return 0; }
  virtual int maxAmount() { return 0; }

  int32_t shownAmount() const { return shownAmount_; }
  int32_t shownTime() const { return shownTime_; }
  const std::shared_ptr<platform::DisplayObject>& amountText() const { return amountText_; }
  const std::shared_ptr<platform::DisplayObject>& timerText() const { return timerText_; }

 private:
  void listenToFrames(bool on);

  std::shared_ptr<platform::DisplayObject> amountText_;
  std::shared_ptr<platform::DisplayObject> timerText_;
  int32_t shownAmount_ = -1;
  int32_t shownTime_ = -1;
  bool listening_ = false;
};

}  // namespace pelloria
