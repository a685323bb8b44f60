// The score task: the score to reach.
#pragma once

#include <memory>

#include "screens/level/hud/tasks/TaskTypeView.h"
#include "utils/helpers/HudText.h"

namespace pelloria {

class TaskCollectScoresView : public TaskTypeView {
 public:
  explicit TaskCollectScoresView(std::shared_ptr<platform::Clip> clip);
  ~TaskCollectScoresView() override;

  void updateView() override;
  // The level's score reaches the task's amount.
  bool isComplete() const override;

 protected:
  void constructView() override;

 private:
  int amount() const;

  HudText targetText_;
};

}  // namespace pelloria
