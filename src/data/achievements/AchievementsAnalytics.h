// The analytics of trophies won by a check (event trophies are not reported).
#pragma once

namespace pelloria {

class Achievement;

class AchievementsAnalytics {
 public:
  virtual ~AchievementsAnalytics() = default;

  virtual void onTrophyGot(const Achievement& trophy) = 0;
};

}  // namespace pelloria
