// The trophies' links to the screens and to analytics, filled at start-up; an unset link
// answers a quiet default (no popup, nothing reported).
#pragma once

#include "data/achievements/AchievementsAnalytics.h"
#include "data/achievements/AchievementsScreens.h"

namespace pelloria {

class AchievementsLinks {
 public:
  static AchievementsScreens& screens();
  static AchievementsAnalytics& analytics();

  // Each setter takes a link that outlives its use (none goes back to the default).
  static void setScreens(AchievementsScreens* link);
  static void setAnalytics(AchievementsAnalytics* link);

  // Both back to their defaults (a new run, or a test starting over).
  static void reset();
};

}  // namespace pelloria
