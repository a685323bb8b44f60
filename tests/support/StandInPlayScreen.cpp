// The light play screen for headless level runs.
#include "StandInPlayScreen.h"

#include <algorithm>
#include <cmath>

#include "data/hamster/Hamster.h"
#include "data/hamster/HamsterDizeviruvizo.h"
#include "data/hamster/HamsterPsycho.h"
#include "data/hamster/HamsterRunner.h"
#include "data/hamster/types/HamsterTypeDizeviruvizo.h"
#include "data/hamster/types/HamsterTypeRunner.h"
#include "data/restrictions/RestrictionType.h"
#include "data/restrictions/TimeRestriction.h"
#include "data/tasks/TaskCollectable.h"
#include "data/tasks/TaskType.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "game/balls/BallColors.h"
#include "game/balls/BallView.h"
#include "game/balls/color/ColorBall.h"
#include "game/balls/other/DesaturatorBall.h"
#include "game/balls/shoot/Bomb.h"
#include "game/balls/shoot/RainbowBall.h"
#include "game/balls/special/StoneBall.h"
#include "game/gamefield/GameField.h"
#include "game/gamefield/GameFieldView.h"
#include "platform/anim/Tweener.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "platform/time/Random.h"
#include "tarnquill/utils/EnumCodes.h"

namespace pelloria::test {
namespace {

// Serves LevelManager as a play screen without the real art: a two-cell cannon deals balls,
// hamster corners charge gadgets, and animations shrink to delayed calls, counters and flags. The
// pieces reach the level through controller(), which may give null. Delayed steps are handed
// alive_, and those that a reset or a newer step can overtake also carry a serial that is compared
// when they run. Corners and the limit view list their calls, so a run can be checked afterwards.
void takeOff(const std::shared_ptr<platform::DisplayObject>& object) {
  if (object && object->parent()) object->parent()->removeChild(object.get());
}

LevelManager* controller() { return LevelManager::instance; }

}  // namespace

// ---- Cannon --------------------------------------------------------------------------------

StandInCannon::StandInCannon(StandInPlayScreen& screen, std::function<void()> readyCallback)
    : screen_(screen), readyCallback_(std::move(readyCallback)) {
  for (int i = 0; i < 2; ++i) {
    auto place = std::make_shared<platform::Container>();
    // The second cell sits 90 to the right of the gun and 40 below it.
    place->setX(StandInPlayScreen::GUN.x + 90.0 * i);
    place->setY(StandInPlayScreen::GUN.y + 40.0 * i);
    screen_.clip->addChild(place);
    places_.push_back(place);
  }
}

// A request for 0 cells gives 1 and for 5 gives 2. Shrinking leaves a ball already in the second
// cell there.
void StandInCannon::setSize(int cells) { size_ = std::clamp(cells, 1, 2); }

// Gives -1 when the level is not limited by balls; shiftBallsQueue() takes this as no limit.
int StandInCannon::ballsLeft() const {
  LevelManager* level = controller();
  const Restriction* limit = level ? level->currentRestriction() : nullptr;
  if (limit && limit->type() == RestrictionType::TYPE_BALLS) return limit->amountLeft();
  return -1;
}

void StandInCannon::reset() {
  for (int i = 0; i < 2; ++i) {
    if (cells_[i]) cells_[i]->removeFromParent();
    cells_[i].reset();
  }
  // A roll still under way from before the reset must not make the emptied cannon ready.
  ++serial_;
  ready_ = false;
  shifting_ = false;
  thaw();
  locked_ = false;
  // The history of colours starts afresh, but firstBalls_ keeps what has not been dealt yet.
  dealtColors_.clear();
}

// Takes scripted first balls in their order, then perhaps a rainbow ball, and only then picks a
// colour. Just the picked colours enter dealtColors_.
std::shared_ptr<Ball> StandInCannon::deal(bool checkFieldColors) {
  platform::RandomStream& random = platform::Random::play();
  if (!firstBalls_.empty()) {
    auto ball = firstBalls_.front();
    firstBalls_.erase(firstBalls_.begin());
    return ball;
  }
  // The chance is a percentage: 25 gives a rainbow ball for draws below 0.25. At 0 nothing is
  // drawn, so the play stream does not move on.
  if (rainbowChance_ > 0 && random.next() * 100 < rainbowChance_) return std::make_shared<RainbowBall>();
  LevelManager* level = controller();
  const GameField* field = level && level->gameField ? level->gameField.get() : nullptr;
  int color = 0;
  if (checkFieldColors && field && !field->colorsOnField().empty()) {
    const std::vector<int> colors = field->collectColorsOnField();
    // With field colours 1 to 4 the window is 7: after the deals 1 2 3 1 2 3 1 the next ball is 4,
    // without a draw. Until 7 colours have been dealt no colour is forced.
    const size_t window = colors.size() + 3;
    // A field colour not dealt within the last (colours + 3) deals comes first.
    for (int candidate : colors) {
      const size_t from = dealtColors_.size() > window ? dealtColors_.size() - window : 0;
      if (std::find(dealtColors_.begin() + static_cast<std::ptrdiff_t>(from), dealtColors_.end(), candidate) ==
              dealtColors_.end() &&
          dealtColors_.size() >= window) {
        color = candidate;
        break;
      }
    }
    // Zero means that no colour was overdue, so one of the field's colours is drawn.
    if (color == 0) color = colors[static_cast<size_t>(random.nextInt(static_cast<int>(colors.size())))];
  } else {
    color = BallColors::getRandomColor(random);
  }
  dealtColors_.push_back(color);
  return std::make_shared<ColorBall>(color);
}

void StandInCannon::place(int cell, const BallViewPtr& view) {
  // The view may be the one already in the cell, as after a shift or swap; it is then only seated
  // anew. A null view empties the cell.
  if (cells_[cell] && cells_[cell] != view) cells_[cell]->removeFromParent();
  cells_[cell] = view;
  if (!view || !view->viewComponent) return;
  // Taken from its former parent first, then put at the origin of the cell's container, which
  // alone carries the position.
  view->removeFromParent();
  view->setX(0);
  view->setY(0);
  places_[static_cast<size_t>(cell)]->addChild(view->viewComponent);
  // A ball that arrives while desaturation is on missed the call to activateDesaturation(), so it
  // is switched here.
  if (LevelManager* level = controller(); level && level->desaturationEnabled) view->activateDesaturation();
}

void StandInCannon::shiftBallsQueue(bool checkFieldColors) {
  (checkFieldColors ? shiftsWithCheck : shiftsWithoutCheck)++;
  LevelManager* level = controller();
  const GameField* field = level && level->gameField ? level->gameField.get() : nullptr;
  // The ball behind moves up only when the first cell is empty; otherwise the queue keeps its
  // order.
  if (!cells_[0] && cells_[1]) {
    cells_[0] = cells_[1];
    cells_[1].reset();
    place(0, cells_[0]);
  }
  // Queued colours gone from the field are dealt again.
  if (checkFieldColors && field && !field->colorsOnField().empty()) {
    for (int i = 0; i < size_; ++i) {
      auto colorBall = cells_[i] ? std::dynamic_pointer_cast<ColorBall>(cells_[i]->ball()) : nullptr;
      // Bombs, rainbow balls and other balls without a colour stay in the queue whatever the field
      // holds.
      if (!colorBall) continue;
      const auto& colors = field->colorsOnField();
      const bool present = std::any_of(colors.begin(), colors.end(),
                                       [&](const GameField::ColorEntry& e) { return e.type == colorBall->color; });
      if (!present) place(i, GameFieldView::createViewFor(deal(true)));
    }
  }
  for (int i = 0; i < size_; ++i) {
    if (cells_[i]) continue;
    const int left = ballsLeft();
    const int queued = (cells_[0] ? 1 : 0) + (cells_[1] ? 1 : 0);
    // Keeps the queue from showing more balls than may still be shot: with 1 left and the first
    // cell filled, the second stays empty.
    if (left >= 0 && queued >= left) break;
    auto ball = deal(checkFieldColors);
    if (ball) place(i, GameFieldView::createViewFor(ball));
  }
  ready_ = false;
  shifting_ = true;
  // Each shift, swap or reset raises the serial, so only the newest roll can end in becomeReady().
  const uint64_t serial = ++serial_;
  platform::Tweener::delayedCallFrames(
      ROLL_FRAMES, platform::ListenerId{this, "StandInCannon::ready"}, [this, serial] { becomeReady(serial); }, alive_);
}

void StandInCannon::becomeReady(uint64_t serial) {
  if (serial != serial_) return;
  shifting_ = false;
  // Set before the callback and the event, so that both find the cannon ready. The callback runs
  // first.
  ready_ = true;
  if (readyCallback_) readyCallback_();
  events_.dispatchEvent(EVENT_READY);
}

// Hands the ball over without taking it off the display. The cell stays empty until a shift or a
// change fills it.
BallViewPtr StandInCannon::removeFirstBall() {
  BallViewPtr first = cells_[0];
  cells_[0].reset();
  ready_ = false;
  return first;
}

BallViewPtr StandInCannon::getBallInQueue(int index) const {
  if (index < 0 || index >= 2) return nullptr;
  return cells_[index];
}

// Read from the cell's container, so it works for an empty cell too. An index out of range goes to
// the nearest cell.
platform::Point StandInCannon::getGlobalPosition(int cell) const {
  const auto& place = places_[static_cast<size_t>(std::clamp(cell, 0, 1))];
  return place->localToGlobal({0, 0});
}

void StandInCannon::generateNewBallInCell(int cell) {
  // Keeps to the cells in use, while changeBallInCell() also accepts the second cell of a one-cell
  // cannon.
  if (cell < 0 || cell >= size_) return;
  auto ball = deal(true);
  place(cell, ball ? GameFieldView::createViewFor(ball) : nullptr);
}

void StandInCannon::changeBallInCell(int cell, const BallViewPtr& view) {
  if (cell < 0 || cell >= 2) return;
  place(cell, view);
}

bool StandInCannon::hasBomb() const {
  return std::any_of(std::begin(cells_), std::end(cells_),
                     [](const BallViewPtr& v) { return v && dynamic_cast<const Bomb*>(v->ball().get()); });
}

void StandInCannon::activateDesaturation() {
  for (const auto& view : cells_) {
    if (view) view->activateDesaturation();
  }
}

void StandInCannon::deactivateDesaturation() {
  for (const auto& view : cells_) {
    if (view) view->deactivateDesaturation();
  }
}

void StandInCannon::updateBallsView() {
  for (const auto& view : cells_) {
    if (view) view->updateView();
  }
}

// Needs a ready cannon and two balls; otherwise nothing changes. A swap costs a full roll before
// the next shot, as a shift does.
bool StandInCannon::swap() {
  if (size_ < 2 || !ready_ || !cells_[0] || !cells_[1]) return false;
  // The cells change first; the two calls to place() then move the views to match.
  std::swap(cells_[0], cells_[1]);
  place(0, cells_[0]);
  place(1, cells_[1]);
  ready_ = false;
  shifting_ = true;
  const uint64_t serial = ++serial_;
  platform::Tweener::delayedCallFrames(
      ROLL_FRAMES, platform::ListenerId{this, "StandInCannon::ready"}, [this, serial] { becomeReady(serial); }, alive_);
  return true;
}

void StandInCannon::freeze() {
  frozen_ = true;
  locked_ = true;
  // A second freeze starts the full time again, because the earlier thaw no longer matches the
  // serial.
  const uint64_t serial = ++freezeSerial_;
  platform::Tweener::delayedCall(
      FREEZE_SECONDS, platform::ListenerId{this, "StandInCannon::thaw"},
      [this, serial] {
        if (serial == freezeSerial_) thaw();
      },
      alive_);
}

void StandInCannon::thaw() {
  // Ends the claim of a pending timer, so a thaw by reset() is not followed by a late second one.
  ++freezeSerial_;
  const bool wasFrozen = frozen_;
  frozen_ = false;
  locked_ = false;
  (void)wasFrozen;
  // The level is told even when the cannon was not frozen, for instance on a plain reset.
  if (LevelManager* level = controller()) level->onUnfrozen();
}

// ---- Hamster corners -------------------------------------------------------------------------

void StandInHamsterView::updateHamsterProgress() {
  User* player = ProfileManager::currentUser;
  // A plain pointer into the current user, so this must run again after the user changes.
  hamster_ = player ? player->getHamsterByType(index_) : nullptr;
  calls.push_back("updateHamsterProgress");
  // Passing false also ends a loan made earlier.
  updateUpgrades(false);
}

void StandInHamsterView::updateUpgrades(bool lent) {
  calls.push_back(lent ? "updateUpgrades lent" : "updateUpgrades");
  if (!hamster_) {
    shown = false;
    return;
  }
  // Set before the last line asks isBoughtOrBonus(), so a lent hamster is shown without having
  // been bought.
  hamster_->bonusUnlock = lent;
  hamster_->updateUpgrades(lent);
  shown = hamster_->isBoughtOrBonus();
}

void StandInHamsterView::reset() {
  calls.push_back("reset");
  charging_ = false;
  charge_ = 0;
  bombs_ = 0;
  buttonCharged_ = false;
  helmet_ = Helmet::Charging;
  helmetTimer_ = false;
  helmetMs_ = 0;
  // The first charge after a reset takes 10000 ms; later ones take the hamster's own
  // helmetChargeDuration().
  helmetPeriod_ = 10000;
}

void StandInHamsterView::startCharging() {
  calls.push_back("startCharging");
  // A charged button stays charged until it is used.
  if (index_ == 2 && buttonCharged_) return;
  charging_ = true;
  // Corner 2 starts from zero, while corner 1 goes on from the charge it has.
  if (index_ == 2) charge_ = 0;
}

void StandInHamsterView::stopCharging() {
  calls.push_back("stopCharging");
  charging_ = false;
  // Only the part charge is lost; finished bombs and a charged button remain.
  charge_ = 0;
}

void StandInHamsterView::startChargeTimer() {
  calls.push_back("startChargeTimer");
  helmetTimer_ = true;
  helmetMs_ = 0;
}

void StandInHamsterView::setBoosterBombs(int bombs) {
  calls.push_back("boosterBombs " + std::to_string(bombs));
  // The larger number counts, not the sum: with 2 bombs in hand, 3 gives 3 and 1 leaves 2.
  bombs_ = std::max(bombs_, bombs);
}

void StandInHamsterView::onButtonCharged() {
  calls.push_back("buttonCharged");
  buttonCharged_ = true;
  // Stops the count, or update() would report the button charged again on each later call.
  charging_ = false;
}

void StandInHamsterView::update(int elapsed) {
  // Counted before the test below, so hidden corners add up their time as well.
  updatedMillis += elapsed;
  if (!shown || !hamster_) return;
  if (index_ == 1 && charging_) {
    const auto* runner = dynamic_cast<const HamsterRunner*>(hamster_);
    const auto* type = runner ? runner->hamsterTypeRunner() : nullptr;
    charge_ += (type ? type->chargingSpeed() : 0) * elapsed;
    // At a speed of 0.5 and steps of 50 ms, four updates make a bomb. Whatever goes past 100 is
    // dropped, and one update makes at most one bomb.
    if (charge_ >= 100) {
      charge_ = 0;
      ++bombs_;
    }
  } else if (index_ == 2 && charging_) {
    const auto* psycho = dynamic_cast<const HamsterPsycho*>(hamster_);
    charge_ += elapsed;
    if (psycho && charge_ >= psycho->buttonChargeDuration()) onButtonCharged();
  } else if (index_ == 3) {
    stepHelmet(elapsed);
  }
}

// Moves the helmet from Charging to Charged, where it waits for useGadget(), and then through
// Rewind, Stopped and Slow back to Charging. helmetMs_ times all the stages, so each change of
// stage sets it to zero.
void StandInHamsterView::stepHelmet(int elapsed) {
  const auto* wise = dynamic_cast<const HamsterDizeviruvizo*>(hamster_);
  if (!wise) return;
  if (helmet_ == Helmet::Charging) {
    // Time does not count until startChargeTimer() has been called.
    if (!helmetTimer_) return;
    helmetMs_ += elapsed;
    if (helmetMs_ >= helmetPeriod_) {
      helmetTimer_ = false;
      helmet_ = Helmet::Charged;
    }
    return;
  }
  if (helmet_ == Helmet::Charged) return;
  helmetMs_ += elapsed;
  const int cellHeight = GameFieldView::instance ? GameFieldView::instance->cellHeight : 52;
  // The rewind lasts as long as the field needs for the distance: 3 rows of 52 at a speed of 0.5
  // take 312 ms.
  if (helmet_ == Helmet::Rewind && helmetMs_ >= wise->rewindRows() * cellHeight / wise->rewindSpeed()) {
    helmet_ = Helmet::Stopped;
    helmetMs_ = 0;
    setFieldSpeed(0);
  }
  // These tests follow one another without else, so a stage with a duration of 0 is passed within
  // the same update.
  if (helmet_ == Helmet::Stopped && helmetMs_ >= wise->stopsDuration()) {
    helmet_ = Helmet::Slow;
    helmetMs_ = 0;
    const auto* type = wise->hamsterTypeDizeviruvizo();
    setFieldSpeed(type ? type->slowDownSpeed() : 0);
  }
  if (helmet_ == Helmet::Slow && helmetMs_ >= wise->slowDuration()) {
    // The sequence ends: the field lowers at its own speed and the helmet charges again.
    setFieldSpeed(fieldSpeed_);
    helmet_ = Helmet::Charging;
    helmetPeriod_ = wise->helmetChargeDuration();
    startChargeTimer();
  }
}

void StandInHamsterView::setFieldSpeed(double speed) {
  if (GameFieldView::instance) GameFieldView::instance->setMoveDownSpeed(speed);
}

bool StandInHamsterView::charged() const {
  // Asked before the hamster is looked at, so booster bombs can be used even when the corner is
  // not shown.
  if (index_ == 1) return bombs_ > 0;
  if (!shown || !hamster_) return false;
  if (index_ == 2) return buttonCharged_;
  if (index_ == 3) return helmet_ == Helmet::Charged;
  return false;
}

// Gives true only when the gadget was really used; a refusal leaves the charge or bomb in place.
bool StandInHamsterView::useGadget(LevelManager& level) {
  if (!charged() || level.state != LevelManager::STATE_WAITING_FOR_USER_ACTION || !level.cannon().isReady())
    return false;
  if (index_ == 1) {
    LevelManager::Queue& queue = level.cannon().ballsQueue();
    // One bomb in the queue at a time, in whichever cell it sits.
    if (queue.hasBomb()) return false;
    queue.changeBallInCell(0, GameFieldView::createViewFor(std::make_shared<Bomb>()));
    --bombs_;
    calls.push_back("bomb into the cannon");
    return true;
  }
  if (index_ == 2) {
    const auto* psycho = dynamic_cast<const HamsterPsycho*>(hamster_);
    const int rows = psycho ? psycho->shootRows() : 1;
    // A field with fewer rows than the strike covers is refused before the charge is spent.
    if (!level.gameField || level.gameField->rows() < rows) return false;
    buttonCharged_ = false;
    calls.push_back("strike");
    level.onTeslaActivated();
    // Passes the first of the last rows: 10 rows and a strike of 3 give index 7.
    level.onTeslaShoot(level.gameField->rows() - rows);
    return true;
  }
  const auto* wise = dynamic_cast<const HamsterDizeviruvizo*>(hamster_);
  if (!wise || !GameFieldView::instance) return false;
  calls.push_back("helmet");
  // Read before the speed is changed below, because stepHelmet() gives it back to the field at the
  // end.
  fieldSpeed_ = GameFieldView::instance->movementDownSpeed();
  helmetMs_ = 0;
  // Stages the hamster lacks are skipped. The test for a positive speed also keeps stepHelmet()
  // from dividing by zero.
  if (wise->rewindRows() > 0 && wise->rewindSpeed() > 0) {
    helmet_ = Helmet::Rewind;
    // A negative lowering speed moves the field back up.
    setFieldSpeed(-wise->rewindSpeed());
  } else if (wise->stopsDuration() > 0) {
    helmet_ = Helmet::Stopped;
    setFieldSpeed(0);
  } else {
    helmet_ = Helmet::Slow;
    const auto* type = wise->hamsterTypeDizeviruvizo();
    setFieldSpeed(type ? type->slowDownSpeed() : 0);
  }
  return true;
}

void StandInHamsterView::onFrozen() {
  calls.push_back("onFrozen");
  // Only corner 0 is given the cannon; elsewhere the call is just listed.
  if (cannon_) cannon_->freeze();
}

// ---- Task and limit ---------------------------------------------------------------------------

bool StandInTaskView::isComplete() const {
  LevelManager* level = controller();
  if (!level || !level->currentTask()) return false;
  const Task& task = *level->currentTask();
  // Null for a task that carries no amount. The two counted kinds are then not complete, while
  // clearing does not need it.
  const auto* amount = dynamic_cast<const TaskCollectable*>(&task);
  switch (task.type()) {
    case TaskType::TYPE_COLLECT_FLIES:
      return amount && level->fliesCollected() >= amount->amount();
    case TaskType::TYPE_COLLECT_SCORES:
      return amount && level->scoresManager.scores() >= amount->amount();
    case TaskType::TYPE_CLEAR:
      return level->gameField && level->gameField->rows() == 0;
  }
  return false;  // a code no kind names
}

bool StandInTaskView::isIncomplete() const {
  LevelManager* level = controller();
  if (!level || !level->gameField) return false;
  // An empty field gives true here and also completes a clear task, so the two answers do not
  // exclude each other.
  if (level->gameField->rows() == 0) return true;
  if (!level->gameField->colorsOnField().empty()) return false;
  User* player = ProfileManager::currentUser;
  // Corners 1 and 2 bring the bomb and the strike, which do not depend on a colour left on the
  // field. Owning or borrowing either keeps the task open.
  for (int index : {1, 2}) {
    Hamster* hamster = player ? player->getHamsterByType(index) : nullptr;
    if (hamster && hamster->isBoughtOrBonus()) return false;
  }
  return true;
}

void StandInLimitView::waitForDangerAnimationFinish(std::function<void()> callback) {
  calls.push_back("waitForDanger");
  // Without frames to wait, the callback runs before this method returns.
  if (dangerFrames <= 0) {
    if (callback) callback();
    return;
  }
  platform::Tweener::delayedCallFrames(
      dangerFrames, platform::ListenerId{this, "StandInLimitView::danger"},
      [callback] {
        if (callback) callback();
      },
      alive_);
}

void StandInLimitView::playWinAnimation(std::function<void()> callback) {
  calls.push_back("win_anim");
  countDown(std::move(callback));
}

void StandInLimitView::countDown(std::function<void()> callback) {
  LevelManager* level = controller();
  Restriction* limit = level ? level->currentRestriction() : nullptr;
  // No limit, or one used up, ends the count and runs the callback, at once if that is so from the
  // start.
  if (!limit || limit->currentAmount() >= limit->limit()) {
    calls.push_back("win_close");
    if (callback) callback();
    return;
  }
  // One second per frame, a begun second counting whole.
  platform::Tweener::delayedCallFrames(
      1, platform::ListenerId{this, "StandInLimitView::countDown"},
      [this, callback] {
        LevelManager* lm = controller();
        Restriction* r = lm ? lm->currentRestriction() : nullptr;
        if (!r) return;
        // From 57300 with a limit of 60000 the amounts are 58000, 59000 and 60000: three frames
        // and 30 points. The cap below keeps the last step from passing a limit that is no whole
        // second.
        const int next = (r->currentAmount() / 1000 + 1) * 1000;
        r->setCurrentAmount(std::min(next, r->limit()));
        lm->scoresManager.addScores(10);
        countDown(callback);
      },
      alive_);
}

// ---- Play screen ----------------------------------------------------------------------------

void StandInPlayScreen::Bar::setScores(int scores) {
  shown = scores;
  if (LevelManager* level = controller()) level->onScoresChanged();
}

StandInPlayScreen::StandInPlayScreen() {
  background->graphics().beginFill(0x10203a);
  background->graphics().drawRect(0, 0, 800, 1280);
  background->graphics().endFill();
  // Inside a container of its own, so a press targets a child of the clip and passes the
  // clip in the capture phase (over the real art a press can also land on the clip itself).
  auto backdrop = std::make_shared<platform::Container>();
  backdrop->addChild(background);
  clip->addChild(backdrop);
  fieldContainer->setX(FIELD.x);
  fieldContainer->setY(FIELD.y);
  clip->addChild(fieldContainer);
  pauseButton_->setName("pauseButton");
}

StandInPlayScreen::~StandInPlayScreen() = default;

void StandInPlayScreen::setGameFieldView(const std::shared_ptr<GameFieldView>& view) {
  fieldView_ = view;
  fieldContainer->removeChildren();
  // Effects share the field's container and so its coordinates; the clearing above also removes
  // those left by the view before.
  view->setEffectsContainer(fieldContainer);
  view->setScreen(this);
  fieldContainer->addChild(view);
}

void StandInPlayScreen::createHamsterViews(LevelManager& controller) {
  // The callback holds a reference, so the controller must outlive the cannon. Corner 0 keeps a
  // plain pointer to the cannon, which is why the corners are rebuilt along with it.
  cannon_ = std::make_unique<StandInCannon>(*this, [&controller] { controller.onShooterReady(); });
  hamsters_.clear();
  for (int i = 0; i < 4; ++i)
    hamsters_.push_back(std::make_unique<StandInHamsterView>(i, i == 0 ? cannon_.get() : nullptr));
}

void StandInPlayScreen::reset() {
  ++resets;
  // Falls of the attempt before end here, without points.
  ++fallSerial_;
  for (const auto& weak : falls_) {
    // Falls are held weakly, so a ball that landed and was let go is simply passed over.
    if (auto object = weak.lock()) {
      platform::Tweener::killTweensOf(*object);
      takeOff(object);
    }
  }
  falls_.clear();
  falling_ = 0;
  // The raised serial also silences ball-out calls still waiting, which would have lowered this
  // count.
  ballOuted_ = 0;
  plankHidden = false;
  teslaButton = false;
  dropPoints = 0;
}

void StandInPlayScreen::decreaseFallingBallAmount() {
  falling_ = std::max(0, falling_ - 1);
  // Sent whenever the count is at zero after the call, even if nothing was falling.
  if (falling_ == 0) events_.dispatchEvent(EVENT_FALLING_BALLS_FINISHED);
}

void StandInPlayScreen::fallBall(const BallViewPtr& view, const std::shared_ptr<platform::Container>& container,
                                 int fallingTime) {
  if (!view || !view->viewComponent || !container) return;
  const auto& object = view->viewComponent;
  // Read while the ball is still on the display, then turned into the new container's coordinates,
  // so the ball does not jump when it changes parent.
  const platform::Point global = view->getGlobalPoint();
  takeOff(object);
  const platform::Point start = container->globalToLocal(global);
  object->setX(start.x);
  object->setY(start.y);
  container->addChild(object);
  ++falling_;
  // To a point near the laser line, never above the start.
  const double landY = std::max(start.y, container->globalToLocal(clip->localToGlobal({0, LAZER_Y})).y -
                                             platform::Random::looks().next() * BallView::diameter);
  // Up to one radius to either side. Falls draw from looks(), while deal() draws from play().
  const double landX = start.x + (platform::Random::looks().next() * 2 - 1) * BallView::radius;
  // fallingTime is in milliseconds for the full field height: 800 over half the height gives 0.4
  // seconds.
  const double seconds = fallingTime * ((landY - start.y) / FIELD.height) / 1000.0;
  const uint64_t serial = fallSerial_;
  falls_.push_back(object);
  platform::Tweener::to(*object, seconds, {{"x", landX}, {"y", landY}}, platform::Ease::sineIn,
                        platform::Callback(
                            [this, view, serial] {
                              if (serial != fallSerial_) return;
                              const int points = view->ball() ? getDropScores(*view->ball()) : 30;
                              if (fieldView_) fieldView_->showDestroyBall(view, false, nullptr, points);
                              takeOff(view->viewComponent);
                              dropPoints += points;
                              if (LevelManager* level = controller()) level->scoresManager.addScores(points);
                              // Comes after the points are added, so listeners to the end of the
                              // falls find the score complete.
                              decreaseFallingBallAmount();
                            },
                            alive_));
}

// Only notes the popup; the level starts when answerGoalPopup() is called.
void StandInPlayScreen::showStartScreen(LevelProgress&) {
  goalPopup = true;
  ++goalPopups;
}

void StandInPlayScreen::answerGoalPopup() {
  if (!goalPopup) return;
  // Cleared before the level starts, so a popup opened during the start is not wiped out.
  goalPopup = false;
  if (LevelManager* level = controller()) level->startNewGame();
}

void StandInPlayScreen::showStartingAnimation(std::function<void()> callback) {
  platform::Tweener::delayedCallFrames(
      COUNTDOWN_FRAMES, platform::ListenerId{this, "StandInPlayScreen::countdown"},
      [callback] {
        if (callback) callback();
      },
      alive_);
}

void StandInPlayScreen::update(int) { ++frameUpdates; }

// Adds the view's place in its container and the container's own, which gives the bottom in the
// clip's coordinates, where LAZER_Y and FIELD also lie. Without a view it is the container's top.
static double lastRowBottom(const GameFieldView* view, const platform::Container& container) {
  if (!view) return container.y();
  return view->y() + view->getLastRowY() + container.y();
}

int StandInPlayScreen::getVisibleRows() const {
  const double bottom = lastRowBottom(fieldView_.get(), *fieldContainer);
  const int cell = fieldView_ ? fieldView_->cellHeight : 52;
  // Part rows are cut off: with cells of 52, a bottom 290 below the field's top gives 5.
  return static_cast<int>((bottom - FIELD.y) / cell);
}

bool StandInPlayScreen::isLazerCollision() const { return lastRowBottom(fieldView_.get(), *fieldContainer) >= LAZER_Y; }

LevelManager::LimitView* StandInPlayScreen::restrictionView() {
  LevelManager* level = controller();
  const Restriction* limit = level ? level->currentRestriction() : nullptr;
  // No view without a limit or with the laser limit, so the caller has to test for null.
  if (!limit || limit->type() == RestrictionType::TYPE_LASER) return nullptr;
  return &limit_;
}

int StandInPlayScreen::getDropScores(const Ball& ball) const {
  if (dynamic_cast<const StoneBall*>(&ball)) return 50;
  if (dynamic_cast<const DesaturatorBall*>(&ball)) return 20;
  return 30;
}

void StandInPlayScreen::showBallOutAnimation(const BallViewPtr& view,
                                             std::function<void(const BallViewPtr&)> callback) {
  ++ballOuted_;
  const uint64_t serial = fallSerial_;
  platform::Tweener::delayedCallFrames(
      BALL_OUT_FRAMES - 1, platform::ListenerId{this, "StandInPlayScreen::ballOut"},
      [this, view, callback, serial] {
        // A reset in the meantime drops the callback as well as the count.
        if (serial != fallSerial_) return;
        ballOuted_ = std::max(0, ballOuted_ - 1);
        if (callback) callback(view);
      },
      alive_);
}

void StandInPlayScreen::showWinBallDestroy(const BallViewPtr& view) {
  if (view) view->removeFromParent();
  // A flat 30 points whatever the ball is; getDropScores() applies to falls only.
  if (LevelManager* level = controller()) level->scoresManager.addScores(30);
}

void StandInPlayScreen::showLostAnimation(std::function<void()> callback) {
  ++lostAnimations;
  platform::Tweener::delayedCallFrames(
      LOST_FRAMES, platform::ListenerId{this, "StandInPlayScreen::lost"},
      [callback] {
        if (callback) callback();
      },
      alive_);
}

void StandInPlayScreen::showAboutToLooseScreen(const std::shared_ptr<Restriction>& reason, int offer) {
  // An offer without a reason is listed with the code -1.
  offers.push_back(Offer{reason ? tarnquill::toCode(reason->type()) : -1, offer});
  popupShown = true;
}

void StandInPlayScreen::removeShootBall(const BallViewPtr& view) {
  // Removes the ball only while it is a direct child of the clip; one that has moved into the
  // field or a cannon cell stays.
  if (view && view->viewComponent && view->viewComponent->parent() == clip.get()) view->removeFromParent();
}

platform::Point StandInPlayScreen::pointer() const {
  // Off the stage the last known pointer is used instead.
  const platform::Point stagePoint = clip->stage() ? clip->stage()->pointer() : platform::Stage::lastPointer();
  return clip->globalToLocal(stagePoint);
}

bool StandInPlayScreen::isMouseInsideAimArea() const { return SHOOT_MASK.contains(pointer()); }

platform::Point StandInPlayScreen::getAimPoint() const {
  platform::Point p = pointer();
  // Lower points are raised to 100 above the field's bottom; x is left as it is.
  p.y = std::min(p.y, FIELD.bottom() - 100);
  return p;
}

platform::Point StandInPlayScreen::getUnitVectorFromGun(platform::Point point) const {
  const double dx = point.x - GUN.x;
  const double dy = point.y - GUN.y;
  const double length = std::hypot(dx, dy);
  // A point on the gun itself has no direction, so straight up is given and the division by zero
  // avoided. A point 30 to the right and 40 above gives (0.6, -0.8).
  if (length == 0) return {0, -1};
  return {dx / length, dy / length};
}

}  // namespace pelloria::test
