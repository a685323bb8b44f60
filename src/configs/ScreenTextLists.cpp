// The names of the screen text lists.
#include "configs/ScreenTextLists.h"

#include <string>

namespace pelloria {

// Ties the name of each screen text list to its value and finds lists by name. The table here
// holds a row per list constant; getConfigByName searches it, and the comics functions build a
// name from an index and go through that search. A name without a row gives an empty list, which
// ScreenConfigs::changeAllTextFields takes as nothing to do, so an index out of range shows no
// texts and raises no error. The table is built on the first call and does not change afterwards,
// so the returned reference stays good.
const std::vector<std::pair<std::string_view, ScreenTextLists::TextList>>& ScreenTextLists::allConfigs() {
  // The strings on the left must spell the constants' names exactly: the compiler does not tie
  // them to the fields on the right, and the comics functions build these same strings at run
  // time. A new constant can be used directly without a row, but getConfigByName will not find it
  // until one is added here. Both sides of a pair are views of literals, so no text is copied.
  static const std::vector<std::pair<std::string_view, TextList>> kAll = {
      {"levelScreenTexts", ScreenTextLists::levelScreenTexts},
      {"levelTaskTexts", ScreenTextLists::levelTaskTexts},
      {"optionsScreenTexts", ScreenTextLists::optionsScreenTexts},
      {"pauseConfirmationScreenTexts", ScreenTextLists::pauseConfirmationScreenTexts},
      {"userInfoScreenTexts", ScreenTextLists::userInfoScreenTexts},
      {"saleScreenTexts", ScreenTextLists::saleScreenTexts},
      {"exitConfirmationScreenTexts", ScreenTextLists::exitConfirmationScreenTexts},
      {"startEndScreenTexts", ScreenTextLists::startEndScreenTexts},
      {"aboutToLooseScreenTexts", ScreenTextLists::aboutToLooseScreenTexts},
      {"buyBoosterScreenTexts", ScreenTextLists::buyBoosterScreenTexts},
      {"noCheeseScreenTexts", ScreenTextLists::noCheeseScreenTexts},
      {"noLivesScreenTexts", ScreenTextLists::noLivesScreenTexts},
      {"mainScreenTexts", ScreenTextLists::mainScreenTexts},
      {"upgradeScreenTexts", ScreenTextLists::upgradeScreenTexts},
      {"creditsScreenTexts", ScreenTextLists::creditsScreenTexts},
      {"colorBlindScreenTexts", ScreenTextLists::colorBlindScreenTexts},
      {"experimentUnlockScreenTexts", ScreenTextLists::experimentUnlockScreenTexts},
      {"shopScreenTexts", ScreenTextLists::shopScreenTexts},
      {"achievementScreenTexts", ScreenTextLists::achievementScreenTexts},
      {"trophyWonScreenTexts", ScreenTextLists::trophyWonScreenTexts},
      {"highscoresScreenTexts", ScreenTextLists::highscoresScreenTexts},
      {"mailboxScreenTexts", ScreenTextLists::mailboxScreenTexts},
      {"dailyGiftScreenTexts", ScreenTextLists::dailyGiftScreenTexts},
      {"friendScreenTexts", ScreenTextLists::friendScreenTexts},
      {"guideScreenTexts", ScreenTextLists::guideScreenTexts},
      {"tutorialScreenTexts", ScreenTextLists::tutorialScreenTexts},
      {"connectingScreenTexts", ScreenTextLists::connectingScreenTexts},
      {"connectFBScreenTexts", ScreenTextLists::connectFBScreenTexts},
      {"moreGameScreenTexts", ScreenTextLists::moreGameScreenTexts},
      {"rateScreenTexts", ScreenTextLists::rateScreenTexts},
      {"askForHelpScreenTexts", ScreenTextLists::askForHelpScreenTexts},
      {"languageScreenTexts", ScreenTextLists::languageScreenTexts},
      {"introTexts", ScreenTextLists::introTexts},
      {"mapExpTexts", ScreenTextLists::mapExpTexts},
      {"startScreenTexts", ScreenTextLists::startScreenTexts},
      {"tutUpgradeTexts", ScreenTextLists::tutUpgradeTexts},
      {"tutTexts0", ScreenTextLists::tutTexts0},
      {"tutTextsLevel0", ScreenTextLists::tutTextsLevel0},
      {"tutTexts1", ScreenTextLists::tutTexts1},
      {"tutTextsLevel1", ScreenTextLists::tutTextsLevel1},
      {"tutTexts2", ScreenTextLists::tutTexts2},
      {"tutTexts3", ScreenTextLists::tutTexts3},
      {"tutTexts4", ScreenTextLists::tutTexts4},
      {"tutTexts400", ScreenTextLists::tutTexts400},
      {"tutTextsLevel400", ScreenTextLists::tutTextsLevel400},
      {"tutTexts5", ScreenTextLists::tutTexts5},
      {"tutTexts6", ScreenTextLists::tutTexts6},
      {"tutTexts7", ScreenTextLists::tutTexts7},
      {"tutTexts8", ScreenTextLists::tutTexts8},
      {"tutTexts9", ScreenTextLists::tutTexts9},
      {"tutTexts10", ScreenTextLists::tutTexts10},
      {"tutTexts11", ScreenTextLists::tutTexts11},
      {"tutTextsLevel11", ScreenTextLists::tutTextsLevel11},
      {"tutTexts12", ScreenTextLists::tutTexts12},
      {"tutTexts13", ScreenTextLists::tutTexts13},
      {"tutTexts14", ScreenTextLists::tutTexts14},
      {"tutTexts15", ScreenTextLists::tutTexts15},
      {"tutTexts16", ScreenTextLists::tutTexts16},
      {"tutTexts17", ScreenTextLists::tutTexts17},
      {"tutTexts18", ScreenTextLists::tutTexts18},
      {"tutTexts19", ScreenTextLists::tutTexts19},
      {"tutTexts20", ScreenTextLists::tutTexts20},
      {"tutTexts21", ScreenTextLists::tutTexts21},
      {"tutTexts22", ScreenTextLists::tutTexts22},
      {"tutTexts23", ScreenTextLists::tutTexts23},
      {"tutTexts24", ScreenTextLists::tutTexts24},
      {"tutTexts50", ScreenTextLists::tutTexts50},
      {"tutTexts51", ScreenTextLists::tutTexts51},
      {"tutTexts52", ScreenTextLists::tutTexts52},
      {"tutTexts53", ScreenTextLists::tutTexts53},
      {"tutTexts54", ScreenTextLists::tutTexts54},
      {"tutTexts55", ScreenTextLists::tutTexts55},
      {"tutTexts56", ScreenTextLists::tutTexts56},
      {"comicsExperimentStart1", ScreenTextLists::comicsExperimentStart1},
      {"comicsExperimentStart2", ScreenTextLists::comicsExperimentStart2},
      {"comicsExperimentStart3", ScreenTextLists::comicsExperimentStart3},
      {"comicsExperimentStart4", ScreenTextLists::comicsExperimentStart4},
      {"comicsExperimentStart5", ScreenTextLists::comicsExperimentStart5},
      {"comicsExperimentStart6", ScreenTextLists::comicsExperimentStart6},
      {"comicsExperimentStart7", ScreenTextLists::comicsExperimentStart7},
      {"comicsExperimentStart8", ScreenTextLists::comicsExperimentStart8},
      {"comicsExperimentStart9", ScreenTextLists::comicsExperimentStart9},
      {"comicsExperimentEnd1", ScreenTextLists::comicsExperimentEnd1},
      {"comicsExperimentEnd2", ScreenTextLists::comicsExperimentEnd2},
      {"comicsExperimentEnd3", ScreenTextLists::comicsExperimentEnd3},
      {"comicsExperimentEnd4", ScreenTextLists::comicsExperimentEnd4},
      {"comicsExperimentEnd5", ScreenTextLists::comicsExperimentEnd5},
      {"comicsExperimentEnd6", ScreenTextLists::comicsExperimentEnd6},
      {"comicsExperimentEnd7", ScreenTextLists::comicsExperimentEnd7},
      {"comicsExperimentEnd8", ScreenTextLists::comicsExperimentEnd8},
      {"comicsExperimentEnd9", ScreenTextLists::comicsExperimentEnd9},
      {"comicsHamster1", ScreenTextLists::comicsHamster1},
      {"comicsHamster2", ScreenTextLists::comicsHamster2},
      {"comicsHamster3", ScreenTextLists::comicsHamster3},
  };
  return kAll;
}

ScreenTextLists::TextList ScreenTextLists::getConfigByName(std::string_view name) {
  for (const auto& [field, list] : allConfigs()) {
    // The match is exact and case-sensitive, from the top of the table down, so of two rows with
    // one name the first would win. The returned view points at the list's literal and not at the
    // name passed in, so it outlives a temporary name.
    if (field == name) return list;
  }
  // An empty view, which the type defines as no list.
  return {};
}

ScreenTextLists::TextList ScreenTextLists::getExperimentComicsStartConfig(int experimentIndex) {
  // Index 0 asks for "comicsExperimentStart1" and index 8 for "comicsExperimentStart9"; -1 or 9
  // makes a name without a row and so gives an empty list. Widening before the addition keeps the
  // largest int from overflowing.
  return getConfigByName("comicsExperimentStart" + std::to_string(static_cast<long long>(experimentIndex) + 1));
}

ScreenTextLists::TextList ScreenTextLists::getExperimentComicsEndConfig(int experimentIndex) {
  // The index is shifted as for the start comics, so one experiment index serves both: 2 gives
  // "comicsExperimentEnd3" here and "comicsExperimentStart3" there. The joined string is a
  // temporary that lives until the search has returned, which is long enough for the view made of
  // it.
  return getConfigByName("comicsExperimentEnd" + std::to_string(static_cast<long long>(experimentIndex) + 1));
}

ScreenTextLists::TextList ScreenTextLists::getHamsterComicsConfig(int hamsterIndex) {
  // No shift here, unlike the experiments: the index itself is the number in the name. 1 gives
  // "comicsHamster1" and 3 the last list; 0 gives "comicsHamster0", which has no row, so the empty
  // list comes back. With no addition there is nothing to overflow and no need to widen.
  return getConfigByName("comicsHamster" + std::to_string(hamsterIndex));
}

}  // namespace pelloria
