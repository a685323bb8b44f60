// A task with an amount: flies to free or a score to reach.
#pragma once

#include "data/tasks/Task.h"

namespace pelloria {

class TaskCollectable : public Task {
 public:
  TaskCollectable(TaskType::Kind type, int amount) : Task(type), amount_(amount) {}

  int amount() const { return amount_; }

 private:
  int amount_;
};

}  // namespace pelloria
