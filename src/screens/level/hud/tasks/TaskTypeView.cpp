// The clear-the-field task view and the end tests every task shares.
#include "screens/level/hud/tasks/TaskTypeView.h"

#include "game/gamefield/GameField.h"
#include "platform/display/Clip.h"
#include "game/LevelScreenController.h"

namespace pelloria {

// Serves the clear-the-field task and gives the other task views their shared base. The end tests
// read the live field through the level controller at each call, so no result is stored here;
// subclasses replace isComplete and keep isIncomplete.
TaskTypeView::TaskTypeView(std::shared_ptr<platform::Clip> clip)
    : AbstractViewManager(clip ? std::move(clip) : std::make_shared<platform::Clip>()) {}

TaskTypeView::~TaskTypeView() = default;

void TaskTypeView::setTask(const Task* value) {
  task = value;
  updateView();
}

void TaskTypeView::updateView() {}

bool TaskTypeView::fieldIsEmpty() {
  const auto* level = LevelScreenController::instance;
  const GameField* field = level ? level->gameField() : nullptr;
  // No level built: nothing is won or lost yet.
  return field && field->rows() == 0;
}

bool TaskTypeView::isComplete() const { return fieldIsEmpty(); }

bool TaskTypeView::isIncomplete() const {
  // For the clear task both tests are then true, so only isComplete tells a win from a loss.
  if (fieldIsEmpty()) return true;
  const auto* level = LevelScreenController::instance;
  const GameField* field = level ? level->gameField() : nullptr;
  if (!field) return false;
  // A field can still have rows but no colours; the level then goes on only if one of the two
  // hamsters is available.
  return field->colorsOnField().empty() && !hasBombs();
}

bool TaskTypeView::hasBombs() const {
  const auto* level = LevelScreenController::instance;
  if (!level) return false;
  return level->isHamsterBoughtOrBonus(HAMSTER_RUNNER) || level->isHamsterBoughtOrBonus(HAMSTER_PSYCHO);
}

}  // namespace pelloria
