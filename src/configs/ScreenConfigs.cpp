// The screen text lists: the registry and the walker that applies a list to a piece of art.
#include "configs/ScreenConfigs.h"

#include <exception>
#include <string>

#include "data/DataTypes.h"
#include "fonts/AbstractFontsManager.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/display/TextField.h"
#include "resources/GameLocales.h"
#include "resources/StringsLibrary.h"
#include "resources/StringsManager.h"
#include "tarnquill/utils/ClassHelper.h"
#include "ztBitmapFont/ZtTextField.h"

namespace pelloria {

namespace {

std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (true) {
    std::size_t dot = path.find('.', start);
    names.push_back(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) return names;
    start = dot + 1;
  }
}

bool isTextField(const std::shared_ptr<platform::DisplayObject>& o) {
  return std::dynamic_pointer_cast<ZtTextField>(o) || std::dynamic_pointer_cast<platform::TextField>(o);
}

// One entry: the field at the end of the path gets its text and becomes a bitmap text field.
void applyEntry(const std::shared_ptr<platform::Container>& clip, const std::string& path) {
  auto names = splitPath(path);
  std::shared_ptr<platform::Container> current = clip;
  for (std::size_t i = 0; i + 1 < names.size(); ++i) {
    auto child = current->getChildByName(names[i]);
    // An animation wrapper stands where the clip it wraps stood: go on inside that clip.
    if (auto wrapper = std::dynamic_pointer_cast<platform::Clip>(child)) {
      if (auto linked = wrapper->linkToClip()) child = linked;
    }
    current = std::dynamic_pointer_cast<platform::Container>(child);
    if (!current || std::dynamic_pointer_cast<ZtTextField>(current)) return;
  }
  const std::string& id = names.back();
  auto field = current->getChildByName(id);
  if (!field) return;
  if (!isTextField(field)) {
    // A clip of the same name around the text field.
    auto holder = std::dynamic_pointer_cast<platform::Container>(field);
    field = holder ? holder->getChildByName(id) : nullptr;
    if (!field || !isTextField(field)) return;
  }
  auto text = StringsLibrary::getString(id);
  if (auto bitmapField = std::dynamic_pointer_cast<ZtTextField>(field)) {
    if (text) bitmapField->setText(*text);
    return;
  }
  auto native = std::dynamic_pointer_cast<platform::TextField>(field);
  if (text) native->setText(*text);
  if (auto* fonts = AbstractFontsManager::instance()) fonts->replaceNativeTextField(native);
}

}  // namespace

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

void ScreenConfigs::changeAllTextFields(const std::shared_ptr<platform::Container>& clip, TextList list) {
  if (list.empty()) return;
  nlohmann::json parsed;
  try {
    parsed = DataTypes::createObjectFromEmbeddedClass(list);
  } catch (const DataFileError& e) {
    platform::trace("screen text list skipped: {}", e.what());
    return;
  }
  changeAllTextFieldsByConfig(clip, parsed);
}

void ScreenConfigs::changeAllTextFieldsByConfig(const std::shared_ptr<platform::Container>& clip,
                                                const nlohmann::json& list) {
  if (!clip || !list.is_array()) return;
  for (const auto& entry : list) {
    if (!entry.is_object()) continue;
    auto path = entry.find("textField");
    if (path == entry.end() || !path->is_string()) continue;
    applyEntry(clip, path->get<std::string>());
  }
}

void ScreenConfigs::translatePicture(const std::shared_ptr<platform::Container>& container, const std::string& prefix) {
  if (!container) {
    platform::trace("no picture container");
    return;
  }
  try {
    const auto* strings = StringsManager::instance();
    const std::string& locale = strings ? strings->currentLocale() : GameLocales::defaultLocale;
    auto picture = tarnquill::ClassHelper::createDisplayObjectByName(prefix + "_" + locale);
    if (!picture) return;
    container->removeChildren();
    container->addChild(picture);
  } catch (const std::exception& e) {
    platform::trace("picture translation ERROR {}", e.what());
  }
}

}  // namespace pelloria
