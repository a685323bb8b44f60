// The game and the device's lifecycle.
#include "system/PlatformManager.h"

#include "system/AudioManager.h"
#include "system/PlatformHooks.h"
#include "platform/core/Trace.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"

namespace pelloria {

using platform::NativeApplication;
using platform::SystemIdleMode;

// Turns the stage's focus events into calls on analytics, sound, the screen manager and the level,
// and cancels turns of the device to a sideways position. The active_ flag lets each loss and
// return of focus through once, so repeated events do not reach the managers twice. Managers are
// called only if present: the audio manager through its instance, the others through
// PlatformHooks. Without a stage no focus events arrive and exitApp does nothing.
PlatformManager::PlatformManager(std::shared_ptr<platform::Stage> stage) : stage_(std::move(stage)) {
  // Touches already arrive as single pointer events: nothing to switch.
  if (stage_) {
    stage_->addEventListener(platform::Event::DEACTIVATE, this, &PlatformManager::onAppDeactivate);
    stage_->addEventListener(platform::Event::ACTIVATE, this, &PlatformManager::onAppActivate);
  }
  NativeApplication::addOrientationListener([this](platform::OrientationChange& c) { onOrientationChanging(c); },
                                            lifeToken());
  screenResolution_ = NativeApplication::screenResolution();
  NativeApplication::setSystemIdleMode(SystemIdleMode::KeepAwake);
}

// The stage is shared and can outlive this object, so its listeners are removed by hand; the
// orientation listener was registered with lifeToken() instead.
PlatformManager::~PlatformManager() {
  if (stage_) {
    stage_->removeEventListener(platform::Event::DEACTIVATE, this, &PlatformManager::onAppDeactivate);
    stage_->removeEventListener(platform::Event::ACTIVATE, this, &PlatformManager::onAppActivate);
  }
}

void PlatformManager::exitApp() {
  if (stage_) stage_->requestQuit();
}

void PlatformManager::onAppDeactivate() {
  // A repeated loss of focus stops here; otherwise AudioManager would save its own muted volume
  // and come back silent.
  if (!active_) return;
  if (PlatformHooks::stopAnalyticsSession) PlatformHooks::stopAnalyticsSession();
  if (AudioManager::instance) AudioManager::instance->deactivate();
  if (PlatformHooks::screenManagerDeactivate) PlatformHooks::screenManagerDeactivate();
  // The level pauses only after the music is already silent.
  if (PlatformHooks::levelManagerDeactivate) PlatformHooks::levelManagerDeactivate();
  active_ = false;
  NativeApplication::setSystemIdleMode(SystemIdleMode::Normal);
  platform::trace("deactivated");
}

void PlatformManager::onAppActivate() {
  NativeApplication::setSystemIdleMode(SystemIdleMode::KeepAwake);
  // active_ starts out true, so an activation with no loss of focus before it only renews
  // keep-awake and does not restart the music.
  if (active_) return;
  if (PlatformHooks::startAnalyticsSession) PlatformHooks::startAnalyticsSession();
  if (AudioManager::instance) AudioManager::instance->activate();
  // The level has no counterpart here: a level paused by the loss of focus is not resumed by this
  // method.
  if (PlatformHooks::screenManagerActivate) PlatformHooks::screenManagerActivate();
  // Every frame is drawn anew, so nothing needs asking for a redraw.
  active_ = true;
  platform::trace("activated");
}

void PlatformManager::onOrientationChanging(platform::OrientationChange& change) {
  // Anything but the two upright positions is cancelled, an unknown orientation included; the
  // allowed ones pass with the event untouched.
  if (change.after != platform::StageOrientation::Default && change.after != platform::StageOrientation::UpsideDown) {
    change.preventDefault();
  }
}

}  // namespace pelloria
