// The tutorials: built from "tutorials_config" with the guided first upgrade last; which one is
// due at a level's brief, when play begins and when a hamster's gadget is charged; and the
// flags of each, kept in the local store "userTutorial".
#pragma once

#include <memory>
#include <vector>

#include "data/tutorial/Tutorial.h"
#include "data/tutorial/TutorialUpgrade.h"
#include "data/tutorial/TutorialHamster.h"
#include "data/tutorial/TutorialStartLevel.h"
#include "data/tutorial/TutorialStartLevelCustom.h"
#include "tarnquill/utils/Service.h"

namespace platform {
class LocalStore;
}

namespace pelloria {

class LevelProgress;

class TutorialManager : public tarnquill::Service<TutorialManager> {
 public:
  static constexpr const char* FILE_NAME = "tutorials_config";
  static constexpr const char* STORE_NAME = "userTutorial";
  static constexpr const char* STORE_KEY = "tutorials";
  // The guided first upgrade: Vozuv's swap.
  static constexpr int SPECIFIC_TUTORIAL_ID = 100;
  static constexpr const char* SPECIFIC_PAGE = "tutUpgrade";
  static constexpr const char* SPECIFIC_SHADE = "tutShadeUpgr";

  // A full synchronisation ended before the manager existed: it updates the states when made.
  static inline bool needUpdateTutorials = false;

  // Only the first construction does anything: opens the store, builds the tutorials, loads
  // their flags and runs an update asked for earlier.
  TutorialManager();
  ~TutorialManager();
  TutorialManager(const TutorialManager&) = delete;
  TutorialManager& operator=(const TutorialManager&) = delete;

  // Forgets every tutorial's flags, in memory when the manager exists and in the store (a
  // stored profile of another account was discarded).
  static void clear();
  // Lets the player's record reach the tutorials (the guided purchase, clearing).
  static void linkToRecord();

  // Every flag off (the profile was deleted); nothing is saved here.
  void resetAllTutorials();

  // The level's tutorials, whatever their flags.
  TutorialStartLevel* findStartLevelTutorial(const LevelProgress& level) const;
  TutorialStartLevelCustom* findStartLevelCustomTutorial(const LevelProgress& level) const;
  // The first bought-upgrade tutorial not yet shown whose upgrade is bought.
  TutorialBuyUpgrade* findBoughtUpgradeTutorial() const;
  // The first tutorial of that hamster not yet shown, while the hamster takes part (owned or lent).
  TutorialHamster* findHamsterTutorial(int hamsterIndex) const;

  // Due at the brief: a pending bought-upgrade tutorial first, else the level's own when not yet
  // shown. Asked again each time the shown one closes, until none is left.
  Tutorial* findBriefTutorial(const LevelProgress& level) const;
  // Due when play begins: the level's step-by-step tutorial when not yet shown.
  TutorialStartLevelCustom* findPlayStartTutorial(const LevelProgress& level) const;

  // After a full synchronisation: tutorials of bought upgrades and of levels behind the
  // player's position are marked shown and seen; then saved.
  void updateTutorialStates();
  void markUpgradeTutorialsAsSeen();
  void markLevelTutorialsAsSeen();

  Tutorial* getTutorial(int id) const;
  // Shown and not yet seen in the guide (the badge of the options button).
  int getUnseenTutorialsAmount() const;

  // The flags from the store / into the store, flushed at once.
  void load();
  void save();

  // The guided first upgrade: running (shown, not seen) and finished (shown and seen).
  bool isSpecificUpgradeActive() const;
  bool isSpecificUpgradeFinished() const;
  void startSpecificTutorial();
  void finishSpecificTutorial();
  // Starts it once level 0 of the first experiment is passed (each time the map shows).
  void checkSpecificUpgradeTutorial();

  // In file order, the guided first upgrade last.
  const std::vector<std::unique_ptr<Tutorial>>& tutorials() const { return tutorials_; }
  TutorialSpecificUpgrade* specificTutorial() const { return specificTutorial_; }
  // The upgrade screen's pointers of the guided purchase are on.
  bool specificTutorialUiEnabled() const { return specificTutorialUiEnabled_; }
  void setSpecificTutorialUiEnabled(bool enabled) { specificTutorialUiEnabled_ = enabled; }

 private:
  void readFile();

  bool owner_ = false;
  std::shared_ptr<platform::LocalStore> sharedObject_;
  std::vector<std::unique_ptr<Tutorial>> tutorials_;
  TutorialSpecificUpgrade* specificTutorial_ = nullptr;
  bool specificTutorialUiEnabled_ = false;
  // Last: the object is current once the members above exist, and no longer before they go.
  Current current_{this, Takeover::first};
};

}  // namespace pelloria
