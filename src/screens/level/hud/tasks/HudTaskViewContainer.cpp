// The task panel: one view per kind of task, the level's one shown, and the win effect.
#include "screens/level/hud/tasks/HudTaskViewContainer.h"

#include "system/AudioManager.h"
#include "data/tasks/Task.h"
#include "data/tasks/TaskType.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/sound/Sound.h"
#include "screens/level/hud/tasks/TaskCollectFliesView.h"
#include "screens/level/hud/tasks/TaskCollectScoresView.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

// Holds one view per kind of task, shows the one that fits the level's task and passes the end
// tests and refreshes on to it. The constructor walks this table to build the views and records
// each one's position in typeIndexes; setTask uses that map to pick the view and keeps it in
// current_, which the forwarding methods read. The win effect is separate from the views and plays
// on its own clip.
const std::vector<std::pair<TaskType::Kind, std::string>>& HudTaskViewContainer::typesToClips() {
  static const std::vector<std::pair<TaskType::Kind, std::string>> kTable = {
      {TaskType::TYPE_COLLECT_FLIES, "task_collect"},
      {TaskType::TYPE_COLLECT_SCORES, "task_score"},
      {TaskType::TYPE_CLEAR, "task_clear"},
  };
  return kTable;
}

HudTaskViewContainer::HudTaskViewContainer(std::shared_ptr<platform::Clip> container)
    : ViewManagersSwitcher(container) {
  if (container) taskCompletedEffect = container->getChildByNameAs<platform::Clip>("taskCompletedEffect");
  if (taskCompletedEffect) {
    taskCompletedEffect->gotoAndStop(1);
    taskCompletedEffect->setMouseEnabled(false);
    taskCompletedEffect->setMouseChildren(false);
  }
  victorySound_ = platform::Sound::create("sfx_victory");
  for (const auto& [type, name] : typesToClips()) {
    auto clip = container ? container->getChildByNameAs<platform::Clip>(name) : nullptr;
    // Missing art is only traced: the view is still made, and the TaskTypeView constructor puts an
    // empty clip in place of a null one.
    if (!clip) platform::trace("task panel: the art has no {}", name);
    std::shared_ptr<TaskTypeView> view;
    if (type == TaskType::TYPE_COLLECT_FLIES) {
      view = AbstractViewManager::create<TaskCollectFliesView>(clip);
    } else if (type == TaskType::TYPE_COLLECT_SCORES) {
      view = AbstractViewManager::create<TaskCollectScoresView>(clip);
    } else {
      view = AbstractViewManager::create<TaskTypeView>(clip);
    }
    // Taken before addView, so the count so far is the new view's index: 0 for flies, 1 for
    // scores, 2 for clear.
    typeIndexes[type] = amount();
    addView(view);
  }
  clear();
}

HudTaskViewContainer::~HudTaskViewContainer() = default;

void HudTaskViewContainer::setTask(const Task* task) {
  if (!task) {
    clear();
    return;
  }
  auto index = typeIndexes.find(task->type());
  showViewByIndex(index == typeIndexes.end() ? 0 : index->second);
  // The cast is unchecked; it relies on the constructor adding nothing but TaskTypeView objects
  // and its subclasses.
  current_ = std::static_pointer_cast<TaskTypeView>(currentViewManager);
  if (current_) current_->setTask(task);
}

bool HudTaskViewContainer::isComplete() const { return current_ && current_->isComplete(); }

bool HudTaskViewContainer::isIncomplete() const { return current_ && current_->isIncomplete(); }

void HudTaskViewContainer::updateView() {
  if (current_) current_->updateView();
}

void HudTaskViewContainer::showWinEffect() {
  // Frame 1 is the resting frame set in the constructor, so the effect starts at 2.
  if (taskCompletedEffect) taskCompletedEffect->gotoAndPlay(2);
  if (AudioManager::instance) AudioManager::instance->playSfx(victorySound_);
}

}  // namespace pelloria
