// The map itself: the experiments' pages side by side in one strip that the map screen's
// scroller drags sideways; it centres on a card or a safe, marks where the player stands and
// plays the walk after a won level and the opening of a new experiment.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/display/Point.h"

namespace platform {
class Clip;
class Container;
class DisplayObject;
}  // namespace platform

namespace tarnquill {
class ViewScroller;
}

namespace pelloria {

class ExperimentMapView;
class ExperimentProgress;
class LevelCard;
class LevelProgress;
class MainScreen;
class SafeView;
class UserIcon;

class MapScreen : public platform::Lifetime {
 public:
  // The page clips, page i for the experiment of type i.
  static constexpr const char* PAGE_CLASSES[] = {"mapExp1", "mapExp2", "mapExp3", "mapExp4", "mapExp5",
                                                 "mapExp6", "mapExp7", "mapExp8", "mapExp9", "mapExpNext"};
  static constexpr int PAGES = 10;
  // The art of the photo that walks.
  static constexpr const char* PLAYER_ICON_CLASS = "PlayerIcon";
  // The placeholder that marks the first page's place and a page's width.
  static constexpr const char* PLACEHOLDER = "item0";
  // Seconds of the walk, of an animated centring and of the pause ending an opening.
  static constexpr double TRANSITION_TIME = 1;
  // Where the strip goes for a level that has no card.
  static constexpr double NO_CARD_X = -1000;

  // The map screen's "mapClip"; the owner's buttons are locked during the transitions.
  MapScreen(std::shared_ptr<platform::Container> mapClip, MainScreen* owner);
  ~MapScreen() override;
  MapScreen(const MapScreen&) = delete;
  MapScreen& operator=(const MapScreen&) = delete;

  // Builds a page for each experiment (at most ten) and places the pages side by side.
  void setExperimentProgress(const std::vector<std::unique_ptr<ExperimentProgress>>& experiments);
  void setMapScroller(tarnquill::ViewScroller* scroller) { scroller_ = scroller; }
  tarnquill::ViewScroller* mapScroller() const { return scroller_; }
  // false stops every card reacting and closes the friends' photo grids.
  void setMouseActive(bool active);

  // The card of the player's last unlocked level, or none.
  LevelCard* getLastUnlockedLevelButton() const;
  // Centres the strip at once on the level's card (a level without a card sends the strip far
  // left); nothing for no level.
  void centerOnLevel(const LevelProgress* level);
  // Centres the strip at once on a position of the map.
  void centerOnPosition(platform::Point position);
  // Centres the strip at once on where the player stands.
  void focusOnLastPlayedLevel();
  // The walk after a won level; with autostart the next level's start popup follows it.
  void showLevelTransition(LevelProgress& level, bool autostart = false);
  // A walk waiting for the guided first upgrade goes on.
  void onSpecificTutorialFinished();
  // The opening of an experiment: its card, then its first level's card.
  void showExperimentUnlockTransition(ExperimentProgress& experiment);
  // Every page and the player's marker; nothing during a transition.
  void updateView();
  // The friends' photos of every page, only while the map is shown.
  void updateFriendsView();
  // The pictures with words, in the current language.
  void doLocalization();
  bool isTransitionMode() const { return transitionMode_; }

  // A thing's position on the map: the centre of its bounds across, 0 down.
  platform::Point positionOf(const platform::DisplayObject& object) const;
  const std::vector<std::shared_ptr<ExperimentMapView>>& pages() const { return pages_; }
  // The page of an experiment type, or none.
  ExperimentMapView* page(int experiment) const;
  LevelCard* levelCard(const LevelProgress& level) const;
  const std::shared_ptr<platform::Container>& mapClip() const { return mapClip_; }
  // The walking photo while it is on the map.
  const std::shared_ptr<platform::Clip>& movingPhoto() const { return movingPhoto_; }
  // Whether a walk waits for the guided first upgrade.
  bool isWaitingForTutorial() const { return waitingForTutorial_; }

 private:
  // The pictures with words of the second and the last page, in the current language.
  void translatePictures();
  void startWalk();
  void updateSafeNote();
  void onCompleteAnimationEnded();
  void walkTo(platform::Point stageStart, platform::Point stageTarget, platform::Point centre);
  void onWalkEnded();
  void endTransition();
  void onExperimentCardShown(ExperimentProgress& experiment);
  void centerOnCard(const LevelCard* card);
  void animateTo(platform::Point position);
  void lockOwner(bool locked);

  std::shared_ptr<platform::Container> mapClip_;
  MainScreen* owner_;
  tarnquill::ViewScroller* scroller_ = nullptr;
  std::vector<std::shared_ptr<ExperimentMapView>> pages_;
  std::shared_ptr<platform::Clip> movingPhoto_;
  std::shared_ptr<UserIcon> movingIcon_;

  bool transitionMode_ = false;
  bool waitingForTutorial_ = false;
  LevelCard* transitionCard_ = nullptr;
  LevelProgress* wonLevel_ = nullptr;
  bool autostart_ = false;
  LevelProgress* nextLevel_ = nullptr;
  std::shared_ptr<SafeView> nextSafe_;
};

}  // namespace pelloria
