// The cannon's ball queue and its dealing rules.
#include "game/hamsters/vozuv/cannon/BallsQueue.h"

#include <algorithm>

#include "data/restrictions/Restriction.h"
#include "data/restrictions/RestrictionType.h"
#include "game/balls/color/ColorBall.h"
#include "game/balls/shoot/Bomb.h"
#include "game/balls/shoot/RainbowBall.h"
#include "game/gamefield/GameField.h"
#include "game/gamefield/GameFieldView.h"
#include "platform/display/Clip.h"
#include "platform/time/Random.h"
#include "game/LevelScreenController.h"

namespace pelloria {

// Holds the balls waiting to be shot and shows them in two containers. generateBalls works out how
// many are missing, generateShootBall chooses each one and makeView wraps it, but the result only
// enters the queue. updateQueueCellView puts a ball on screen, so a deal, a removal or a swap
// needs it afterwards, while changeBallInCell does both. The field and the limit are fetched from
// the level controller at each use. A missing container is replaced by an empty one, so both cells
// exist.
BallsQueue::BallsQueue(std::shared_ptr<platform::Container> cell0, std::shared_ptr<platform::Container> cell1) {
  for (auto& cell : {std::move(cell0), std::move(cell1)}) {
    auto container = cell ? cell : std::make_shared<platform::Container>();
    queuePositions_.push_back({container->x(), container->y()});
    container->removeChildren();
    queueContainers_.push_back(container);
  }
}

BallsQueue::~BallsQueue() = default;

const GameField* BallsQueue::field() const {
  return LevelScreenController::instance ? LevelScreenController::instance->gameField() : nullptr;
}

Restriction* BallsQueue::restriction() const {
  return LevelScreenController::instance ? LevelScreenController::instance->currentRestriction() : nullptr;
}

int BallsQueue::ballsLeft() const {
  const Restriction* limit = restriction();
  // The -1 stands for no limit, which generateBalls tells apart from 0 balls left.
  if (!limit || limit->type() != RestrictionType::TYPE_BALLS) return -1;
  return limit->amountLeft();
}

int BallsQueue::queuedBalls() const {
  return static_cast<int>(std::count_if(queue.begin(), queue.end(), [](const BallViewPtr& v) { return v != nullptr; }));
}

void BallsQueue::setSize(int value) {
  value = std::clamp(value, 1, MAX_SIZE);
  if (value < size_) reset();
  size_ = value;
}

BallViewPtr BallsQueue::getBallInQueue(int index) const {
  if (index < 0 || index >= static_cast<int>(queue.size())) return nullptr;
  return queue[static_cast<size_t>(index)];
}

bool BallsQueue::hasBomb() const {
  return std::any_of(queue.begin(), queue.end(), [](const BallViewPtr& view) {
    return view && view->ball() && dynamic_cast<const Bomb*>(view->ball().get());
  });
}

BallViewPtr BallsQueue::makeView(const std::shared_ptr<Ball>& ball) const {
  if (!ball) return nullptr;
  auto view = GameFieldView::createViewFor(ball);
  view->updateView();
  return view;
}

void BallsQueue::generateBalls(bool checkForFieldColors) {
  // Comes before the count, because a re-deal that yields no ball leaves an empty cell, which then
  // counts as missing.
  if (checkForFieldColors) checkColorBallsInQueue();
  int missing = size_ - queuedBalls();
  const int left = ballsLeft();
  if (left >= 0) {
    // Queued balls are part of the balls left. With size 2 and one ball queued, 1 left deals
    // nothing, while 2 left deals min(2 - 1, 1) = 1.
    if (left <= queuedBalls()) return;
    missing = std::min(left - queuedBalls(), missing);
  }
  for (int i = 0; i < missing; ++i) {
    auto view = makeView(generateShootBall(checkForFieldColors));
    // A failed deal is not tried again here, so the queue may stay shorter than its size.
    if (!view) continue;
    // An empty cell left by a failed re-deal takes the ball before the end of the queue does.
    auto hole = std::find(queue.begin(), queue.end(), nullptr);
    if (hole != queue.end()) {
      *hole = view;
    } else {
      queue.push_back(view);
    }
  }
}

std::shared_ptr<Ball> BallsQueue::generateShootBall(bool checkForFieldColors) {
  // Preset and rainbow balls return before the round counter is touched, so they bring no colour
  // closer to being overdue.
  if (!firstBalls.empty()) {
    auto ball = firstBalls.front();
    firstBalls.pop_front();
    return ball;
  }
  auto& random = platform::Random::play();
  // With a chance of 15, a draw of 0.10 gives 10 and a rainbow ball; 0.20 gives 20 and a colour
  // ball.
  if (random.next() * 100 < rainbowChance_) return std::make_shared<RainbowBall>();
  std::shared_ptr<ColorBall> ball;
  if (checkForFieldColors) {
    const GameField* gameField = field();
    if (auto overdue = checkBallByRound()) {
      // The cast holds because checkBallByRound creates nothing but ColorBall.
      ball = std::static_pointer_cast<ColorBall>(overdue);
    } else if (gameField) {
      ball = gameField->generateRandomColorBall(-1, random);
    }
  } else {
    ball = GameField::generateAnyRandomColorBall(random);
  }
  if (!ball) return nullptr;
  // Stored before the increment, so the first colour dealt gets round 0, the same value as a
  // colour never dealt.
  lastColorRound[ball->color] = currentShotRound;
  ++currentShotRound;
  return ball;
}

std::shared_ptr<Ball> BallsQueue::checkBallByRound() const {
  const GameField* gameField = field();
  if (!gameField) return nullptr;
  const auto& colors = gameField->colorsOnField();
  if (colors.empty()) return nullptr;
  // With 4 colours on the field the margin is 4 + 3 = 7. At round 7 the threshold is 0, so a
  // colour last dealt at round 0, or never, is overdue; at round 6 it is -1 and no colour is.
  const int threshold = currentShotRound - (static_cast<int>(colors.size()) + OVERDUE_EXTRA_ROUNDS);
  for (const auto& entry : colors) {
    auto last = lastColorRound.find(entry.type);
    const int lastRound = last == lastColorRound.end() ? 0 : last->second;
    // The first overdue colour in the field's order wins; others wait for later deals.
    if (lastRound <= threshold) return std::make_shared<ColorBall>(entry.type);
  }
  return nullptr;
}

void BallsQueue::checkColorBallsInQueue() {
  const GameField* gameField = field();
  if (!gameField) return;
  const std::vector<int> colors = gameField->collectColorsOnField();
  // An empty field offers no replacement colours, so the queued balls stay.
  if (colors.empty()) return;
  for (size_t cell = 0; cell < queue.size(); ++cell) {
    const auto& view = queue[cell];
    auto* colorBall = view ? dynamic_cast<ColorBall*>(view->ball().get()) : nullptr;
    // Empty cells and balls that are not a ColorBall are left alone.
    if (!colorBall || std::find(colors.begin(), colors.end(), colorBall->color) != colors.end()) continue;
    // Bypasses generateShootBall, so the round counters do not change. The call may also shorten
    // the queue, which is why the loop reads its size on each pass and view is not used
    // afterwards.
    changeBallInCell(static_cast<int>(cell), makeView(gameField->generateRandomColorBall()));
  }
}

BallViewPtr BallsQueue::removeBall(int cell) {
  if (cell < 0 || cell >= static_cast<int>(queue.size())) return nullptr;
  auto view = queue[static_cast<size_t>(cell)];
  // The balls behind move down one index, but their clips stay in the old containers until those
  // cells are updated.
  queue.erase(queue.begin() + cell);
  if (cell < static_cast<int>(queueContainers_.size())) queueContainers_[static_cast<size_t>(cell)]->removeChildren();
  return view;
}

void BallsQueue::generateNewBallInCell(int cell) {
  if (cell < 0 || cell >= size_) return;
  changeBallInCell(cell, makeView(generateShootBall(true)));
}

void BallsQueue::changeBallInCell(int cell, const BallViewPtr& view) {
  if (cell < 0 || cell >= MAX_SIZE) return;
  queueContainers_[static_cast<size_t>(cell)]->removeChildren();
  // Filling cell 1 of an empty queue leaves a null in cell 0, which generateBalls fills first.
  if (static_cast<int>(queue.size()) <= cell) queue.resize(static_cast<size_t>(cell) + 1);
  queue[static_cast<size_t>(cell)] = view;
  // Trailing empty cells are no part of the queue.
  while (!queue.empty() && !queue.back()) queue.pop_back();
  updateQueueCellView(cell);
}

void BallsQueue::updateQueueCellView(int cell) {
  if (cell < 0 || cell >= MAX_SIZE) return;
  const auto& container = queueContainers_[static_cast<size_t>(cell)];
  container->removeChildren();
  auto view = getBallInQueue(cell);
  if (!view || !view->viewComponent) return;
  const auto& clip = view->viewComponent;
  clip->setX(0);
  clip->setY(0);
  // Measured in the clip's own coordinates, so the negated corner brings its top left to the
  // container's origin: for an unscaled clip, a corner at (-20, -15) gives a position of (20, 15).
  const platform::Rect bounds = clip->getBounds(clip.get());
  clip->setX(-bounds.x);
  clip->setY(-bounds.y);
  view->updateView();
  container->addChild(clip);
}

void BallsQueue::swapBalls() {
  if (queue.size() < 2) return;
  // Exchanges the entries only; the cannon then rolls both balls into their new cells.
  std::swap(queue[0], queue[1]);
}

void BallsQueue::insertFirstBall(std::shared_ptr<Ball> ball) {
  if (ball) firstBalls.push_front(std::move(ball));
}

void BallsQueue::addFirstBall(std::shared_ptr<Ball> ball) {
  if (ball) firstBalls.push_back(std::move(ball));
}

platform::Point BallsQueue::getGlobalPosition(int cell) const {
  if (cell < 0 || cell >= static_cast<int>(queueContainers_.size())) return {};
  const auto& container = queueContainers_[static_cast<size_t>(cell)];
  const platform::Point place = queuePositions_[static_cast<size_t>(cell)];
  // Uses the place saved at construction, not the container's present one. Without a parent the
  // local point is returned unconverted.
  if (auto* parent = container->parent()) return parent->localToGlobal(place);
  return place;
}

void BallsQueue::activateDesaturation() {
  for (const auto& view : queue) {
    if (view) view->activateDesaturation();
  }
}

void BallsQueue::deactivateDesaturation() {
  for (const auto& view : queue) {
    if (view) view->deactivateDesaturation();
  }
}

void BallsQueue::updateBallsView() {
  for (const auto& view : queue) {
    if (view) view->updateView();
  }
}

void BallsQueue::reset() {
  queue.clear();
  for (const auto& container : queueContainers_) container->removeChildren();
  currentShotRound = 0;
  lastColorRound.clear();
}

}  // namespace pelloria
