// The display of the ball field.
#include "game/gamefield/GameFieldView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "system/AudioManager.h"
#include "game/balls/BallViewCreator.h"
#include "data/DataTypes.h"
#include "game/balls/BallBonusTypes.h"
#include "game/balls/color/ColorBall.h"
#include "game/balls/shoot/Bomb.h"
#include "game/balls/shoot/ColorBomb.h"
#include "game/balls/special/Ball8.h"
#include "game/balls/special/Ball8View.h"
#include "game/balls/special/BallPoisonView.h"
#include "game/balls/special/FixedBall.h"
#include "game/balls/special/IceBall.h"
#include "game/balls/special/IceBallView.h"
#include "game/balls/special/MetalBall.h"
#include "game/balls/special/PoisonBall.h"
#include "game/balls/special/StoneBall.h"
#include "game/gamefield/GameField.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "platform/sound/Sound.h"
#include "platform/time/Clock.h"
#include "platform/time/Random.h"
#include "platform/timeline/ClassRegistry.h"
#include "tarnquill/utils/GraphicsHelper.h"
#include "game/movers/BallMover.h"
#include "game/movers/BombMover.h"

namespace pelloria {
namespace {

// Points of a colour ball's last layer, before the combo.
constexpr int SCORES_PER_DESTROY = 10;
// The fall of a ball that found no cell: out of the field area, fading.
constexpr double FALL_OUT_SECONDS = 0.6;
// The flight of a freed fly to the corner of the screen.
constexpr double FLY_OUT_SECONDS = 1.5;

// A null ball gives false, because dynamic_cast of a null pointer is null. Classes derived from T
// match as well.
template <class T>
bool is(const Ball* ball) {
  return dynamic_cast<const T*>(ball) != nullptr;
}

// Does nothing for a null object or one without a parent, so delayed callbacks can pass a weak
// pointer's lock() result straight in.
void takeOff(const std::shared_ptr<platform::DisplayObject>& object) {
  if (object && object->parent()) object->parent()->removeChild(object.get());
}

}  // namespace

// The row pitch is smaller than the diameter because rows of a hexagonal grid nest into each
// other: a diameter of 40 gives 40 · sin 60° = 34.64, rounded to 35. All the geometry below uses
// this whole number.
GameFieldView::GameFieldView(int cellDiameter)
    : cellDiameter(cellDiameter),
      cellHeight(static_cast<int>(std::lround(cellDiameter * std::sin(std::numbers::pi / 3)))) {
  BallView::setCellDiameter(cellDiameter);
  updateLocalBounds();
}

// The scroll tweens the view itself, so it has to be stopped before the object goes away.
GameFieldView::~GameFieldView() { platform::Tweener::killTweensOf(*this); }

void GameFieldView::setScreen(Screen* screen) {
  screen_ = screen;
  updateLocalBounds();
}

// Without a screen the width is worked out from the grid: 11 cells plus the half cell by which
// even rows are shifted, so a diameter of 40 gives 460. The height is then 0, which shortens the
// drop in fallOut.
void GameFieldView::updateLocalBounds() {
  if (screen_) {
    const platform::Rect r = screen_->gameFieldBounds();
    localBounds_ = {0, 0, r.width, r.height};
  } else {
    localBounds_ = {0, 0, GameField::ROW_LENGTH * cellDiameter + cellDiameter / 2.0, 0};
  }
}

// The container that was set is held weakly, so once it is gone the effects go to the field's
// parent, and to the field itself when it has no parent.
std::shared_ptr<platform::Container> GameFieldView::effectsContainer() {
  if (auto container = effectsContainer_.lock()) return container;
  if (parent()) return parent()->sharedAs<platform::Container>();
  return sharedAs<platform::Container>();
}

// --- Data ---

void GameFieldView::setGameFieldData(std::shared_ptr<GameField> gameFieldData) {
  platform::Tweener::killTweensOf(*this);
  // The running scroll is discarded here without its callback, unlike in completeScroll, which
  // jumps to the target and calls it.
  scroll_.reset();
  dropMovers();
  removeChildren();
  // viewIndex_ holds iterators into ballViews_, so the two are emptied together; an index entry
  // left behind would point at an erased element.
  ballViews_.clear();
  viewIndex_.clear();
  selectedIceBall_.reset();
  gameFieldData_ = std::move(gameFieldData);
  makeViews();
  setFieldY(PLANK_SHIFT);
  // The first pops of the level find their bursts and popups made.
  effects_.fill("BallDestroyEffect", kBurstsReady);
  effects_.fill("scoreAnim", kBurstsReady);
}

void GameFieldView::dropMovers() {
  // Balls still flying over the old field do not land on the new one.
  for (const auto& mover : fieldMovers_) {
    // updateMovers walks a copy of the list, so a mover dropped in the middle of a frame is still
    // in that copy; this flag makes the loop pass it over.
    mover->isFinished = true;
    if (mover->ballView) mover->ballView->removeFromParent();
  }
  fieldMovers_.clear();
}

// Views are made row by row from row 0, and that becomes the walking order of ballViews_.
void GameFieldView::makeViews() {
  if (!gameFieldData_) return;
  for (const auto& row : gameFieldData_->field) {
    for (const auto& ball : row) {
      if (ball) addBallView(createViewFor(ball));
    }
  }
}

// The special kinds are tried in turn and the first match decides; a ball that is none of them
// gets the plain BallView.
BallViewPtr GameFieldView::createViewFor(const std::shared_ptr<Ball>& ball) {
  if (auto ball8 = std::dynamic_pointer_cast<Ball8>(ball)) return std::make_shared<Ball8View>(ball8);
  if (auto ice = std::dynamic_pointer_cast<IceBall>(ball)) return std::make_shared<IceBallView>(ice);
  if (auto poison = std::dynamic_pointer_cast<PoisonBall>(ball)) return std::make_shared<BallPoisonView>(poison);
  return std::make_shared<BallView>(ball);
}

// Stops the scroll without its callback and clears the spawners and the ice ball choice, but
// leaves the views, movers and model as they are. The ice timer is static, so it is reset for the
// whole program and not just for this view.
void GameFieldView::reset() {
  platform::Tweener::killTweensOf(*this);
  scroll_.reset();
  itemSpawners_.clear();
  selectedIceBall_.reset();
  IceBall::resetTimer();
}

// --- Geometry ---

platform::Point GameFieldView::cellToScreen(int cellX, int cellY) const {
  // Even rows sit half a cell to the right. With a diameter of 40 and a row height of 35, cell (2,
  // 0) has its centre at (120, 17.5) and cell (2, 1) at (100, 52.5).
  const double half = cellDiameter / 2.0;
  return {cellX * cellDiameter + half + (GameField::isEvenRow(cellY) ? half : 0.0),
          cellY * cellHeight + cellHeight / 2.0};
}

// Treats each row as a plain strip of boxes, so near a border the answer can be a neighbour of the
// truly nearest cell. With a diameter of 40 and a row height of 35, the point (100, 34) gives (2,
// 0), although the centre of (2, 1) is closer. Flooring sends negative coordinates to row or
// column −1 instead of folding them into 0.
CellPoint GameFieldView::screenToCellRough(double screenX, double screenY) const {
  const int row = static_cast<int>(std::floor(screenY / cellHeight));
  const double x = GameField::isEvenRow(row) ? screenX - cellDiameter / 2.0 : screenX;
  return {static_cast<int>(std::floor(x / cellDiameter)), row};
}

std::optional<CellPoint> GameFieldView::screenToNearestEmptyCell(double screenX, double screenY) const {
  if (!gameFieldData_) return std::nullopt;
  const CellPoint rough = screenToCellRough(screenX, screenY);
  // The rough cell may be taken or outside the grid, so its empty neighbours compete too. That
  // also corrects the error of the rough lookup near row borders.
  std::vector<CellPoint> candidates;
  if (GameField::isCellInsideField(rough) && !gameFieldData_->getBallByCellPosition(rough)) candidates.push_back(rough);
  for (const CellPoint& cell : gameFieldData_->getAdjacentCells(rough, true)) candidates.push_back(cell);
  std::optional<CellPoint> best;
  double bestDistance = 0;
  for (const CellPoint& cell : candidates) {
    const platform::Point c = cellToScreen(cell.x, cell.y);
    const double d = (c.x - screenX) * (c.x - screenX) + (c.y - screenY) * (c.y - screenY);
    // Squared distances are enough for comparing. The strict test keeps the earlier candidate on a
    // tie, so the rough cell wins over its neighbours.
    if (!best || d < bestDistance) {
      best = cell;
      bestDistance = d;
    }
  }
  return best;
}

std::optional<CellPoint> GameFieldView::findNearestEmptyCell(double screenX, double screenY) const {
  if (auto cell = screenToNearestEmptyCell(screenX, screenY)) return cell;
  if (!gameFieldData_) return std::nullopt;
  // Nothing at or next to the point: the nearest empty cell of the whole field, the row
  // under the last one included; ties go to the higher row, then to the left.
  std::optional<CellPoint> best;
  double bestDistance = 0;
  // Going up to and including rows() adds the still unused row below the last one, so a full grid,
  // or one without rows, also yields a cell.
  for (int y = 0; y <= gameFieldData_->rows(); ++y) {
    for (int x = 0; x < GameField::ROW_LENGTH; ++x) {
      const CellPoint cell{x, y};
      if (gameFieldData_->getBallByCellPosition(cell)) continue;
      const platform::Point c = cellToScreen(x, y);
      const double d = (c.x - screenX) * (c.x - screenX) + (c.y - screenY) * (c.y - screenY);
      if (!best || d < bestDistance) {
        best = cell;
        bestDistance = d;
      }
    }
  }
  if (best)
    platform::trace("No empty cell next to ({}, {}); the nearest free one is ({}, {})", screenX, screenY, best->x,
                    best->y);
  return best;
}

int GameFieldView::getLastRowY() const { return gameFieldData_ ? gameFieldData_->rows() * cellHeight : 0; }

// A negative row counts back from the end: with 12 rows, −10 means row 2, which at a row height of
// 35 lies at 70. Counting back past the first row stops at 0.
double GameFieldView::rowPosition(int row) const {
  if (row >= 0) return static_cast<double>(cellHeight) * row;
  const int rows = gameFieldData_ ? gameFieldData_->rows() : 0;
  return static_cast<double>(cellHeight) * std::max(0, rows + row);
}

platform::Point GameFieldView::getRowPositionGlobal(int row) const { return localToGlobal({0, rowPosition(row)}); }

// --- Views ---

void GameFieldView::addBallView(const BallViewPtr& view) {
  if (!view || !view->viewComponent) return;
  const auto& ball = view->ball();
  if (!ball || !ball->cellPosition) {
    platform::trace("A ball view without a cell was not put on the field");
    return;
  }
  // The place comes from the cell stored in the ball, so the model has to hold the ball before its
  // view is added.
  const platform::Point p = cellToScreen(ball->cellPosition->x, ball->cellPosition->y);
  view->setX(p.x);
  view->setY(p.y);
  addChild(view->viewComponent);
  // A ball has one entry at most. Adding it again, as the end of a glide does, only points the
  // entry at the given view; a caller that swaps the look takes the old clip down first, as
  // updateBallView does.
  auto it = viewIndex_.find(ball.get());
  if (it != viewIndex_.end()) {
    it->second->view = view;  // the ball keeps its place in the walking order
  } else {
    ballViews_.push_back(Entry{ball, view});
    viewIndex_[ball.get()] = std::prev(ballViews_.end());
  }
  view->updateView();
}

// Both links are cut only if they still lead to this very view, so letting go of a replaced view
// does not detach its successor. Once the ball's back pointer is cleared, getBallView finds
// nothing for it.
void GameFieldView::forgetBallView(const BallViewPtr& view) {
  const auto& ball = view->ball();
  if (ball) {
    auto it = viewIndex_.find(ball.get());
    if (it != viewIndex_.end() && it->second->view == view) {
      ballViews_.erase(it->second);
      viewIndex_.erase(it);
    }
    if (ball->ballView == view.get()) ball->ballView = nullptr;
  }
}

// The clip's tweens are stopped before it leaves the display, so a glide under way does not go on
// to land the ball.
void GameFieldView::removeBallView(const BallViewPtr& view) {
  if (!view) return;
  forgetBallView(view);
  if (const auto& clip = view->viewComponent) {
    platform::Tweener::killTweensOf(*clip);
    takeOff(clip);
  }
}

// The model goes first, because addBallView reads the position from the ball's own cell.
void GameFieldView::setBallToField(const BallViewPtr& view, CellPoint cell) {
  if (!view) return;
  if (gameFieldData_) gameFieldData_->addBall(view->ball(), cell);
  addBallView(view);
}

// The old occupant leaves both model and display before the new ball enters. If it carried a fly,
// the controller hears that the fly was frozen; other bonuses are lost without a report.
void GameFieldView::changeBallOnField(const BallViewPtr& view, CellPoint cell) {
  if (gameFieldData_) {
    if (auto old = gameFieldData_->getBallByCellPosition(cell)) {
      removeBall(old);
      auto colorBall = std::dynamic_pointer_cast<ColorBall>(old);
      if (colorBall && colorBall->bonusType == BallBonusTypes::FLY && controller_) controller_->onFlyFreezed();
    }
  }
  setBallToField(view, cell);
}

// Builds a fresh view, because the kind of view and its look follow from the ball's present state.
// The old entry is erased first, so the ball moves to the end of the walking order.
void GameFieldView::updateBallView(const std::shared_ptr<Ball>& ball) {
  if (!ball) return;
  removeBallView(getBallView(ball));
  addBallView(createViewFor(ball));
}

std::shared_ptr<BallView> GameFieldView::removeBall(const std::shared_ptr<Ball>& ball) {
  if (!ball) return nullptr;
  // Fetched first, because removeBallView clears the ball's pointer to it. The detached view is
  // handed back so that a caller such as showFallingBall can go on using it.
  auto view = getBallView(ball);
  removeBallView(view);
  if (gameFieldData_) gameFieldData_->removeBall(ball);
  return view;
}

// The ball knows its view only by a plain pointer; self() turns that into a shared one, so the
// view stays alive while the caller works with it.
BallViewPtr GameFieldView::getBallView(const std::shared_ptr<Ball>& ball) const {
  if (!ball || !ball->ballView) return nullptr;
  return ball->ballView->self();
}

void GameFieldView::updateBallsView() {
  // Walks a copy, so a view that adds or removes entries during the call does not upset the loop.
  // The two desaturation methods do the same.
  for (const auto& entry : BallViews(ballViews_)) entry.view->updateView();
}

void GameFieldView::activateDesaturation() {
  for (const auto& entry : BallViews(ballViews_)) entry.view->activateDesaturation();
}

void GameFieldView::deactivateDesaturation() {
  for (const auto& entry : BallViews(ballViews_)) entry.view->deactivateDesaturation();
}

void GameFieldView::glideBallToCell(const BallViewPtr& view, CellPoint cell, double seconds) {
  if (!view) return;
  const auto& clip = view->viewComponent;
  // Runs when the glide ends, perhaps long after it was asked for, so it checks the model again.
  // The ball must already be held in that cell by then: the glide itself does not reserve it.
  auto land = [this, view, cell] {
    const auto& ball = view->ball();
    // A ball that popped meanwhile, or whose look was replaced, stays off the field.
    if (!gameFieldData_ || !ball || gameFieldData_->getBallByCellPosition(cell) != ball) return;
    if (ball->ballView != view.get()) return;
    setBallToField(view, cell);
  };
  // Without a displayed clip or a positive duration there is nothing to animate, so the ball lands
  // at once.
  if (!clip || !clip->parent() || seconds <= 0) {
    land();
    return;
  }
  // The clip may still hang in another container, such as the effects layer, and its x and y are
  // tweened there, so the cell's centre is converted to that container. Landing then moves the
  // clip into the field.
  const platform::Point target =
      tarnquill::GraphicsHelper::convertPoint(clip->parent(), this, cellToScreen(cell.x, cell.y));
  platform::Tweener::to(*clip, seconds, {{"x", target.x}, {"y", target.y}}, platform::Ease::linear,
                        platform::Callback(land, lifeToken()));
}

// --- Position and scrolling ---

void GameFieldView::startScroll(double targetY, double seconds, std::function<void()> callback) {
  // A scroll already running is finished first: the field jumps to its target and its callback is
  // called, so no caller waits in vain.
  completeScroll();
  const uint64_t serial = ++scrollSerial_;
  // The record is in place before the tween is made, so a tween that ends inside the call finds
  // its callback. The serial number lets a late end of an earlier scroll be told apart from the
  // current one.
  scroll_ = Scroll{serial, 0, targetY, std::move(callback)};
  auto done = [this, serial] {
    if (!scroll_ || scroll_->serial != serial) return;
    // The callback is moved out and the record cleared before the call, so the callback may itself
    // start the next scroll.
    auto cb = std::move(scroll_->callback);
    scroll_.reset();
    if (cb) cb();
  };
  const platform::TweenId id = platform::Tweener::to(*this, seconds, {{"y", targetY}}, platform::Ease::quadOut,
                                                     platform::Callback(done, lifeToken()));
  // The id is stored only if this scroll is still the current one; by now it may have ended, or
  // its callback may have begun another.
  if (scroll_ && scroll_->serial == serial) scroll_->tween = id;
}

void GameFieldView::completeScroll() {
  if (!scroll_) return;
  // The record is taken out first and the callback runs last, so it sees the field at its target
  // with no scroll active and is free to start a new one.
  Scroll running = std::move(*scroll_);
  scroll_.reset();
  platform::Tweener::kill(running.tween);
  setFieldY(running.target);
  if (running.callback) running.callback();
}

void GameFieldView::scrollToRow(int row, double durationInSecs, std::function<void()> onComplete) {
  // A duration of 0 moves nothing and only runs the callback.
  if (durationInSecs == 0) {
    if (onComplete) onComplete();
    return;
  }
  // The field moves up to bring a lower row into place: at a row height of 35, row 2 puts it 70
  // above its starting place at PLANK_SHIFT.
  startScroll(PLANK_SHIFT - rowPosition(row), durationInSecs, std::move(onComplete));
}

void GameFieldView::scrollDown(double rows, double durationInSec, std::function<void()> callback) {
  // Finished before fieldY() is read, so the distance counts from the settled place. With a scroll
  // at −200 on its way to −350, two rows of 35 lead to −280 and not to −130.
  completeScroll();
  startScroll(fieldY() + cellHeight * rows, durationInSec, std::move(callback));
}

// The speed is in milliseconds per row, cut to whole milliseconds: row 8 at 120.5 takes 964 ms. A
// negative row is resolved here because the duration depends on the real row number.
void GameFieldView::scrollToRowBySpeed(int row, double speedPerRow, std::function<void()> onComplete) {
  const int rows = gameFieldData_ ? gameFieldData_->rows() : 0;
  const int r = row < 0 ? std::max(0, rows + row) : row;
  const int millis = static_cast<int>(std::trunc(std::max(0.0, r * speedPerRow)));
  scrollToRow(r, millis / 1000.0, std::move(onComplete));
}

void GameFieldView::showMinimumRows(int numRows, double speed, std::function<void()> callback) {
  // At 0 or more the field is already low enough, so only the callback runs.
  if (fieldY() >= 0) {
    if (callback) callback();
    return;
  }
  const int rows = gameFieldData_ ? gameFieldData_->rows() : 0;
  if (rows > MIN_VISIBLE_ROWS) {
    scrollToRow(-MIN_VISIBLE_ROWS, speed, std::move(callback));
  } else {
    // Here speed is the duration in seconds for numRows rows, scaled to the rows there are: 6 rows
    // with numRows 12 and speed 2 take 1 second. A numRows of 0 would divide by zero, so it takes
    // the unscaled time.
    scrollToRow(0, numRows == 0 ? speed : rows * speed / numRows, std::move(callback));
  }
}

// --- Flying balls and the frame ---

bool GameFieldView::moveBall(const BallViewPtr& view, platform::Point direction, double speed) {
  if (!view) return false;
  // Up is negative y. The tests are written as negations so that a NaN direction or speed is
  // refused as well.
  if (!(direction.y < 0) || !(speed > 0)) {
    platform::trace("A shot towards ({}, {}) at {} px/ms was refused: it has no way up", direction.x, direction.y,
                    speed);
    return false;
  }
  const auto& ball = view->ball();
  if (const auto& clip = view->viewComponent) {
    // A tween still running on the clip would fight the mover over its position.
    platform::Tweener::killTweensOf(*clip);
    auto layer = effectsContainer();
    if (clip->parent()) {
      tarnquill::GraphicsHelper::convertCoordsFromParent(clip, layer, true);
    } else if (layer) {
      layer->addChild(clip);
    }
  }
  // The callback holds the view by a plain this, so it asks the life token first; a mover that
  // outlives the view then reports to nobody.
  auto report = [this, alive = lifeToken()](BallMover& mover, std::optional<CellPoint> cell) {
    if (!alive.expired()) ballMoverFinished(mover, cell);
  };
  std::shared_ptr<BallMover> mover;
  if (is<Bomb>(ball.get()) || is<ColorBomb>(ball.get())) {
    mover = std::make_shared<BombMover>(view, report);
  } else {
    mover = std::make_shared<BallMover>(view, report);
  }
  // Listed before it starts, because ballMoverFinished takes the mover out of the list and may
  // already run inside start.
  fieldMovers_.push_back(mover);
  // Counted before it starts: a ball that touches at once reports inside start.
  if (screen_) screen_->setFallingBallsAmount(screen_->fallingBallsAmount() + 1);
  mover->start(direction, speed);

  if (auto metal = std::dynamic_pointer_cast<MetalBall>(ball)) {
    view->showFlyAnimation();
    playSound("sfx_magnetUp");
    // The mover may have landed inside start; reserving a cell afterwards would put the ball into
    // the model a second time.
    if (!mover->isFinished && gameFieldData_) {
      if (auto cell = mover->getDestinationCell()) {
        // Held in the model at once, so balls sent up after it stop below it.
        gameFieldData_->addBall(metal, *cell);
        if (cell->y == 0) gameFieldData_->removeBall(metal);
        metal->reservedPlace = cell;
      }
    }
  }
  return true;
}

void GameFieldView::ballMoverFinished(BallMover& mover, std::optional<CellPoint> cell) {
  // Taking the mover off the list may release its last other owner while it is still running the
  // call that led here; this copy keeps it alive to the end.
  auto keep = mover.shared_from_this();
  auto it = std::find(fieldMovers_.begin(), fieldMovers_.end(), keep);
  if (it != fieldMovers_.end()) fieldMovers_.erase(it);
  BallViewPtr view = mover.ballView;
  if (!view) return;
  std::optional<CellPoint> target = cell;
  if (auto metal = std::dynamic_pointer_cast<MetalBall>(view->ball())) {
    // The cell reserved at launch wins over the one the mover reports. It is cleared right after,
    // so a later flight does not inherit it.
    if (metal->reservedPlace) target = metal->reservedPlace;
    metal->reservedPlace.reset();
  } else {
    view->removeFrozenEffect();
  }
  if (target) {
    if (controller_) controller_->onBallCollision(view, *target);
  } else {
    fallOut(view);
    if (controller_) controller_->onBallLost(view);
  }
  // Balances the increment in moveBall, and comes last, so the ball still counts as flying while
  // the controller deals with it.
  if (screen_) screen_->decreaseFallingBallAmount();
}

void GameFieldView::fallOut(const BallViewPtr& view) {
  platform::trace("A flying ball found no cell and falls out of the field");
  // Forgotten at once, so walks over the views and getBallView no longer meet it; only the clip
  // lives on, held by the tween's callback.
  forgetBallView(view);
  auto clip = view->viewComponent;
  if (!clip || !clip->parent()) return;
  // Far enough to leave the area from any height within it: an area 600 high and a diameter of 40
  // give a drop of 680.
  const double drop = localBounds_.height + 2.0 * BallView::diameter;
  platform::Tweener::to(*clip, FALL_OUT_SECONDS, {{"y", clip->y() + drop}, {"alpha", 0}}, platform::Ease::sineIn,
                        platform::Callback([clip] { takeOff(clip); }));
}

void GameFieldView::updateMovers(int timeDelta) {
  // A mover that finishes removes itself from fieldMovers_, so the loop runs over a copy. The flag
  // is tested at each step because one mover's landing may have ended others.
  const auto movers = fieldMovers_;
  for (const auto& mover : movers) {
    if (!mover->isFinished) mover->update(timeDelta);
  }
}

// Movers go first, so the steps after them already see the balls that landed in this frame. The
// spawner list is copied in case a spawner changes it, and the steady downward drift is applied
// last.
void GameFieldView::update(int timeDelta) {
  updateMovers(timeDelta);
  updateVisibleBalls();
  updateIceBalls(timeDelta);
  for (const auto& spawner : std::vector<std::shared_ptr<BallItemSpawner>>(itemSpawners_)) spawner->update(timeDelta);
  if (movementDownSpeed_ != 0) setFieldY(fieldY() + movementDownSpeed_ * timeDelta);
}

// --- Effects ---

void GameFieldView::playSound(const std::string& className) {
  if (AudioManager::instance) AudioManager::instance->playSfx(platform::Sound::create(className));
}

// Touches the model only; the view stays on display until its effect or a caller removes it.
void GameFieldView::tryRemoveBall(const std::shared_ptr<Ball>& ball) {
  if (!ball || !gameFieldData_) return;
  const auto* colorBall = dynamic_cast<const ColorBall*>(ball.get());
  if (colorBall && colorBall->isHardBall()) return;  // keeps its cell while layers are left
  gameFieldData_->removeBall(ball);
}

// The ball stays visible under its effect until the frame labelled "remove". With no effect or no
// usable label it goes at once. The delayed call holds the ball, which may already have left the
// grid by then.
void GameFieldView::removeAtEffectLabel(const std::shared_ptr<Ball>& ball, const platform::Clip* effect) {
  const int frame = effect ? effect->frameOfLabel("remove") : -1;
  if (frame < 1) {
    removeBall(ball);
    return;
  }
  platform::Tweener::delayedCallFrames(
      frame, platform::ListenerId{this, "GameFieldView::removeAtLabel"}, [this, ball] { removeBall(ball); },
      lifeToken());
}

void GameFieldView::showEffect(const std::shared_ptr<platform::Clip>& effect,
                               std::shared_ptr<platform::Container> effectsContainer,
                               const platform::DisplayObject* ballContainer) {
  if (!effect) return;
  if (!effectsContainer) effectsContainer = this->effectsContainer();
  if (!ballContainer) ballContainer = this;
  // The caller gives the effect's position in ballContainer's coordinates; it is converted here
  // because the effect is shown in another container.
  const platform::Point p =
      tarnquill::GraphicsHelper::convertPoint(effectsContainer.get(), ballContainer, {effect->x(), effect->y()});
  effect->setX(p.x);
  effect->setY(p.y);
  effect->setMouseEnabled(false);
  effect->setMouseChildren(false);
  effectsContainer->addChild(effect);
  effect->gotoAndPlay(1);
  std::weak_ptr<platform::Clip> weak = effect;
  // After one full play the clip leaves the display and then returns to the pool, in that order,
  // so a pooled clip is not still on show when it is taken again.
  platform::Tweener::delayedCallFrames(
      effect->totalFrames(), platform::ListenerId{this, "GameFieldView::effectEnd"},
      [this, weak] {
        auto done = weak.lock();
        takeOff(done);
        effects_.giveBack(done);
      },
      lifeToken());
}

void GameFieldView::playDestroySound(const platform::Clip& effect) {
  const std::string& name = effect.className();
  // Matches the start of the name, so all classes beginning with it share these sounds.
  if (name.rfind("SpikeBallEffect", 0) == 0) {
    playSound("sfx_badball");
    playSound("sfx_hardballPopped");
  } else if (name == "HardBallDestroyEffect") {
    playSound("sfx_hardballPopped");
  } else if (name == "metalPop") {
    playSound("sfx_magnetUp");
  } else {
    // Balls that pop together sound once.
    const int64_t now = platform::Clock::millis();
    // The time is stored only when a sound plays, so a long run of pops keeps sounding at
    // intervals. If the interval were 50 ms, pops at 0, 20 and 60 would sound at 0 and 60.
    if (now - lastColorBallEffectSoundTime < POP_SOUND_INTERVAL) return;
    lastColorBallEffectSoundTime = now;
    if (controller_) controller_->playBallPoppedSound();
  }
}

void GameFieldView::showDestroyBall(const BallViewPtr& view, bool autoRemove,
                                    std::shared_ptr<platform::Container> effectContainer, int scores) {
  if (!view) return;
  const auto ball = view->ball();
  // A ball destroyed for good leaves the model at once, a hard one too, so what hung from it
  // drops in the same resolution; its view goes at the effect's label.
  if (autoRemove && gameFieldData_ && ball) {
    gameFieldData_->removeBall(ball);
  } else {
    tryRemoveBall(ball);
  }
  auto effect = effects_.take(BallViewCreator::destroyEffectClassName(ball.get()));
  if (effect) {
    effect->setX(view->x());
    effect->setY(view->y());
    const auto& clip = view->viewComponent;
    // The view's x and y are relative to its clip's parent, which for a flying ball is the effects
    // layer and not the field.
    const platform::DisplayObject* ballContainer = clip && clip->parent() ? clip->parent() : this;
    showEffect(effect, std::move(effectContainer), ballContainer);
    playDestroySound(*effect);
  }
  if (scores > 0) showScores(view, scores);
  if (autoRemove) removeAtEffectLabel(ball, effect.get());
}

void GameFieldView::showExplodingBall(const BallViewPtr& view, bool autoRemove) {
  if (!view) return;
  auto effect = effects_.take(BallViewCreator::explosionEffectClassName(view->ball().get()));
  if (effect) {
    effect->setX(view->x());
    effect->setY(view->y());
    const auto& clip = view->viewComponent;
    showEffect(effect, nullptr, clip && clip->parent() ? clip->parent() : this);
  }
  // Where autoRemove is set, removeBall also clears the model, so a hard ball that explodeBall
  // left in its cell goes when the label is reached.
  if (autoRemove) removeAtEffectLabel(view->ball(), effect.get());
}

void GameFieldView::explodeBall(const std::shared_ptr<Ball>& ball) {
  if (!ball) return;
  tryRemoveBall(ball);
  if (auto view = getBallView(ball)) showExplodingBall(view, true);
  playSound("sfx_ballBlast");
}

void GameFieldView::destroyBall(const std::shared_ptr<Ball>& ball, bool checkBonus, int scores) {
  if (!ball) return;
  // Looked up before anything is removed, because removal cuts the link from ball to view.
  auto view = getBallView(ball);
  if (!view) {
    // A ball without art: only the model lets it go.
    if (gameFieldData_) gameFieldData_->removeBall(ball);
    return;
  }
  const auto* colorBall = dynamic_cast<const ColorBall*>(ball.get());
  // A fly is freed whatever destroys its ball.
  if (checkBonus || (colorBall && colorBall->bonusType == BallBonusTypes::FLY)) {
    showDestroyBallWithBonus(view, true, nullptr, scores);
  } else {
    showDestroyBall(view, true, nullptr, scores);
  }
}

void GameFieldView::destroyBalls(const std::vector<std::shared_ptr<Ball>>& balls, bool withBonus) {
  for (const auto& ball : balls) destroyBall(ball, withBonus);
}

void GameFieldView::destroyColorBall(const std::shared_ptr<ColorBall>& ball) {
  if (!ball) return;
  auto view = getBallView(ball);
  // tryRemove decides between two paths: true takes the ball away for good with points, for
  // example 30 at a combo of 3, and false leaves it in its cell without points.
  if (ball->tryRemove()) {
    const int combo = controller_ ? controller_->combo() : 1;
    if (view) {
      showDestroyBallWithBonus(view, true, nullptr, SCORES_PER_DESTROY * combo);
    } else if (gameFieldData_) {
      gameFieldData_->removeBall(ball);
    }
    return;
  }
  // A layer off: the ball keeps its cell and is drawn with the layers left.
  if (view) showDestroyBallWithBonus(view, false, nullptr, 0);
  updateBallView(ball);
}

void GameFieldView::destroyColorBalls(const std::vector<std::shared_ptr<ColorBall>>& balls) {
  for (const auto& ball : balls) destroyColorBall(ball);
}

// Bonus clips are shown on the stage itself. If the ball is not on display, the stage is taken
// from the field, then from the screen; it may still be null.
platform::Container* GameFieldView::stageOf(const BallViewPtr& view) const {
  if (view && view->viewComponent && view->viewComponent->stage()) return view->viewComponent->stage();
  if (stage()) return stage();
  if (screen_ && screen_->screenClip() && screen_->screenClip()->stage()) return screen_->screenClip()->stage();
  return nullptr;
}

void GameFieldView::showCollectionClip(const std::string& className, platform::Point stagePoint,
                                       platform::Container* stage, const char* sound, std::function<void()> then) {
  auto clip = BallViewCreator::createClip(className);
  playSound(sound);
  // Without a clip or a stage the follow-up still runs, one frame later, so the bonus counts even
  // when its art cannot be shown.
  int frames = 1;
  if (clip && stage) {
    clip->setX(stagePoint.x);
    clip->setY(stagePoint.y);
    clip->setMouseEnabled(false);
    clip->setMouseChildren(false);
    stage->addChild(clip);
    clip->gotoAndPlay(1);
    frames = clip->totalFrames();
  }
  std::weak_ptr<platform::Clip> weak = clip;
  platform::Tweener::delayedCallFrames(
      frames, platform::ListenerId{this, "GameFieldView::collected"},
      [weak, then = std::move(then)] {
        takeOff(weak.lock());
        if (then) then();
      },
      lifeToken());
}

void GameFieldView::restartSpawner(int itemType) {
  if (BallItemSpawner* spawner = getItemSpawner(itemType)) spawner->reset();
}

void GameFieldView::showDestroyBallWithBonus(const BallViewPtr& view, bool autoRemove,
                                             std::shared_ptr<platform::Container> container, int scores) {
  if (!view) return;
  const auto ball = view->ball();
  // Taken before the ball may leave the display.
  const platform::Point stagePoint = view->getGlobalPoint();
  // Looked up before showDestroyBall, which may remove the view at once and leave its clip without
  // a stage.
  platform::Container* stage = stageOf(view);
  showDestroyBall(view, autoRemove, std::move(container), scores);
  auto colorBall = std::dynamic_pointer_cast<ColorBall>(ball);
  if (!colorBall) return;
  switch (colorBall->bonusType) {
    case BallBonusTypes::CLOCK:
      restartSpawner(BallBonusTypes::CLOCK);
      // The controller hears of the bonus only once the clip has played, and is looked up at that
      // moment because it may have changed. A fly, by contrast, is reported at once.
      showCollectionClip("clock_out", stagePoint, stage, "sfx_bonus", [this] {
        if (controller_) controller_->onClockGot();
      });
      break;
    case BallBonusTypes::KEY:
      showCollectionClip("key_out", stagePoint, stage, "sfx_btnTapped02", [this, ball] {
        if (controller_) controller_->onKeyGot(ball);
      });
      break;
    case BallBonusTypes::FLY: {
      std::string name = "flyOut";
      const FlyType* fly =
          DataTypes::instance ? DataTypes::instance->getFlyTypeByExperimentId(colorBall->experimentId) : nullptr;
      // The experiment's own animation is used only if its class is registered; otherwise "flyOut"
      // stays.
      if (fly && fly->outAnimationName() && platform::ClassRegistry::instance &&
          platform::ClassRegistry::instance->hasClass(*fly->outAnimationName())) {
        name = *fly->outAnimationName();
      }
      playSound("sfx_bonus");
      if (controller_) controller_->onFlyGot();
      auto clip = BallViewCreator::createClip(name);
      if (clip && stage) {
        clip->setX(stagePoint.x);
        clip->setY(stagePoint.y);
        clip->setMouseEnabled(false);
        clip->setMouseChildren(false);
        stage->addChild(clip);
        clip->gotoAndPlay(1);
        // Flies to x 100 and 400 higher, but not above 50: from y 600 it ends at 200, from y 300
        // at 50. The callback needs only the clip, so it works even after this view is gone.
        platform::Tweener::to(*clip, FLY_OUT_SECONDS, {{"x", 100}, {"y", std::max(50.0, stagePoint.y - 400)}},
                              platform::Ease::quadOut, platform::Callback([clip] { takeOff(clip); }));
      }
      break;
    }
    case BallBonusTypes::ADD_BALLS:
      restartSpawner(BallBonusTypes::ADD_BALLS);
      showCollectionClip("addBalls", stagePoint, stage, "sfx_bonus", [this] {
        if (controller_) controller_->onBonusAddBallsGot();
      });
      break;
    case BallBonusTypes::SLOWDOWN:
      restartSpawner(BallBonusTypes::SLOWDOWN);
      showCollectionClip("SpeedPopEffect", stagePoint, stage, "sfx_bonus", [this] {
        if (controller_) controller_->onBonusFieldSlowDownGot();
      });
      break;
    default:
      break;
  }
}

void GameFieldView::showScores(const BallViewPtr& view, int scores) {
  // Popups exist only for 10, 20, 30, 40 and 50 points; a combo of 6 makes 60 and shows none.
  if (!view || scores < 10 || scores > 50 || scores % 10 != 0) return;
  auto screenClip = screen_ ? screen_->screenClip() : nullptr;
  if (!screenClip) return;
  auto anim = effects_.take("scoreAnim");
  if (!anim) return;
  if (auto place = anim->getChildByNameAs<platform::Container>("scorePlace")) {
    // A popup used before may show these points already.
    const std::string number = "score_" + std::to_string(scores);
    // Popups come from a pool, so the place may hold a number from last time. It is kept if it is
    // the only child and of the right class, and replaced otherwise.
    auto shown = place->numChildren() == 1 ? std::dynamic_pointer_cast<platform::Clip>(place->getChildAt(0)) : nullptr;
    if (!shown || shown->className() != number) {
      place->removeChildren();
      if (auto score = BallViewCreator::createClip(number)) place->addChild(score);
    }
  }
  const platform::Point p = screenClip->globalToLocal(view->getGlobalPoint());
  anim->setX(p.x);
  anim->setY(p.y);
  anim->setMouseEnabled(false);
  anim->setMouseChildren(false);
  anim->gotoAndPlay(1);
  // Below the head-up display, so that a popup rising from the top row never covers it.
  const auto hud = screenClip->getChildByName("HUD_clip");
  const int index = hud ? screenClip->getChildIndex(hud.get()) : -1;
  if (index >= 0) {
    screenClip->addChildAt(anim, index);
  } else {
    screenClip->addChild(anim);
  }
  std::weak_ptr<platform::Clip> weak = anim;
  platform::Tweener::delayedCall(
      1.0, platform::ListenerId{this, "GameFieldView::scoresEnd"},
      [this, weak] {
        auto done = weak.lock();
        takeOff(done);
        effects_.giveBack(done);
      },
      lifeToken());
}

// removeBall takes the ball out of the model and its view off the field, and the view then falls
// on the screen's account.
void GameFieldView::showFallingBall(const std::shared_ptr<Ball>& ball) {
  auto view = removeBall(ball);
  if (view && screen_) screen_->fallBall(view, effectsContainer(), FALLING_BALL_TIME);
}

void GameFieldView::showAttractingBall(const std::shared_ptr<Ball>& ball, double speed) {
  if (!ball) return;
  // Out of the model before the flight, so its old cell is free when the mover starts. The view
  // stays linked, which is why it can still be looked up afterwards.
  if (gameFieldData_) gameFieldData_->removeBall(ball);
  if (auto view = getBallView(ball)) moveBall(view, {0, -1}, speed);
}

void GameFieldView::inertBalls(const std::vector<std::shared_ptr<Ball>>& balls, const std::shared_ptr<Ball>& fromBall,
                               double distance, double duration, double returnDuration) {
  auto from = getBallView(fromBall);
  if (!from || !from->viewComponent) return;
  const auto& fromClip = from->viewComponent;
  // The source ball may be flying in the effects layer, so its position is converted to the
  // field's coordinates, in which the other balls are measured.
  const platform::Point centre =
      fromClip->parent() ? tarnquill::GraphicsHelper::convertPoint(this, fromClip->parent(), from->getPoint())
                         : from->getPoint();
  for (const auto& ball : balls) {
    if (is<StoneBall>(ball.get()) || is<FixedBall>(ball.get()) || is<MetalBall>(ball.get())) continue;
    auto view = getBallView(ball);
    if (!view || !view->viewComponent) continue;
    const platform::Point p = view->getPoint();
    const double dx = p.x - centre.x;
    const double dy = p.y - centre.y;
    const double length = std::hypot(dx, dy);
    // A ball at the very centre, such as the source itself, has no direction, and dividing by its
    // length would fail. Otherwise the offset becomes a unit vector: (30, 40) has length 50 and
    // gives (0.6, 0.8).
    if (length == 0) continue;
    view->inertBall({dx / length, dy / length}, distance, duration, returnDuration);
  }
}

void GameFieldView::activateCaltrap(const std::shared_ptr<Ball>& ball) {
  auto view = getBallView(ball);
  if (!view) return;
  view->showFlyAnimation();
  if (controller_) controller_->onCaltrapActivated(view);
}

// --- Ice balls ---

void GameFieldView::updateIceBalls(int timeDelta) {
  // The shared timer stands still while the field has no ice balls.
  if (!gameFieldData_ || gameFieldData_->iceBalls().empty()) return;
  IceBall::update(timeDelta);
  if (IceBall::ready()) {
    // The chosen ball may have been destroyed since its warning; then nothing freezes, but the
    // timer still starts a new round.
    if (selectedIceBall_ && !selectedIceBall_->destroyed()) {
      if (auto* view = selectedIceBall_->iceBallView()) {
        // The view calls back later, once its own activation is done with, so the life token is
        // checked before this is used.
        view->activateIceBall([this, alive = lifeToken()](IceBallView& v) {
          if (!alive.expired()) activateIceBall(v);
        });
      }
    }
    IceBall::resetTimer();
    selectedIceBall_.reset();
  } else if (!selectedIceBall_ && IceBall::soon()) {
    selectIceBall();
    if (selectedIceBall_) {
      if (auto* view = selectedIceBall_->iceBallView()) view->showFreezeSoon();
    }
  }
}

void GameFieldView::selectIceBall() {
  const auto iceBalls = gameFieldData_->iceBalls();
  for (const auto& ice : iceBalls) {
    if (!ice->ballView || !ice->ballView->visibleOnField() || !ice->cellPosition) continue;
    // An ice ball with no colour ball beside it has nothing to freeze and is not a candidate.
    if (gameFieldData_->getAdjacentColorBalls(*ice->cellPosition).empty()) continue;
    if (!selectedIceBall_) {
      selectedIceBall_ = ice;
    } else if (platform::Random::play().next() < 0.5) {
      selectedIceBall_ = ice;
    }
  }
  // With no candidate the timer starts over, so the search is not repeated in each frame.
  if (!selectedIceBall_) IceBall::resetTimer();
}

void GameFieldView::activateIceBall(IceBallView& view) {
  const auto& ball = view.ball();
  if (!gameFieldData_ || !ball || !ball->cellPosition) return;
  // Read afresh, because the neighbours may have popped since the ball was selected.
  const auto neighbours = gameFieldData_->getAdjacentColorBalls(*ball->cellPosition);
  if (neighbours.empty()) return;
  auto index =
      static_cast<size_t>(std::floor(platform::Random::play().next() * static_cast<double>(neighbours.size())));
  // Four neighbours and a draw of 0.6 give 2.4, so index 2. The limit guards against a draw of 1,
  // which would point past the end.
  index = std::min(index, neighbours.size() - 1);
  // Copied out before the exchange, which removes the neighbour from the grid.
  const CellPoint cell = *neighbours[index]->cellPosition;
  changeBallOnField(std::make_shared<IceBallView>(std::make_shared<IceBall>()), cell);
}

// --- Item spawners ---

void GameFieldView::addItemSpawner(std::shared_ptr<BallItemSpawner> spawner) {
  if (spawner) itemSpawners_.push_back(std::move(spawner));
}

// The first spawner of that type answers. The pointer is only lent: itemSpawners_ keeps ownership,
// and reset() empties that list.
BallItemSpawner* GameFieldView::getItemSpawner(int itemType) const {
  for (const auto& spawner : itemSpawners_) {
    if (spawner->itemType() == itemType) return spawner.get();
  }
  return nullptr;
}

void GameFieldView::startItemSpawners() {
  for (const auto& spawner : itemSpawners_) spawner->start();
}

}  // namespace pelloria
