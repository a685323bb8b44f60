// A tutorial shown at the brief of its level, before the goal popup.
#pragma once

#include "data/tutorial/Tutorial.h"

namespace pelloria {

class LevelProgress;

class TutorialStartLevel : public Tutorial {
 public:
  // experiment and level both count from 0.
  TutorialStartLevel(int id, std::optional<std::string> pageClassName, TextList textList, int experiment, int level)
      : TutorialStartLevel(id, TYPE_LEVEL_START, std::move(pageClassName), textList, experiment, level) {}

  int experiment() const { return experiment_; }
  int level() const { return level_; }

  // It belongs to that level.
  bool isForLevelProgress(const LevelProgress& level) const;
  // Its level lies before that position of the map.
  bool shouldBeUnlocked(int experiment, int level) const {
    return experiment_ < experiment || (experiment_ == experiment && level_ < level);
  }

 protected:
  TutorialStartLevel(int id, std::string type, std::optional<std::string> pageClassName, TextList textList,
                     int experiment, int level)
      : Tutorial(id, std::move(type), std::move(pageClassName), textList), experiment_(experiment), level_(level) {}

 private:
  int experiment_;
  int level_;
};

}  // namespace pelloria
