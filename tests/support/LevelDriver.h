// The headless level driver: builds a level from its files with a seed, skips or answers the
// brief and the goal popup, aims at an angle or a point, fires, swaps, steps the game clock,
// and reads the field, the score, the state and the outcome. Every input is recorded as a
// script line at its frame, and a script replays to the same result.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/LevelManager.h"
#include "platform/display/Point.h"
#include "StandInPlayScreen.h"
#include "TempDir.h"
#include "tarnquill/events/CallbackEventDispatcher.h"

namespace platform {
class ClassRegistry;
class Stage;
}  // namespace platform

namespace pelloria {
class Booster;
class DataTypes;
class LevelProgress;
class ProfileManager;
class TutorialManager;
}  // namespace pelloria

namespace pelloria::test {

// One level of the driver's campaign: its task and limit, stars and keys, and its file.
struct LevelSpec {
  int taskType = 3;  // 1 flies, 2 score, 3 clear
  int taskAmount = 0;
  int limitType = 0;  // 0 laser only, 1 balls, 2 time (amount in seconds)
  int limitAmount = 0;
  std::vector<int> stars{100, 200, 300};
  int keys = 0;
  int bonusHamster = -1;
  // Boosters offered on the level's start popup, and those given for free.
  std::vector<int> boosters;
  std::vector<int> freeBoosters;
  // Rows of text, one character per cell (see fieldRows in LevelDriver.cpp):
  // '.' empty; R G B Y one-layer colours; r g two-layer; 3 three-layer red; K red with a key;
  // W red with a fly; U red with a speed-up item; S stone; M metal; F fixed; D desaturator;
  // N snowball; X spike; C caltrap; 8 eight-ball; I ice; P poison (counter 3).
  std::vector<std::string> rows;
  // The file's own keys besides its field (scrollSpeed 0 unless given).
  nlohmann::json file = nlohmann::json::object();
  // First balls dealt, by the same letters, and O a bomb, Q a colour bomb, A a rainbow (the
  // two bombs are no level cells: the driver queues them itself).
  std::string firstBalls;
};

// The screen manager's level operations and analytics, recorded.
class RecordingLevelScreens : public LevelManager::Screens, public LevelManager::Analytics {
 public:
  void showPauseScreen() override { calls.push_back("pause"); }
  void showWinScreen(LevelProgress& level) override;
  void showLostScreen(LevelProgress& level, const std::shared_ptr<Restriction>& reason) override;
  tarnquill::CallbackEventDispatcher* showTutorialPopup(Tutorial& tutorial) override;
  tarnquill::CallbackEventDispatcher* showCustomTutorialPopup(TutorialStartLevelCustom& tutorial) override;
  void onLevelWon(LevelProgress&) override { calls.push_back("analytics won"); }
  void onBoosterUsed(int kind, const LevelProgress&) override {
    calls.push_back("analytics booster " + std::to_string(kind));
  }
  // The tutorial popup (or step-by-step view) hides.
  void hideTutorial() { tutorialPopup.dispatchEvent("EVENT_HIDDEN_POST_LOGIC"); }
  void hideCustomTutorial() { customTutorialView.dispatchEvent("EVENT_HIDDEN_POST_LOGIC"); }

  std::vector<std::string> calls;
  tarnquill::CallbackEventDispatcher tutorialPopup;
  tarnquill::CallbackEventDispatcher customTutorialView;
};

class LevelDriver {
 public:
  // How a level ended so far.
  struct Outcome {
    enum Kind { None, Offer, Won, Lost };
    Kind kind = None;
    int reason = -1;  // the loss or offer reason
    bool operator==(const Outcome&) const = default;
  };

  // A fresh run on a manual clock with the seed: art, stores, the campaign of the levels given
  // (experiment 0, levels from 0), the rules, the player's record, the play screen stand-in and
  // the level controller.
  explicit LevelDriver(std::vector<LevelSpec> levels, uint64_t seed = 1);
  // The same with the levels split into experiments of `levelsPerExperiment` levels (0: one
  // experiment), and embedded files replaced by the texts given (a rule file, say).
  LevelDriver(std::vector<LevelSpec> levels, uint64_t seed, int levelsPerExperiment,
              const std::map<std::string, std::string>& files);
  // A fresh run of the game's own campaign file and level files, unchanged.
  static std::unique_ptr<LevelDriver> realCampaign(uint64_t seed);
  // A fresh run of the game's files with some replaced by the texts given (the campaign file
  // and level files by name: "experiments_config", "level2-7_config").
  static std::unique_ptr<LevelDriver> withFiles(const std::map<std::string, std::string>& files, uint64_t seed);
  ~LevelDriver();
  LevelDriver(const LevelDriver&) = delete;
  LevelDriver& operator=(const LevelDriver&) = delete;

  // The level file of a spec (its field rows and first balls written out).
  static nlohmann::json levelFile(const LevelSpec& spec);
  // The rows of a level file's field as text, the same letters as LevelSpec.
  static std::vector<std::string> fieldRows(const nlohmann::json& rows);

  LevelManager& controller() { return *controller_; }
  StandInPlayScreen& screen() { return screen_; }
  RecordingLevelScreens& screens() { return screens_; }
  LevelProgress& level(int index = 0);
  LevelProgress& level(int experiment, int index);
  User& user();

  // The tutorials of the game's tutorial file, all not yet shown (none without this).
  TutorialManager& enableTutorials();

  // ---- The road into a level ----
  void build(int index = 0);
  void useStartBoosters(const std::vector<int>& boosterIds, bool free = false);
  void brief();
  // The tutorial popup of the brief closes.
  void answerBrief() { screens_.hideTutorial(); }
  void answerGoal();
  // Build, brief, goal popup answered, then steps until the first ball is ready.
  void startPlay(int index = 0, const std::vector<int>& startBoosters = {});
  // Steps until play has begun and the cannon is ready.
  bool waitForPlay();
  // A level of the campaign, on the driver's seed anew: built, its free boosters taken, brief
  // and goal popup answered, then steps until the first ball is ready; false when play did not
  // begin.
  bool startCampaignLevel(int experiment, int index);

  // ---- Input (recorded) ----
  // The pointer to a point of the play screen (build-size coordinates).
  void aimAt(platform::Point point);
  // The pointer 500 px from the cannon at the angle (90 straight up, 0 to the right).
  void aimAngle(double degrees);
  void press();
  void release();
  void fire() {
    press();
    release();
  }
  // Vozuv's swap.
  bool swap();
  // Aims, fires and steps until the shot is resolved and the cannon is ready again, or the
  // level stopped or paused (at most ten seconds).
  void shootAt(platform::Point point);
  void shootAngle(double degrees);
  // The centre of a field cell on the play screen (build-size coordinates).
  platform::Point cellPoint(int x, int y) const;
  void shootAtCell(int x, int y) { shootAt(cellPoint(x, y)); }

  // ---- Time ----
  // Frames until the game clock has moved on by at least `ms`.
  void step(int ms);
  void frames(int n);
  // Steps until the condition holds; false when `maxMs` ran out first.
  bool stepUntil(const std::function<bool()>& done, int maxMs = 10000);
  // Steps until the shot is resolved and the cannon ready, or the level stopped or paused.
  bool settle(int maxMs = 10000);
  int64_t frame() const;
  // When set, runs each frame the driver steps (the frame tick is the function it is given),
  // for benchmarks that time or profile the frames.
  std::function<void(void (*tick)())> runFrame;

  // ---- Reading ----
  std::vector<std::string> fieldText() const;
  int score() const;
  LevelManager::State state() const;
  Outcome outcome() const;
  // A short line of everything a replay must repeat: state, score, outcome, field, queue.
  std::string summary() const;

  // ---- Scripts ----
  // The recorded inputs, one a line: "<frame> aim <x> <y>", "<frame> down", "<frame> up",
  // "<frame> swap".
  const std::vector<std::string>& script() const { return script_; }
  // Replays the lines at their frames, then steps `tailMs` more.
  void replay(const std::vector<std::string>& lines, int tailMs = 5000);

 private:
  void tick();
  // With `writeCampaign` false the game's own campaign and level files stay in force.
  LevelDriver(std::vector<LevelSpec> levels, uint64_t seed, int levelsPerExperiment,
              const std::map<std::string, std::string>& files, bool writeCampaign);
  void record(const std::string& line);

  TempDir dir_;
  std::unique_ptr<platform::ClassRegistry> art_;
  std::unique_ptr<DataTypes> rules_;
  std::unique_ptr<ProfileManager> profiles_;
  std::unique_ptr<TutorialManager> tutorials_;
  std::shared_ptr<platform::Stage> stage_;
  StandInPlayScreen screen_;
  RecordingLevelScreens screens_;
  std::unique_ptr<LevelManager> controller_;
  std::vector<LevelSpec> levels_;
  uint64_t seed_;
  std::vector<std::string> script_;
  int64_t startFrame_ = 0;
  platform::Point pointer_{400, 600};
};

}  // namespace pelloria::test
