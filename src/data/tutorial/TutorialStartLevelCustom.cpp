// A step-by-step tutorial over its level.
#include "data/tutorial/TutorialStartLevelCustom.h"

namespace pelloria {

// Two page-and-text pairs meet here: the first goes to the base with the map position and this
// tutorial's type, while the in-level pair stays with the step count, the press flag and the skip
// key. The in-level page itself starts default-made and is filled through levelPage().
TutorialStartLevelCustom::TutorialStartLevelCustom(int id, std::optional<std::string> pageClassName, TextList textList,
                                                   int experiment, int level,
                                                   std::optional<std::string> levelPageClassName,
                                                   TextList levelTextList, int steps, bool clickHole,
                                                   std::optional<std::string> skipKey)
    : TutorialStartLevel(id, TYPE_LEVEL_START_CUSTOM, std::move(pageClassName), textList, experiment, level),
      levelPageClassName_(std::move(levelPageClassName)),
      levelTextList_(levelTextList),
      steps_(steps),
      clickHoleType_(clickHole),
      skipKey_(std::move(skipKey)) {}

}  // namespace pelloria
