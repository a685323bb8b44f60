// The limit panel: one view per kind of limit, the level's one shown.
#include "screens/level/hud/restrictions/HudRestrictionViewContainer.h"

#include "data/restrictions/Restriction.h"
#include "data/restrictions/RestrictionType.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "screens/level/hud/restrictions/RestrictionBallsView.h"
#include "screens/level/hud/restrictions/RestrictionTimeView.h"

namespace pelloria {

// The row order fixes the view indexes: laser 0, time 1, balls 2. The laser row must stay first,
// because setRestriction falls back to index 0 for a type not listed.
const std::vector<std::pair<RestrictionType::Kind, std::string>>& HudRestrictionViewContainer::typesToClips() {
  static const std::vector<std::pair<RestrictionType::Kind, std::string>> kTable = {
      {RestrictionType::TYPE_LASER, "restriction_no"},
      {RestrictionType::TYPE_TIME, "restriction_time"},
      {RestrictionType::TYPE_BALLS, "restriction_balls"},
  };
  return kTable;
}

HudRestrictionViewContainer::HudRestrictionViewContainer(std::shared_ptr<platform::Clip> container)
    : ViewManagersSwitcher(container) {
  for (const auto& [type, name] : typesToClips()) {
    auto clip = container ? container->getChildByNameAs<platform::Clip>(name) : nullptr;
    // A missing child is only traced: its view is built on an empty clip instead, so each type in
    // the table still gets an index.
    if (!clip) platform::trace("limit panel: the art has no {}", name);
    std::shared_ptr<RestrictionView> view;
    if (type == RestrictionType::TYPE_TIME) {
      view = AbstractViewManager::create<RestrictionTimeView>(clip);
    } else if (type == RestrictionType::TYPE_BALLS) {
      view = AbstractViewManager::create<RestrictionBallsView>(clip);
    } else {
      view = AbstractViewManager::create<RestrictionView>(clip);
    }
    // Read before addView, so the amount so far is the index the new view is about to take.
    typeIndexes[type] = amount();
    addView(view);
  }
  clear();
}

HudRestrictionViewContainer::~HudRestrictionViewContainer() = default;

void HudRestrictionViewContainer::setRestriction(Restriction* restriction) {
  if (!restriction) {
    clear();
    return;
  }
  // find leaves the map alone for an unknown type, where operator[] would add an entry.
  auto index = typeIndexes.find(restriction->type());
  showViewByIndex(index == typeIndexes.end() ? 0 : index->second);
  // The cast is unchecked and relies on the constructor adding only RestrictionView and its
  // subclasses. The switch has to come first, since the limit goes to the view that is current
  // after it.
  current_ = std::static_pointer_cast<RestrictionView>(currentViewManager);
  if (current_) current_->setRestriction(restriction);
}

void HudRestrictionViewContainer::onUpdate() {
  if (current_) current_->onUpdate();
}

void HudRestrictionViewContainer::updateView() {
  if (current_) current_->updateView();
}

void HudRestrictionViewContainer::playWinAnimation() {
  // This overload serves the balls view, the one with a callback serves the time view. With no
  // current view, or one of another kind, the cast gives null and nothing plays.
  if (auto balls = std::dynamic_pointer_cast<RestrictionBallsView>(current_)) balls->playWinAnimation();
}

void HudRestrictionViewContainer::playFinishWinAnimation() {
  if (auto balls = std::dynamic_pointer_cast<RestrictionBallsView>(current_)) balls->playFinishWinAnimation();
}

void HudRestrictionViewContainer::waitForDangerAnimationFinish(std::function<void()> callback) {
  if (auto time = std::dynamic_pointer_cast<RestrictionTimeView>(current_)) {
    time->waitForDangerAnimationFinish(std::move(callback));
  } else if (callback) {
    // No time view means nothing to wait for, but the callback must still run or the caller would
    // wait forever.
    callback();
  }
}

void HudRestrictionViewContainer::playWinAnimation(std::function<void()> callback) {
  if (auto time = std::dynamic_pointer_cast<RestrictionTimeView>(current_)) {
    time->playWinAnimation(std::move(callback));
  } else if (callback) {
    callback();
  }
}

void HudRestrictionViewContainer::showAddTimeAnimation() {
  if (auto time = std::dynamic_pointer_cast<RestrictionTimeView>(current_)) time->showAddTimeAnimation();
}

}  // namespace pelloria
