// The codes of a level's task.
#pragma once

namespace pelloria {

struct TaskType {
  // Free an amount of the experiment's flies.
  static constexpr int TYPE_COLLECT_FLIES = 1;
  // Reach a score.
  static constexpr int TYPE_COLLECT_SCORES = 2;
  // Clear the field.
  static constexpr int TYPE_CLEAR = 3;
};

}  // namespace pelloria
