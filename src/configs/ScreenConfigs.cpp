// The screen text lists: the registry and the walker that applies a list to a piece of art.
#include "configs/ScreenConfigs.h"

#include <string>

namespace pelloria {

const std::vector<std::pair<std::string_view, ScreenConfigs::TextList>>& ScreenConfigs::allConfigs() {
  static const std::vector<std::pair<std::string_view, TextList>> kAll = {
    {"levelScreenTexts", ScreenConfigs::levelScreenTexts},
    {"levelTaskTexts", ScreenConfigs::levelTaskTexts},
    {"optionsScreenTexts", ScreenConfigs::optionsScreenTexts},
    {"pauseConfirmationScreenTexts", ScreenConfigs::pauseConfirmationScreenTexts},
    {"userInfoScreenTexts", ScreenConfigs::userInfoScreenTexts},
    {"saleScreenTexts", ScreenConfigs::saleScreenTexts},
    {"exitConfirmationScreenTexts", ScreenConfigs::exitConfirmationScreenTexts},
    {"startEndScreenTexts", ScreenConfigs::startEndScreenTexts},
    {"aboutToLooseScreenTexts", ScreenConfigs::aboutToLooseScreenTexts},
    {"buyBoosterScreenTexts", ScreenConfigs::buyBoosterScreenTexts},
    {"noCheeseScreenTexts", ScreenConfigs::noCheeseScreenTexts},
    {"noLivesScreenTexts", ScreenConfigs::noLivesScreenTexts},
    {"mainScreenTexts", ScreenConfigs::mainScreenTexts},
    {"upgradeScreenTexts", ScreenConfigs::upgradeScreenTexts},
    {"creditsScreenTexts", ScreenConfigs::creditsScreenTexts},
    {"colorBlindScreenTexts", ScreenConfigs::colorBlindScreenTexts},
    {"experimentUnlockScreenTexts", ScreenConfigs::experimentUnlockScreenTexts},
    {"shopScreenTexts", ScreenConfigs::shopScreenTexts},
    {"achievementScreenTexts", ScreenConfigs::achievementScreenTexts},
    {"trophyWonScreenTexts", ScreenConfigs::trophyWonScreenTexts},
    {"highscoresScreenTexts", ScreenConfigs::highscoresScreenTexts},
    {"mailboxScreenTexts", ScreenConfigs::mailboxScreenTexts},
    {"dailyGiftScreenTexts", ScreenConfigs::dailyGiftScreenTexts},
    {"friendScreenTexts", ScreenConfigs::friendScreenTexts},
    {"guideScreenTexts", ScreenConfigs::guideScreenTexts},
    {"tutorialScreenTexts", ScreenConfigs::tutorialScreenTexts},
    {"connectingScreenTexts", ScreenConfigs::connectingScreenTexts},
    {"connectFBScreenTexts", ScreenConfigs::connectFBScreenTexts},
    {"moreGameScreenTexts", ScreenConfigs::moreGameScreenTexts},
    {"rateScreenTexts", ScreenConfigs::rateScreenTexts},
    {"askForHelpScreenTexts", ScreenConfigs::askForHelpScreenTexts},
    {"languageScreenTexts", ScreenConfigs::languageScreenTexts},
    {"introTexts", ScreenConfigs::introTexts},
    {"mapExpTexts", ScreenConfigs::mapExpTexts},
    {"startScreenTexts", ScreenConfigs::startScreenTexts},
    {"tutUpgradeTexts", ScreenConfigs::tutUpgradeTexts},
    {"tutTexts0", ScreenConfigs::tutTexts0},
    {"tutTextsLevel0", ScreenConfigs::tutTextsLevel0},
    {"tutTexts1", ScreenConfigs::tutTexts1},
    {"tutTextsLevel1", ScreenConfigs::tutTextsLevel1},
    {"tutTexts2", ScreenConfigs::tutTexts2},
    {"tutTexts3", ScreenConfigs::tutTexts3},
    {"tutTexts4", ScreenConfigs::tutTexts4},
    {"tutTexts400", ScreenConfigs::tutTexts400},
    {"tutTextsLevel400", ScreenConfigs::tutTextsLevel400},
    {"tutTexts5", ScreenConfigs::tutTexts5},
    {"tutTexts6", ScreenConfigs::tutTexts6},
    {"tutTexts7", ScreenConfigs::tutTexts7},
    {"tutTexts8", ScreenConfigs::tutTexts8},
    {"tutTexts9", ScreenConfigs::tutTexts9},
    {"tutTexts10", ScreenConfigs::tutTexts10},
    {"tutTexts11", ScreenConfigs::tutTexts11},
    {"tutTextsLevel11", ScreenConfigs::tutTextsLevel11},
    {"tutTexts12", ScreenConfigs::tutTexts12},
    {"tutTexts13", ScreenConfigs::tutTexts13},
    {"tutTexts14", ScreenConfigs::tutTexts14},
    {"tutTexts15", ScreenConfigs::tutTexts15},
    {"tutTexts16", ScreenConfigs::tutTexts16},
    {"tutTexts17", ScreenConfigs::tutTexts17},
    {"tutTexts18", ScreenConfigs::tutTexts18},
    {"tutTexts19", ScreenConfigs::tutTexts19},
    {"tutTexts20", ScreenConfigs::tutTexts20},
    {"tutTexts21", ScreenConfigs::tutTexts21},
    {"tutTexts22", ScreenConfigs::tutTexts22},
    {"tutTexts23", ScreenConfigs::tutTexts23},
    {"tutTexts24", ScreenConfigs::tutTexts24},
    {"tutTexts50", ScreenConfigs::tutTexts50},
    {"tutTexts51", ScreenConfigs::tutTexts51},
    {"tutTexts52", ScreenConfigs::tutTexts52},
    {"tutTexts53", ScreenConfigs::tutTexts53},
    {"tutTexts54", ScreenConfigs::tutTexts54},
    {"tutTexts55", ScreenConfigs::tutTexts55},
    {"tutTexts56", ScreenConfigs::tutTexts56},
    {"comicsExperimentStart1", ScreenConfigs::comicsExperimentStart1},
    {"comicsExperimentStart2", ScreenConfigs::comicsExperimentStart2},
    {"comicsExperimentStart3", ScreenConfigs::comicsExperimentStart3},
    {"comicsExperimentStart4", ScreenConfigs::comicsExperimentStart4},
    {"comicsExperimentStart5", ScreenConfigs::comicsExperimentStart5},
    {"comicsExperimentStart6", ScreenConfigs::comicsExperimentStart6},
    {"comicsExperimentStart7", ScreenConfigs::comicsExperimentStart7},
    {"comicsExperimentStart8", ScreenConfigs::comicsExperimentStart8},
    {"comicsExperimentStart9", ScreenConfigs::comicsExperimentStart9},
    {"comicsExperimentEnd1", ScreenConfigs::comicsExperimentEnd1},
    {"comicsExperimentEnd2", ScreenConfigs::comicsExperimentEnd2},
    {"comicsExperimentEnd3", ScreenConfigs::comicsExperimentEnd3},
    {"comicsExperimentEnd4", ScreenConfigs::comicsExperimentEnd4},
    {"comicsExperimentEnd5", ScreenConfigs::comicsExperimentEnd5},
    {"comicsExperimentEnd6", ScreenConfigs::comicsExperimentEnd6},
    {"comicsExperimentEnd7", ScreenConfigs::comicsExperimentEnd7},
    {"comicsExperimentEnd8", ScreenConfigs::comicsExperimentEnd8},
    {"comicsExperimentEnd9", ScreenConfigs::comicsExperimentEnd9},
    {"comicsHamster1", ScreenConfigs::comicsHamster1},
    {"comicsHamster2", ScreenConfigs::comicsHamster2},
    {"comicsHamster3", ScreenConfigs::comicsHamster3},
  };
  return kAll;
}

ScreenConfigs::TextList ScreenConfigs::getConfigByName(std::string_view name) {
  for (const auto& [field, list] : allConfigs()) {
    if (field == name) return list;
  }
  return {};
}

ScreenConfigs::TextList ScreenConfigs::getExperimentComicsStartConfig(int experimentIndex) {
  return getConfigByName("comicsExperimentStart" + std::to_string(static_cast<long long>(experimentIndex) + 1));
}

ScreenConfigs::TextList ScreenConfigs::getExperimentComicsEndConfig(int experimentIndex) {
  return getConfigByName("comicsExperimentEnd" + std::to_string(static_cast<long long>(experimentIndex) + 1));
}

ScreenConfigs::TextList ScreenConfigs::getHamsterComicsConfig(int hamsterIndex) {
  return getConfigByName("comicsHamster" + std::to_string(hamsterIndex));
}

}  // namespace pelloria
