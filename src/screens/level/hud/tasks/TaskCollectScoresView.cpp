// The score task view: the score to reach.
#include "screens/level/hud/tasks/TaskCollectScoresView.h"

#include "data/tasks/TaskCollectable.h"
#include "platform/display/Clip.h"
#include "game/LevelScreenController.h"

namespace pelloria {

// Shows the score a task asks for and tests it against the level's current score. The amount comes
// from the task kept by the base class, whose setTask triggers updateView to write it.
TaskCollectScoresView::TaskCollectScoresView(std::shared_ptr<platform::Clip> clip) : TaskTypeView(std::move(clip)) {}

TaskCollectScoresView::~TaskCollectScoresView() = default;

void TaskCollectScoresView::constructView() {
  TaskTypeView::constructView();
  targetText_ = HudText::find(viewComponent, "text_targetScore");
}

int TaskCollectScoresView::amount() const {
  const auto* collectable = dynamic_cast<const TaskCollectable*>(task);
  return collectable ? collectable->amount() : 0;
}

void TaskCollectScoresView::updateView() {
  if (task) targetText_.setText(std::to_string(amount()));
}

bool TaskCollectScoresView::isComplete() const {
  // Without a level controller the score counts as 0, so a positive amount stays unreached.
  const int scores = LevelScreenController::instance ? LevelScreenController::instance->scores() : 0;
  return task && scores >= amount();
}

}  // namespace pelloria
