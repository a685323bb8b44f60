// The kinds of a level's task.
#pragma once

namespace pelloria {

struct TaskType {
  // The level file's codes.
  enum class Kind : int {
    // Free an amount of the experiment's flies.
    TYPE_COLLECT_FLIES = 1,
    // Reach a score.
    TYPE_COLLECT_SCORES = 2,
    // Clear the field.
    TYPE_CLEAR = 3,
  };
  using enum Kind;
};

}  // namespace pelloria
