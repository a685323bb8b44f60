// The cannon's queue of one or two balls and the choice of each next ball: the level's preset
// first balls, a rainbow ball by chance, a colour of the field that has not come for a while,
// else a random colour the field still holds.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "game/LevelManager.h"
#include "game/balls/BallView.h"
#include "platform/display/Point.h"

namespace platform {
class Container;
class RandomStream;
}  // namespace platform

namespace pelloria {

class Ball;
class GameField;
class Restriction;

class BallsQueue : public LevelManager::Queue {
 public:
  static constexpr int MAX_SIZE = 2;
  static constexpr int DEFAULT_RAINBOW_CHANCE = 15;
  // A field colour is overdue when it has not come in the last (field colours + this) deals.
  static constexpr int OVERDUE_EXTRA_ROUNDS = 3;

  // The two cell containers (cell 0 is shot next); both are emptied, their places kept.
  BallsQueue(std::shared_ptr<platform::Container> cell0, std::shared_ptr<platform::Container> cell1);
  ~BallsQueue() override;
  BallsQueue(const BallsQueue&) = delete;
  BallsQueue& operator=(const BallsQueue&) = delete;

  // Cells in use, 1 or 2. A smaller size first empties the queue as `reset` does.
  int size() const override { return size_; }
  int rainbowChance() const override { return rainbowChance_; }
  void setRainbowChance(int percent) override { rainbowChance_ = percent; }
  void setSize(int value);

  // Deals balls into the empty cells (with the check: vanished colours re-dealt first, and the
  // overdue rule); with a balls limit never more balls than are left.
  void generateBalls(bool checkForFieldColors = true);
  // The ball view at cell 0, at an index, or none (past the end, or an empty cell).
  BallViewPtr getFirstBall() const override { return getBallInQueue(0); }
  BallViewPtr getBallInQueue(int index) const override;
  bool hasFirstBall() const override { return getFirstBall() != nullptr; }
  // Any queued ball is a bomb.
  bool hasBomb() const override;
  // Takes the ball out (those behind move up one index) and empties that cell's container.
  BallViewPtr removeFirstBall() override { return removeBall(0); }
  BallViewPtr removeBall(int cell);
  // A new deal (with the field check) in place of the cell's ball; nothing dealt leaves it empty.
  void generateNewBallInCell(int cell) override;
  // The view takes the cell's place (the ball there is dropped) and is shown in it.
  void changeBallInCell(int cell, const BallViewPtr& view) override;
  // Shows the ball of that index in that cell's container (emptied when there is none).
  void updateQueueCellView(int cell);
  // Exchanges indexes 0 and 1 when two balls are queued.
  void swapBalls();

  // Balls dealt before any other, front first.
  void clearFirstBalls() override { firstBalls.clear(); }
  void insertFirstBall(std::shared_ptr<Ball> ball) override;
  void addFirstBall(std::shared_ptr<Ball> ball) override;

  // Each queued colour ball whose colour has left the field becomes a colour still there.
  void checkColorBallsInQueue();

  // A cell's place, taken when the queue was built, on the stage.
  platform::Point getGlobalPosition(int cell) const override;

  void activateDesaturation() override;
  void deactivateDesaturation() override;
  // Refreshes the look of every queued ball (colour hints, black and white).
  void updateBallsView();

  // Empties the queue and both containers; the deal counters start again. The first balls
  // and the rainbow chance stay.
  void reset();

  // With a balls limit, the balls left of it; else -1.
  int ballsLeft() const;
  // Balls in the queue, empty cells not counted.
  int queuedBalls() const;

  const std::vector<std::shared_ptr<platform::Container>>& queueContainers() const { return queueContainers_; }
  const std::vector<platform::Point>& queuePositions() const { return queuePositions_; }

  // Colour balls dealt by the random rules in this level.
  int currentShotRound = 0;
  // Per colour, `currentShotRound` at its last deal (never dealt: 0).
  std::map<int, int> lastColorRound;
  // The cells' balls, index 0 first; may hold fewer than `size`, and empty entries.
  std::vector<BallViewPtr> queue;
  std::deque<std::shared_ptr<Ball>> firstBalls;

 private:
  std::shared_ptr<Ball> generateShootBall(bool checkForFieldColors);
  std::shared_ptr<Ball> checkBallByRound() const;
  BallViewPtr makeView(const std::shared_ptr<Ball>& ball) const;
  // The level controller's field and limit (none without a controller).
  const GameField* field() const;
  Restriction* restriction() const;
  void placeInCell(int cell);

  int size_ = MAX_SIZE;
  // Percent.
  int rainbowChance_ = DEFAULT_RAINBOW_CHANCE;
  std::vector<std::shared_ptr<platform::Container>> queueContainers_;
  std::vector<platform::Point> queuePositions_;
};

}  // namespace pelloria
