// One page of the map: an experiment's title card, a card for each of its levels and the safe
// in front of it, on one of the page clips of the map.
#pragma once

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

class ExperimentCard;
class ExperimentProgress;
class LevelCard;
class SafeView;

class ExperimentMapView : public AbstractViewManager {
 public:
  // Levels a page holds at most.
  static constexpr int MAX_LEVELS = 15;

  // The page's text list, parsed once by the map, turns the page's texts into bitmap texts.
  ExperimentMapView(std::shared_ptr<platform::Clip> pageClip, const nlohmann::json& textList);
  ~ExperimentMapView() override;

  // Builds the title card, the level cards and the safe once, then refreshes.
  void setExperimentProgress(ExperimentProgress* experiment);
  ExperimentProgress* experimentProgress() const { return experiment_; }
  void updateView();
  void updateFriendsView();
  // Unlocked levels' cards react again.
  void activateMouse();
  // No card reacts and every friends' grid of the page closes at once.
  void deactivateMouse();
  void doLocalization() {}

  // One slot per level of the experiment; empty where the page has no card for it.
  const std::vector<std::shared_ptr<LevelCard>>& levelCards() const { return levelCards_; }
  // The card of a level number from 0, or none.
  LevelCard* levelCard(int levelNumber) const;
  const std::shared_ptr<ExperimentCard>& experimentCard() const { return experimentCard_; }
  const std::shared_ptr<SafeView>& safeView() const { return safeView_; }

 private:
  void buildCards();
  void onCardTap(LevelCard& card);

  ExperimentProgress* experiment_ = nullptr;
  bool built_ = false;
  std::shared_ptr<ExperimentCard> experimentCard_;
  std::vector<std::shared_ptr<LevelCard>> levelCards_;
  std::shared_ptr<SafeView> safeView_;
  // The frame of the last card tap started: a second report of the same tap is dropped.
  int64_t lastTapFrame_ = -1;
};

}  // namespace pelloria
