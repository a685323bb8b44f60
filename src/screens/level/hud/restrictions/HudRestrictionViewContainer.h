// The limit panel of the head-up display: shows the view of the level's kind of limit.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "utils/viewmanagers/ViewManagersSwitcher.h"

namespace platform {
class Clip;
}

namespace pelloria {

class Restriction;
class RestrictionView;

class HudRestrictionViewContainer : public ViewManagersSwitcher {
 public:
  // Limit type and child of "Limit", in the order the views are added.
  static const std::vector<std::pair<int, std::string>>& typesToClips();

  // Builds the three views on the children of the panel, all hidden.
  explicit HudRestrictionViewContainer(std::shared_ptr<platform::Clip> container);
  ~HudRestrictionViewContainer() override;

  // Without a limit every view hides; else the view of its type (an unknown type: index 0).
  void setRestriction(Restriction* restriction);
  const std::shared_ptr<RestrictionView>& currentRestrictionView() const { return current_; }
  // The current view's per-frame update.
  void onUpdate();

  std::map<int, int> typeIndexes;

 private:
  std::shared_ptr<RestrictionView> current_;
};

}  // namespace pelloria
