// The task panel's view of the clear-the-field task; the base of the other task views, with
// the two end tests of a level: won (`isComplete`) and no longer winnable (`isIncomplete`).
#pragma once

#include <memory>

#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

class Task;

class TaskTypeView : public AbstractViewManager {
 public:
  // Hamsters whose gadgets clear a field without colour balls.
  static constexpr int HAMSTER_RUNNER = 1;
  static constexpr int HAMSTER_PSYCHO = 2;

  explicit TaskTypeView(std::shared_ptr<platform::Clip> clip);
  ~TaskTypeView() override;

  // Keeps the task (owned by the level), then refreshes.
  virtual void setTask(const Task* value);
  virtual void updateView();
  // The field has no rows left.
  virtual bool isComplete() const;
  // The field has no rows left, or no colour ball while neither Runner nor Psycho is owned or lent.
  virtual bool isIncomplete() const;

  const Task* task = nullptr;

 protected:
  // Runner or Psycho, owned or lent, can still make bombs or strikes.
  bool hasBombs() const;
  static bool fieldIsEmpty();
};

}  // namespace pelloria
