// The level bot: plays a level through the headless driver. Each shot it traces a fan of aims
// and aims at cells through the field, scores where each would land on a copy of the field
// (pops, drops, task progress, the laser line) and fires the best. It never buys anything;
// gadget steps run before each shot and may use the hamsters' gadgets.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "LevelDriver.h"
#include "game/gamefield/CellPoint.h"
#include "platform/display/Point.h"

namespace pelloria {
class Ball;
class BallView;
class ColorBall;
class GameField;
}  // namespace pelloria

namespace pelloria::test {

class LevelBot {
 public:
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

  explicit LevelBot(LevelDriver& driver);
  ~LevelBot();
  LevelBot(const LevelBot&) = delete;
  LevelBot& operator=(const LevelBot&) = delete;

  void addGadgetStep(GadgetStep step) { gadgets_.push_back(std::move(step)); }
  // The steps of the gadgets that exist: Vozuv's swap, when the player owns it and the
  // cannon holds two balls.
  void addOwnedGadgets();

  // Plays the running level to its end (a win, a loss or a last-chance offer, which it
  // declines) or until `maxShots`; the shots it fired and the outcome.
  Result play(int maxShots = 400);
  // The aims for the ball about to be fired, each traced and scored; none when none flies.
  std::vector<Candidate> candidates(const std::shared_ptr<Ball>& ball);
  // The best of them, or none.
  std::optional<Candidate> bestShot(const std::shared_ptr<Ball>& ball);
  // Where a ball fired at the aim point would come to rest now (none: it falls out).
  std::optional<CellPoint> landingCell(platform::Point aim, bool bouncing = true);
  // The worth of the ball resting in the cell, judged on a copy of the field.
  double evaluate(const std::shared_ptr<Ball>& ball, CellPoint cell);
  // The ball in the cannon's queue cell, or none.
  std::shared_ptr<Ball> queuedBall(int cell) const;

  // Vozuv's swap (only with its upgrade bought): when the second ball's best shot is clearly
  // worth more than the first's.
  static bool vozuvSwap(LevelBot& bot, LevelDriver& driver);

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

  LevelDriver& driver_;
  std::vector<GadgetStep> gadgets_;
  std::shared_ptr<BallView> probe_;
};

}  // namespace pelloria::test
