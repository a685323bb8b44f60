// The limit panel of the head-up display: shows the view of the level's kind of limit.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/restrictions/RestrictionType.h"
#include "game/LevelManager.h"
#include "utils/viewmanagers/ViewManagersSwitcher.h"

namespace platform {
class Clip;
}

namespace pelloria {

class Restriction;
class RestrictionView;

class HudRestrictionViewContainer : public ViewManagersSwitcher, public LevelManager::LimitView {
 public:
  // Limit type and child of "Limit", in the order the views are added.
  static const std::vector<std::pair<RestrictionType::Kind, std::string>>& typesToClips();

  // Builds the three views on the children of the panel, all hidden.
  explicit HudRestrictionViewContainer(std::shared_ptr<platform::Clip> container);
  ~HudRestrictionViewContainer() override;

  // Without a limit every view hides; else the view of its type (an unknown type: index 0).
  void setRestriction(Restriction* restriction);
  const std::shared_ptr<RestrictionView>& currentRestrictionView() const { return current_; }
  // The current view's per-frame update.
  void onUpdate();

  // The current view's operations; those of another kind of limit do nothing (a wait or a
  // countdown asked of a view without one calls back at once).
  void updateView() override;
  void playWinAnimation() override;
  void playFinishWinAnimation() override;
  void waitForDangerAnimationFinish(std::function<void()> callback) override;
  void playWinAnimation(std::function<void()> callback) override;
  void showAddTimeAnimation() override;

  std::map<RestrictionType::Kind, int> typeIndexes;

 private:
  std::shared_ptr<RestrictionView> current_;
};

}  // namespace pelloria
