// The flies task view: the count of flies caught and the experiment's fly picture.
#include "screens/level/hud/tasks/TaskCollectFliesView.h"

#include "data/DataTypes.h"
#include "data/fly/FlyType.h"
#include "data/level/LevelProgress.h"
#include "data/tasks/TaskCollectable.h"
#include "platform/display/Clip.h"
#include "game/LevelScreenController.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

// Shows how many flies are caught out of the number the task asks for, next to the picture and
// title of the fly that belongs to the level's experiment. The task supplies the amount, while the
// count and the experiment come from the level controller. setTask finds the fly kind and fills in
// the picture; updateView rewrites the texts and is the call to repeat as the count changes.
TaskCollectFliesView::TaskCollectFliesView(std::shared_ptr<platform::Clip> clip) : TaskTypeView(std::move(clip)) {}

TaskCollectFliesView::~TaskCollectFliesView() = default;

void TaskCollectFliesView::constructView() {
  TaskTypeView::constructView();
  collectText_ =
      HudText::find(viewComponent->getChildByNameAs<platform::Container>("text_collect_clip"), "text_collect");
  titleText_ = HudText::find(viewComponent, "SaveText");
  hudImage_ = viewComponent->getChildByNameAs<platform::Container>("hudImage");
}

int TaskCollectFliesView::amount() const {
  // The cast gives null for no task as well as for a task that is not collectable; both count as
  // amount 0.
  const auto* collectable = dynamic_cast<const TaskCollectable*>(task);
  return collectable ? collectable->amount() : 0;
}

void TaskCollectFliesView::setTask(const Task* value) {
  // The base stores the task and calls updateView at once, while flyType_ is still the previous
  // one; the title is therefore set again below.
  TaskTypeView::setTask(value);
  const auto* level =
      LevelScreenController::instance ? LevelScreenController::instance->currentLevelProgress() : nullptr;
  if (!level || !DataTypes::instance) return;
  flyType_ = DataTypes::instance->getFlyTypeByExperimentId(level->experiment());
  if (!flyType_) return;
  showFlyImageInClip(hudImage_);
  if (auto title = flyType_->hudTitleString()) titleText_.setText(*title);
}

void TaskCollectFliesView::showFlyImageInClip(const std::shared_ptr<platform::Container>& imageContainer) const {
  if (!imageContainer || !flyType_) return;
  // Emptied before the name test, so a fly kind without a picture does not keep the former one's.
  imageContainer->removeChildren();
  if (!flyType_->hudInstanceName()) return;
  if (auto picture = tarnquill::ClassHelper::createDisplayObjectByName(*flyType_->hudInstanceName())) {
    imageContainer->addChild(picture);
  }
}

void TaskCollectFliesView::updateView() {
  if (!task) return;
  // The fly's title is the view's, in the language of the moment.
  if (auto title = flyType_ ? flyType_->hudTitleString() : std::nullopt) titleText_.setText(*title);
  const int caught = LevelScreenController::instance ? LevelScreenController::instance->fliesCollected() : 0;
  collectText_.setText(std::to_string(caught) + "/" + std::to_string(amount()));
}

bool TaskCollectFliesView::isComplete() const {
  const int caught = LevelScreenController::instance ? LevelScreenController::instance->fliesCollected() : 0;
  // Catching more than asked also completes the task: 12 − 13 = −1.
  return task && amount() - caught <= 0;
}

}  // namespace pelloria
