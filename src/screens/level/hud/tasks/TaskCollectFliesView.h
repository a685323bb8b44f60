// The flies task: the flies caught out of those to catch, with the experiment's fly picture.
#pragma once

#include <memory>

#include "screens/level/hud/tasks/TaskTypeView.h"
#include "utils/helpers/HudText.h"

namespace pelloria {

class FlyType;

class TaskCollectFliesView : public TaskTypeView {
 public:
  explicit TaskCollectFliesView(std::shared_ptr<platform::Clip> clip);
  ~TaskCollectFliesView() override;

  // As the base; then the fly kind of the level's experiment, its picture and its title.
  void setTask(const Task* value) override;
  // "caught/amount".
  void updateView() override;
  // The flies caught reach the task's amount.
  bool isComplete() const override;
  // Empties the container and puts the fly kind's head-up picture in it.
  void showFlyImageInClip(const std::shared_ptr<platform::Container>& imageContainer) const;
  const FlyType* flyType() const { return flyType_; }

 protected:
  void constructView() override;

 private:
  int amount() const;

  const FlyType* flyType_ = nullptr;
  HudText collectText_;
  HudText titleText_;
  std::shared_ptr<platform::Container> hudImage_;
};

}  // namespace pelloria
