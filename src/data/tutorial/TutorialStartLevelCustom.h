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
                           int level, std::optional<std::string> levelPageClassName, TextList levelTextList,
                           int steps, bool clickHole, std::optional<std::string> skipKey);

  const std::optional<std::string>& levelPageClassName() const { return levelPageClassName_; }
  TextList levelTextList() const { return levelTextList_; }
  int steps() const { return steps_; }
  bool clickHoleType() const { return clickHoleType_; }
  const std::optional<std::string>& skipKey() const { return skipKey_; }

  // The in-level page, made by initLevelPage.
  const std::shared_ptr<platform::Container>& levelPageClip() const { return levelPageClip_; }
  // Makes the in-level page and applies its texts once: it keeps the language of that moment.
  void initLevelPage();

 private:
  std::optional<std::string> levelPageClassName_;
  TextList levelTextList_;
  int steps_;
  bool clickHoleType_;
  std::optional<std::string> skipKey_;
  std::shared_ptr<platform::Container> levelPageClip_;
};

}  // namespace pelloria
