// The level bot: plays a level through the headless driver. Each shot it traces a fan of aims
// and aims at cells through the field, scores where each would land on a copy of the field
// (pops, drops, task progress, the laser line) and fires by its policy: the strong one fires the
// best at once, the player-like one picks among the best with weights and aims with a human's
// error. It never buys anything; gadget steps run before each shot and may use the hamsters'
// gadgets.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "LevelDriver.h"
#include "game/gamefield/CellPoint.h"
#include "platform/display/Point.h"
#include "platform/time/Random.h"

namespace pelloria {
class Ball;
class BallView;
class ColorBall;
class GameField;
}  // namespace pelloria

namespace pelloria::test {

class LevelBot {
 public:
  // How the bot plays; the same for every level.
  struct Policy {
    // The pick among the best landing cells: the `choices` best, each weighed by
    // exp((worth - best worth) / temperature); 1 choice is always the best.
    int choices = 1;
    double temperature = 10;
    // The standard deviation of the aim angle's error, in degrees (drawn from the seed).
    double aimErrorDegrees = 0;
    // A ball that stays is judged by the match it prepares with the next ball of its colour.
    bool lookAhead = true;
    // Game time from one shot to the next where the clock counts against the player (a time
    // limit, or a lowering field), in milliseconds.
    int msPerShotOnTime = 0;
    // Vozuv's swap, which looks at the second ball, when the player owns it.
    bool swaps = true;
    // The hamsters' charged gadgets (Runner's bombs, Psycho's strike, the helmet) and the Tesla
    // booster's strike, used as soon as they are ready.
    bool usesGadgets = false;

    // Today's bot: always the best, straight aim, one shot ahead, no pause.
    static Policy strong() { return {}; }
    // A player: one of the three best landings, a normal aim error of 1.5 degrees, no look
    // ahead, 2.5 s a shot where the clock counts, gadgets used when charged.
    static Policy playerLike() { return {3, 10, 1.5, false, 2500, false, true}; }
  };

  struct Result {
    bool won = false;
    int shots = 0;
    int score = 0;
    // The level's limit as it stood after the last shot: shots or milliseconds used (0
    // without a limit).
    int limitUsed = 0;
    LevelDriver::Outcome outcome;
  };
  // One aim the bot looked at: the pointer, the cell the ball would reach (none: it falls
  // out) and the worth of the shot.
  struct Candidate {
    platform::Point aim;
    std::optional<CellPoint> cell;
    double value = 0;
  };
  // Runs before each shot with the level waiting for it; true when it acted (the bot then
  // looks at the level anew before firing).
  using GadgetStep = std::function<bool(LevelBot&, LevelDriver&)>;

  // The seed of a campaign level's play number `attempt` (experiment and level from 0): the
  // level tool measures with these, and the content tests replay the first of them.
  static uint64_t attemptSeed(int experiment, int index, int attempt) {
    return static_cast<uint64_t>(experiment + 1) * 1'000'000 + static_cast<uint64_t>(index + 1) * 1'000 +
           static_cast<uint64_t>(attempt) + 1;
  }

  // The strong policy; `seed` draws the player-like bot's picks and aim errors.
  explicit LevelBot(LevelDriver& driver, Policy policy = Policy::strong(), uint64_t seed = 1);
  ~LevelBot();
  LevelBot(const LevelBot&) = delete;
  LevelBot& operator=(const LevelBot&) = delete;

  void addGadgetStep(GadgetStep step) { gadgets_.push_back(std::move(step)); }
  // The steps of the gadgets that exist and the policy uses: Vozuv's swap, when the player owns
  // it and the cannon holds two balls; the charged gadgets of the hamsters in play.
  void addOwnedGadgets();
  // Called after each shot has settled (the level may have ended).
  void onShot(std::function<void()> observer) { onShot_ = std::move(observer); }

  // Plays the running level to its end (a win, a loss or a last-chance offer, which it
  // declines) or until `maxShots`; the shots it fired and the outcome.
  Result play(int maxShots = 400);
  // The aims for the ball about to be fired, each traced and scored; none when none flies.
  std::vector<Candidate> candidates(const std::shared_ptr<Ball>& ball);
  // The best of them, or none.
  std::optional<Candidate> bestShot(const std::shared_ptr<Ball>& ball);
  // The policy's shot: the best, or a weighted pick among the best cells aimed at the middle
  // of the aims that reach it, with the aim error added; none when nothing flies.
  std::optional<Candidate> chooseShot(const std::shared_ptr<Ball>& ball);
  // Where a ball fired at the aim point would come to rest now (none: it falls out).
  std::optional<CellPoint> landingCell(platform::Point aim, bool bouncing = true);
  // The worth of the ball resting in the cell, judged on a copy of the field.
  double evaluate(const std::shared_ptr<Ball>& ball, CellPoint cell);
  // The ball in the cannon's queue cell, or none.
  std::shared_ptr<Ball> queuedBall(int cell) const;

  // Vozuv's swap (only with its upgrade bought): when the second ball's best shot is clearly
  // worth more than the first's.
  static bool vozuvSwap(LevelBot& bot, LevelDriver& driver);
  // Runner's charged bomb into the cannon, Psycho's or the Tesla booster's strike at the lowest
  // row, the charged helmet: each when ready.
  static bool chargedGadgets(LevelBot& bot, LevelDriver& driver);

  const Policy& policy() const { return policy_; }

  // Called on the copy of the field where the bot judges a shot, for tests and benchmarks of
  // the field's searches: once a colour ball has landed in it (before its group is looked
  // for), and before the balls that no longer hang are looked for. They must leave the field
  // as it is.
  std::function<void(GameField& field, const std::shared_ptr<ColorBall>& landed)> onLanded;
  std::function<void(GameField& field)> beforeDrop;

 private:
  bool fireAt(platform::Point aim);
  std::unique_ptr<GameField> copyField() const;
  double fieldBottomMargin(int rows) const;

  // The aim point of the angle (degrees, 90 straight up) on the pointer's lowest useful line.
  static platform::Point aimAtAngle(double degrees);
  static double angleOf(platform::Point aim);
  double normal();

  LevelDriver& driver_;
  Policy policy_;
  platform::RandomStream random_;
  std::function<void()> onShot_;
  std::vector<GadgetStep> gadgets_;
  std::shared_ptr<BallView> probe_;
};

}  // namespace pelloria::test
