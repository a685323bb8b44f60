// The task panel of the head-up display: the view of the level's task and the task-completed
// effect of a win.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/tasks/TaskType.h"
#include "game/LevelManager.h"
#include "utils/viewmanagers/ViewManagersSwitcher.h"

namespace platform {
class Clip;
class Sound;
}  // namespace platform

namespace pelloria {

class Task;
class TaskTypeView;

class HudTaskViewContainer : public ViewManagersSwitcher, public LevelManager::TaskView {
 public:
  // Task type and child of "Task", in the order the views are added.
  static const std::vector<std::pair<TaskType::Kind, std::string>>& typesToClips();

  explicit HudTaskViewContainer(std::shared_ptr<platform::Clip> container);
  ~HudTaskViewContainer() override;

  // Without a task every view hides; else the view of its type (an unknown type: index 0).
  void setTask(const Task* task);
  const std::shared_ptr<TaskTypeView>& currentTaskTypeView() const { return current_; }
  // The task-completed clip from frame 2, with the victory sound.
  void showWinEffect() override;
  // The current view's tests and refresh (false and nothing without one).
  bool isComplete() const override;
  bool isIncomplete() const override;
  void updateView() override;

  std::map<TaskType::Kind, int> typeIndexes;
  std::shared_ptr<platform::Clip> taskCompletedEffect;

 private:
  std::shared_ptr<TaskTypeView> current_;
  std::shared_ptr<platform::Sound> victorySound_;
};

}  // namespace pelloria
