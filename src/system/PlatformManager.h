// Ties the game to the device's lifecycle: losing and regaining focus, keep-awake, portrait
// only, and quitting.
#pragma once

#include <memory>
#include <utility>

#include "platform/core/Lifetime.h"
#include "platform/lifecycle/NativeApplication.h"
#include "tarnquill/utils/Service.h"

namespace platform {
class Stage;
}

namespace pelloria {

class PlatformManager : public platform::Lifetime, public tarnquill::Service<PlatformManager> {
 public:
  // Listens for the stage's focus changes and for turns of the device, notes the screen's
  // resolution and keeps the screen awake.
  explicit PlatformManager(std::shared_ptr<platform::Stage> stage);
  ~PlatformManager() override;
  PlatformManager(const PlatformManager&) = delete;
  PlatformManager& operator=(const PlatformManager&) = delete;

  // Closes the application.
  void exitApp();
  // The screen's size in pixels as found at creation.
  std::pair<int, int> screenResolution() const { return screenResolution_; }
  bool active() const { return active_; }

  // Focus lost: analytics, sound, the screen manager and a running level, in this order.
  void onAppDeactivate();
  // Focus back: keep-awake every time; then analytics, sound and the screen manager.
  void onAppActivate();
  // Only upright portrait and upside down are allowed.
  void onOrientationChanging(platform::OrientationChange& change);

 private:
  std::shared_ptr<platform::Stage> stage_;
  bool active_ = true;
  std::pair<int, int> screenResolution_{0, 0};
  // Last: the object is current once the members above exist, and no longer before they go.
  Current current_{this};
};

}  // namespace pelloria
