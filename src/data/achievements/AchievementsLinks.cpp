// The trophies' links to the screens and to analytics.
#include "data/achievements/AchievementsLinks.h"

namespace pelloria {
namespace {

// The null popup tells AchievementsManager that nothing can be shown, so it passes over the trophy
// and still reaches its callback.
class NoScreens final : public AchievementsScreens {
 public:
  tarnquill::CallbackEventDispatcher* trophyWonPopup() override { return nullptr; }
  void showTrophyWonPopup(Achievement&) override {}
};

class NoAnalytics final : public AchievementsAnalytics {
 public:
  void onTrophyGot(const Achievement&) override {}
};

NoScreens gNoScreens;
NoAnalytics gNoAnalytics;
// Not owned; null selects the quiet default.
AchievementsScreens* gScreens = nullptr;
AchievementsAnalytics* gAnalytics = nullptr;

}  // namespace

// The pointer is read on each call, so a link set or taken away counts from the next call on.
AchievementsScreens& AchievementsLinks::screens() { return gScreens ? *gScreens : gNoScreens; }
AchievementsAnalytics& AchievementsLinks::analytics() { return gAnalytics ? *gAnalytics : gNoAnalytics; }
void AchievementsLinks::setScreens(AchievementsScreens* link) { gScreens = link; }
void AchievementsLinks::setAnalytics(AchievementsAnalytics* link) { gAnalytics = link; }

void AchievementsLinks::reset() {
  gScreens = nullptr;
  gAnalytics = nullptr;
}

}  // namespace pelloria
