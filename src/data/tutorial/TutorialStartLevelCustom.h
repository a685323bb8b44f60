// A tutorial shown step by step over its level once play begins; the level runs on meanwhile.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "data/tutorial/TutorialStartLevel.h"

namespace pelloria {

class TutorialStartLevelCustom : public TutorialStartLevel {
 public:
  // clickHole: the steps advance by a press anywhere on the play screen; skipKey: the
  // character whose key acts as OK on the first step.
  TutorialStartLevelCustom(int id, std::optional<std::string> pageClassName, TextList textList, int experiment,
                           int level, std::optional<std::string> levelPageClassName, TextList levelTextList, int steps,
                           bool clickHole, std::optional<std::string> skipKey);

  const std::optional<std::string>& levelPageClassName() const { return levelPageClassName_; }
  TextList levelTextList() const { return levelTextList_; }
  int steps() const { return steps_; }
  bool clickHoleType() const { return clickHoleType_; }
  const std::optional<std::string>& skipKey() const { return skipKey_; }

  // The in-level page as the screens made it (TutorialPage).
  Page& levelPage() { return levelPage_; }

 private:
  std::optional<std::string> levelPageClassName_;
  TextList levelTextList_;
  int steps_;
  bool clickHoleType_;
  std::optional<std::string> skipKey_;
  Page levelPage_;
};

}  // namespace pelloria
