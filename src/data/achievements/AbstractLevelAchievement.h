// A trophy about the level just won, which it is handed before each check.
#pragma once

#include "data/achievements/Achievement.h"

namespace pelloria {

class LevelProgress;

class AbstractLevelAchievement : public Achievement {
 public:
  using Achievement::Achievement;

  void setLevelProgress(const LevelProgress* level) { levelProgress_ = level; }

 protected:
  const LevelProgress* levelProgress() const { return levelProgress_; }

 private:
  const LevelProgress* levelProgress_ = nullptr;
};

}  // namespace pelloria
