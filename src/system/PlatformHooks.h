// What the platform services call in managers made later in the start-up (analytics, the
// screen manager, the level controller, the social layer). Each manager fills its slots while
// it exists and empties them when it goes; an empty slot is skipped.
#pragma once

#include <functional>

namespace pelloria {

struct PlatformHooks {
  // The analytics service's session.
  static inline std::function<void()> startAnalyticsSession;
  static inline std::function<void()> stopAnalyticsSession;
  // The screen manager: stops and resumes a playing cutscene or splash.
  static inline std::function<void()> screenManagerDeactivate;
  static inline std::function<void()> screenManagerActivate;
  // The level controller: pauses a running level on a loss of focus.
  static inline std::function<void()> levelManagerDeactivate;
  // The level controller: the colour-hint setting changed.
  static inline std::function<void()> levelManagerBlindModeToggle;
  // The social layer: the account platform id (1 without a social account).
  static inline std::function<int()> socialPlatformId;

  // Empties every slot (tests start over).
  static void reset() {
    startAnalyticsSession = nullptr;
    stopAnalyticsSession = nullptr;
    screenManagerDeactivate = nullptr;
    screenManagerActivate = nullptr;
    levelManagerDeactivate = nullptr;
    levelManagerBlindModeToggle = nullptr;
    socialPlatformId = nullptr;
  }
};

}  // namespace pelloria
