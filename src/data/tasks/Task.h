// A level's task.
#pragma once

#include "data/tasks/TaskType.h"

namespace pelloria {

// Keeps the task's kind, fixed at construction; the virtual destructor permits deletion through a
// base pointer.
class Task {
 public:
  explicit Task(TaskType::Kind type) : type_(type) {}
  virtual ~Task() = default;

  TaskType::Kind type() const { return type_; }

 private:
  TaskType::Kind type_;
};

}  // namespace pelloria
