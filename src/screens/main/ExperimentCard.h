// The title card of an experiment's page: its name and picture, or its locked look; a tap on an
// open experiment's card shows its start comics again.
#pragma once

#include <functional>
#include <memory>

#include "utils/viewmanagers/AbstractViewManager.h"

namespace platform {
class Container;
class Sound;
}  // namespace platform

namespace pelloria {

class ExperimentProgress;

class ExperimentCard : public AbstractViewManager {
 public:
  static constexpr const char* UNLOCK_SOUND = "sfx_upgradeUnlocked";
  static constexpr const char* TAP_SOUND = "sfx_btnTapped01";
  // Seconds the unlock look stands before its callback.
  static constexpr double UNLOCK_TIME = 2;

  explicit ExperimentCard(std::shared_ptr<platform::Clip> clip);
  ~ExperimentCard() override;

  // Takes the experiment, puts its picture in, refreshes.
  void setExperimentProgress(ExperimentProgress* experiment);
  ExperimentProgress* experimentProgress() const { return experiment_; }
  void updateView();
  void setViewType(bool locked);
  // The locked look and the unlock sound; the callback, given the experiment, 2 s later.
  void showUnlockAnimation(std::function<void(ExperimentProgress&)> callback);
  bool isLockedLook() const { return lockedLook_; }

 private:
  void onTap();
  void onUnlockShown();

  ExperimentProgress* experiment_ = nullptr;
  std::shared_ptr<platform::DisplayObject> number_;
  std::shared_ptr<platform::DisplayObject> numberLocked_;
  std::shared_ptr<platform::DisplayObject> lockedMessage_;
  std::shared_ptr<platform::Container> imageContainer_;
  std::shared_ptr<platform::Sound> unlockSound_;
  std::function<void(ExperimentProgress&)> unlockCallback_;
  bool lockedLook_ = false;
};

}  // namespace pelloria
