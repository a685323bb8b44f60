// The tutorials: file, due rules and the store of their flags.
#include "data/tutorial/TutorialManager.h"

#include <stdexcept>
#include <string>

#include "data/DataTypes.h"
#include "data/JsonFields.h"
#include "data/experiment/ExperimentProgress.h"
#include "data/hamster/types/HamsterType.h"
#include "data/level/LevelProgress.h"
#include "data/user/ProfileManager.h"
#include "data/user/RecordLinks.h"
#include "data/user/User.h"
#include "platform/core/Trace.h"
#include "platform/store/LocalStore.h"

namespace pelloria {
namespace {

using nlohmann::json;
using F = JsonFields;

// The record reaches the tutorials through this link, also before the manager exists.
class TutorialsRecordLink final : public RecordTutorials {
 public:
  void clear() override { TutorialManager::clear(); }
  bool isSpecificUpgradeActive() override {
    return TutorialManager::instance && TutorialManager::instance->isSpecificUpgradeActive();
  }
  const Upgrade* specificTutorialUpgrade() override {
    const TutorialManager* manager = TutorialManager::instance;
    return manager && manager->specificTutorial() ? manager->specificTutorial()->upgrade() : nullptr;
  }
  void finishSpecificTutorial() override {
    if (TutorialManager::instance) TutorialManager::instance->finishSpecificTutorial();
  }
  // Before the manager is made, its construction runs the update.
  void updateTutorialStates() override {
    if (TutorialManager::instance) {
      TutorialManager::instance->updateTutorialStates();
    } else {
      TutorialManager::needUpdateTutorials = true;
    }
  }
};

// Lives at file scope because linkToRecord() hands out its address, which has to outlast any one
// manager.
TutorialsRecordLink gRecordLink;

// The list's name is the prefix followed by the id: id 7 gives "tutTexts7", and "tutTextsLevel7"
// for the step-by-step texts.
Tutorial::TextList textList(const char* prefix, int id) {
  return ScreenTextLists::getConfigByName(std::string(prefix) + std::to_string(id));
}

// One tutorial of a file record; none for a type that is no tutorial kind of the file.
std::unique_ptr<Tutorial> createTutorial(const json& r) {
  const int id = F::ruleInt(r, "id");
  const std::string type = F::ruleText(r, "type").value_or("");
  auto page = F::ruleText(r, "pageClip");
  const Tutorial::TextList texts = textList("tutTexts", id);
  std::unique_ptr<Tutorial> tutorial;
  if (type == Tutorial::TYPE_LEVEL_START) {
    tutorial =
        std::make_unique<TutorialStartLevel>(id, page, texts, F::ruleInt(r, "experiment"), F::ruleInt(r, "level"));
  } else if (type == Tutorial::TYPE_LEVEL_START_CUSTOM) {
    auto skipKey = F::ruleText(r, "skipKey");
    // An empty key counts as no key, so the constructor gets either real text or nothing.
    if (skipKey && skipKey->empty()) skipKey.reset();
    tutorial = std::make_unique<TutorialStartLevelCustom>(
        id, page, texts, F::ruleInt(r, "experiment"), F::ruleInt(r, "level"), F::ruleText(r, "levelPageClip"),
        textList("tutTextsLevel", id), F::ruleInt(r, "steps"), F::ruleBool(r, "clickHole"), skipKey);
  } else if (type == Tutorial::TYPE_UPGRADE_BUY) {
    tutorial = std::make_unique<TutorialBuyUpgrade>(id, page, texts, F::ruleInt(r, "hamster"), F::ruleInt(r, "branch"),
                                                    F::ruleInt(r, "upgrade"));
  } else if (type == Tutorial::TYPE_HAMSTER) {
    tutorial = std::make_unique<TutorialHamster>(id, page, texts, F::ruleInt(r, "hamsterId"));
  } else {
    // readFile() takes the null as "unknown kind", traces it and goes on with the next record.
    return nullptr;
  }
  // Set here once for every kind, as none of the constructors above is given the shade.
  tutorial->setCustomShade(F::ruleText(r, "customShade"));
  return tutorial;
}

}  // namespace

// The order of steps matters. load() finds tutorials by id, so the file's and the guided one must
// be listed first. The pending update comes last because it ends in save(): run before load(), it
// would write unset flags over the stored ones.
TutorialManager::TutorialManager() {
  // A further object that is not the current one stops here with no store and no tutorials, so its
  // load() and save() return at once.
  if (!current_.held()) return;
  owner_ = true;
  sharedObject_ = platform::LocalStore::getLocal(STORE_NAME);
  auto specific = std::make_unique<TutorialSpecificUpgrade>(SPECIFIC_TUTORIAL_ID, std::string(SPECIFIC_PAGE),
                                                            ScreenTextLists::tutUpgradeTexts, HamsterType::VOZUV, 0, 0);
  specific->setCustomShade(std::string(SPECIFIC_SHADE));
  readFile();
  // The plain pointer is taken before the move; tutorials_ then owns the object, which stays at
  // the same address for as long as the list keeps it.
  specificTutorial_ = specific.get();
  tutorials_.push_back(std::move(specific));
  load();
  if (needUpdateTutorials) {
    updateTutorialStates();
    needUpdateTutorials = false;
  }
}

TutorialManager::~TutorialManager() = default;

// Unreadable data or data that is no list is traced and adds nothing; the constructor still goes
// on with the guided tutorial alone.
void TutorialManager::readFile() {
  json data;
  try {
    data = DataTypes::createObjectFromEmbeddedClass(FILE_NAME);
  } catch (const DataFileError& e) {
    platform::trace("no tutorials: {}", e.what());
    return;
  }
  if (!data.is_array()) {
    platform::trace("no tutorials: {} is not a list of records", FILE_NAME);
    return;
  }
  for (size_t i = 0; i < data.size(); ++i) {
    // The try stands inside the loop so that a bad record costs only itself: if record 2 of 5 is
    // invalid, records 3 and 4 are still read.
    try {
      if (!data[i].is_object()) throw std::invalid_argument("not a record");
      if (auto tutorial = createTutorial(data[i])) {
        tutorials_.push_back(std::move(tutorial));
      } else {
        platform::trace("{} record {} skipped: no such kind of tutorial", FILE_NAME, i);
      }
    } catch (const std::invalid_argument& e) {
      platform::trace("{} record {} skipped: {}", FILE_NAME, i, e.what());
    }
  }
}

// With a manager, the list is written back with every flag false; without one there is no list to
// write, so the store itself is emptied.
void TutorialManager::clear() {
  if (instance) {
    instance->resetAllTutorials();
    instance->save();
    return;
  }
  platform::LocalStore::getLocal(STORE_NAME)->clear();
}

void TutorialManager::linkToRecord() { RecordLinks::setTutorials(&gRecordLink); }

void TutorialManager::resetAllTutorials() {
  for (const auto& tutorial : tutorials_) tutorial->reset();
}

// The type text is checked before the cast because static_cast verifies nothing; createTutorial()
// pairs each type with its class, and a new kind must keep that pairing. The other searches rely
// on the same rule.
TutorialStartLevel* TutorialManager::findStartLevelTutorial(const LevelProgress& level) const {
  for (const auto& tutorial : tutorials_) {
    if (!tutorial->isType(Tutorial::TYPE_LEVEL_START)) continue;
    auto* start = static_cast<TutorialStartLevel*>(tutorial.get());
    if (start->isForLevelProgress(level)) return start;
  }
  return nullptr;
}

TutorialStartLevelCustom* TutorialManager::findStartLevelCustomTutorial(const LevelProgress& level) const {
  for (const auto& tutorial : tutorials_) {
    if (!tutorial->isType(Tutorial::TYPE_LEVEL_START_CUSTOM)) continue;
    auto* custom = static_cast<TutorialStartLevelCustom*>(tutorial.get());
    if (custom->isForLevelProgress(level)) return custom;
  }
  return nullptr;
}

// Skipping active tutorials is what lets markUpgradeTutorialsAsSeen() come to an end.
TutorialBuyUpgrade* TutorialManager::findBoughtUpgradeTutorial() const {
  for (const auto& tutorial : tutorials_) {
    if (!tutorial->isType(Tutorial::TYPE_UPGRADE_BUY) || tutorial->active()) continue;
    auto* buy = static_cast<TutorialBuyUpgrade*>(tutorial.get());
    if (buy->isUpgradeBought()) return buy;
  }
  return nullptr;
}

TutorialHamster* TutorialManager::findHamsterTutorial(int hamsterIndex) const {
  for (const auto& tutorial : tutorials_) {
    if (!tutorial->isType(Tutorial::TYPE_HAMSTER) || tutorial->active()) continue;
    auto* hamster = static_cast<TutorialHamster*>(tutorial.get());
    if (hamster->hamsterType() == hamsterIndex && hamster->isHamsterBought()) return hamster;
  }
  return nullptr;
}

// The search changes no flag, so the same tutorial is returned until its active flag is set.
Tutorial* TutorialManager::findBriefTutorial(const LevelProgress& level) const {
  if (TutorialBuyUpgrade* upgrade = findBoughtUpgradeTutorial()) return upgrade;
  TutorialStartLevel* start = findStartLevelTutorial(level);
  return start && !start->active() ? start : nullptr;
}

TutorialStartLevelCustom* TutorialManager::findPlayStartTutorial(const LevelProgress& level) const {
  TutorialStartLevelCustom* custom = findStartLevelCustomTutorial(level);
  return custom && !custom->active() ? custom : nullptr;
}

void TutorialManager::updateTutorialStates() {
  markUpgradeTutorialsAsSeen();
  markLevelTutorialsAsSeen();
  save();
}

void TutorialManager::markUpgradeTutorialsAsSeen() {
  // Setting active removes the tutorial from the next search, so each pass handles another one;
  // without it the loop would never end.
  while (TutorialBuyUpgrade* tutorial = findBoughtUpgradeTutorial()) {
    tutorial->setActive(true);
    tutorial->setSeen(true);
  }
}

// The player's position is reduced to an experiment and a level, which each level tutorial then
// compares with its own place. If level 5 of experiment 2 is the last unlocked,
// shouldBeUnlocked(2, 5) is asked; at a closed, non-fake experiment 3 it is (3, 0).
void TutorialManager::markLevelTutorialsAsSeen() {
  const User* user = ProfileManager::currentUser;
  if (!user) {
    platform::trace("no player record: level tutorials left as they are");
    return;
  }
  // SAFE_LEVEL stays for both when the player has neither a last level nor a last experiment.
  int experiment = User::SAFE_LEVEL;
  int level = User::SAFE_LEVEL;
  if (const LevelProgress* last = user->getLastUnlockedLevel()) {
    experiment = last->experiment();
    level = last->levelNumber();
  } else if (const ExperimentProgress* lastExperiment = user->getLastUnlockedExperiment()) {
    experiment = lastExperiment->type();
    // At the safe of an experiment not yet open, none of its levels has been played.
    if (!lastExperiment->isFake() && !lastExperiment->unlocked()) level = 0;
  }
  for (const auto& tutorial : tutorials_) {
    if (!tutorial->isType(Tutorial::TYPE_LEVEL_START) && !tutorial->isType(Tutorial::TYPE_LEVEL_START_CUSTOM)) continue;
    // One cast serves both types, which relies on the custom tutorial deriving from
    // TutorialStartLevel.
    if (static_cast<const TutorialStartLevel*>(tutorial.get())->shouldBeUnlocked(experiment, level)) {
      tutorial->setActive(true);
      tutorial->setSeen(true);
    }
  }
}

// The first match wins, so ids must be unique, the guided tutorial's 100 included.
Tutorial* TutorialManager::getTutorial(int id) const {
  for (const auto& tutorial : tutorials_) {
    if (tutorial->id() == id) return tutorial.get();
  }
  return nullptr;
}

int TutorialManager::getUnseenTutorialsAmount() const {
  int amount = 0;
  for (const auto& tutorial : tutorials_) {
    // Hamster tutorials report seen() as true and so never count.
    if (tutorial->active() && !tutorial->seen()) ++amount;
  }
  return amount;
}

// Stored flags are only ever switched on by decode(), so loading cannot turn off a flag already
// set in memory.
void TutorialManager::load() {
  if (!sharedObject_) return;
  const json stored = sharedObject_->get(STORE_KEY);
  if (!stored.is_array()) return;
  for (const auto& entry : stored) {
    if (!entry.is_object()) continue;
    const auto id = F::asInt(entry.value("id", json()));
    // An entry whose id is missing or belongs to no tutorial is passed over.
    if (Tutorial* tutorial = id ? getTutorial(*id) : nullptr) tutorial->decode(entry);
  }
}

// Writes the whole list, not only what changed, so stored entries of tutorials no longer listed
// are dropped.
void TutorialManager::save() {
  if (!sharedObject_) return;
  json list = json::array();
  for (const auto& tutorial : tutorials_) list.push_back(json(tutorial->encode()));
  sharedObject_->set(STORE_KEY, std::move(list));
  sharedObject_->flush();
}

bool TutorialManager::isSpecificUpgradeActive() const {
  return specificTutorial_ && specificTutorial_->active() && !specificTutorial_->seen();
}

bool TutorialManager::isSpecificUpgradeFinished() const {
  return specificTutorial_ && specificTutorial_->active() && specificTutorial_->seen();
}

// May be called again while the tutorial runs: it only turns the pointers back on. When the
// upgrade is already owned there is nothing left to guide, so it finishes at once, which also
// saves both flags.
void TutorialManager::startSpecificTutorial() {
  if (!specificTutorial_) return;
  specificTutorial_->setActive(true);
  specificTutorialUiEnabled_ = true;
  if (specificTutorial_->isUpgradeBought()) finishSpecificTutorial();
}

// Sets only seen; isSpecificUpgradeFinished() also needs active, which startSpecificTutorial()
// sets.
void TutorialManager::finishSpecificTutorial() {
  if (!specificTutorial_) return;
  specificTutorial_->setSeen(true);
  save();
}

void TutorialManager::checkSpecificUpgradeTutorial() {
  const User* user = ProfileManager::currentUser;
  // The finished check keeps a completed tutorial from starting again at each visit to the map.
  if (isSpecificUpgradeFinished() || !user || !user->isLevelPassed(0, 0)) return;
  startSpecificTutorial();
}

}  // namespace pelloria
