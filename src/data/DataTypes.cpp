// The registry of game rules.
#include "data/DataTypes.h"

#include <cmath>
#include <ctime>
#include <stdexcept>

#include <fmt/format.h>

#include "data/DataHooks.h"
#include "data/JsonFields.h"
#include "data/hamster/types/HamsterTypeDizeviruvizo.h"
#include "data/hamster/types/HamsterTypePsycho.h"
#include "data/hamster/types/HamsterTypeRunner.h"
#include "data/hamster/types/HamsterTypeVozuv.h"
#include "data/hamster/upgrade/types/UpgradeTypeDizeviruvizoBranch1.h"
#include "data/hamster/upgrade/types/UpgradeTypeDizeviruvizoBranch2.h"
#include "data/hamster/upgrade/types/UpgradeTypePsychoBranch1.h"
#include "data/hamster/upgrade/types/UpgradeTypePsychoBranch2.h"
#include "data/hamster/upgrade/types/UpgradeTypeRunnerBranch1.h"
#include "data/hamster/upgrade/types/UpgradeTypeRunnerBranch2.h"
#include "data/hamster/upgrade/types/UpgradeTypeVozuv.h"
#include "data/level/LevelResources.h"
#include "platform/time/Clock.h"

namespace pelloria {

using nlohmann::json;
using F = JsonFields;

namespace {

// The records of a rule file that is a list of objects.
const json& recordList(const json& file, const std::string& name) {
  // The whole list is checked before the caller reads its first record, so [{}, 5] fails at once.
  // The result is the argument itself, so the caller must keep the parsed file alive while it uses
  // the records.
  if (!file.is_array()) throw DataFileError(name, "the file is not a list of records");
  for (const auto& record : file) {
    if (!record.is_object()) throw DataFileError(name, "a record is not an object");
  }
  return file;
}

// Runs one record's reading; a bad value becomes an error naming the file and the record.
template <class Read>
void readRecord(const std::string& file, size_t index, Read&& read) {
  try {
    read();
  } catch (const DataFileError&) {
    // Must come before the std::exception handler: DataFileError derives from it, and would
    // otherwise be wrapped again with the file named twice.
    throw;
  } catch (const std::exception& e) {
    // The index counts from 0, so a bad third record is reported as "record 2".
    throw DataFileError(file, fmt::format("record {}: {}", index, e.what()));
  }
}

}  // namespace

// A build that throws leaves no registry current.
DataTypes::DataTypes(std::unique_ptr<DataTypeClasses> dataClasses) : dataClasses_(std::move(dataClasses)) {
  // Later code dereferences the set without a check. The base set put in for null names no file,
  // so the build then ends with a DataFileError at its first step, the flies.
  if (!dataClasses_) dataClasses_ = std::make_unique<DataTypeClasses>();
  build();
}

DataTypes::~DataTypes() = default;

// Flies must come before experiments, which look up their fly by id in the finished list. The
// first step that throws ends the build, and the later files are not read.
void DataTypes::build() {
  loadFlyTypes();
  loadExperimentTypes();
  loadHamsterTypes();
  loadBoosterTypes();
  loadShopPackages();
  loadLifeTypes();
}

// Builds the label used in art errors. The JSON library sorts object keys, so a record with
// hamster 1, branch 0, upgradeLevel 2 and a cost becomes: the record
// {"branch":0,"hamster":1,"upgradeLevel":2}.
std::string DataTypes::recordName(const json& record) {
  // The keys that tell the records of a file apart.
  json keys = json::object();
  for (const char* key : {"id", "type", "hamster", "branch", "upgradeLevel"})
    if (auto it = record.find(key); it != record.end()) keys[key] = *it;
  return keys.empty() ? std::string("a record") : "the record " + keys.dump();
}

// With no file name to report, the error carries the kind of data instead, such as "flies".
std::string DataTypes::fileOf(const std::optional<std::string>& name, const char* what) {
  if (!name) throw DataFileError(what, "the rule-file set names no file");
  return *name;
}

// Reads an art name and notes it in artNames_ with its file and record. With lookUp the art hook
// is asked at once and a missing class ends the build; without it the name is only collected. A
// record without the name adds nothing, and a name used by two records is listed twice.
std::optional<std::string> DataTypes::art(const json& record, const char* key, const std::string& file, bool lookUp) {
  auto name = F::ruleText(record, key);
  if (!name) return name;
  NamedResource named{*name, file, lookUp, recordName(record)};
  if (lookUp) requireArt(named);
  artNames_.push_back(std::move(named));
  return name;
}

// Shared by the build and checkArt. While no art hook is set, artExists answers true, so nothing
// fails here.
void DataTypes::requireArt(const NamedResource& art) {
  if (!DataHooks::artExists(art.name))
    throw DataFileError(art.file,
                        fmt::format("{} names the art class \"{}\", which does not exist", art.record, art.name));
}

// Walks the names in the order they were read and stops at the first one missing. Names collected
// without a look-up are passed over.
void DataTypes::checkArt() const {
  for (const auto& art : artNames_)
    if (art.lookedUpAtBuild) requireArt(art);
}

// Only collects the id; whether the text tables hold it is not checked here, so a missing text
// does not stop the build.
std::optional<std::string> DataTypes::stringId(const json& record, const char* key, const std::string& file) {
  auto id = F::ruleText(record, key);
  if (id) stringIds_.push_back({*id, file, false, {}});
  return id;
}

// Fills the part that hamsters, upgrades and boosters have in common. Texts are kept as ids and
// looked up when title() or description() is called, so they follow the current language.
void DataTypes::readBuyable(BuyableDataType& item, const json& record, const std::string& file) {
  item.setCost(F::ruleInt(record, "cost"));
  const json* params = F::ruleObject(record, "params");
  // setParams is virtual and is called even for a record without params, so each override has to
  // accept a null value.
  item.setParams(params ? *params : json());
  item.setImageClass(art(record, "imgClass", file, true));
  item.setTitleId(stringId(record, "titleString", file));
  item.setDescriptionId(stringId(record, "descriptionString", file));
}

void DataTypes::loadFlyTypes() {
  const std::string file = fileOf(dataClasses_->fliesDataClass(), "flies");
  const json data = createObjectFromEmbeddedClass(file);
  const json& records = recordList(data, file);
  for (size_t i = 0; i < records.size(); ++i) {
    readRecord(file, i, [&] {
      const json& r = records[i];
      auto fly = std::make_unique<FlyType>(F::ruleInt(r, "id"));
      // These four art names are collected without a look-up, so a missing class does not stop the
      // build here.
      fly->setBallIconName(art(r, "ballIconName", file, false));
      fly->setHudInstanceName(art(r, "hudInstanceName", file, false));
      fly->setOutAnimationName(art(r, "outAnimationName", file, false));
      fly->setTaskClipName(art(r, "taskClipName", file, false));
      fly->setTaskStringId(stringId(r, "taskStringId", file));
      fly->setHudTitleStringId(stringId(r, "hudTitleStringId", file));
      flyTypes_.push_back(std::move(fly));
    });
  }
}

void DataTypes::loadExperimentTypes() {
  // The campaign file comes from LevelResources, not from the rule-file set; the name is needed
  // here for errors and for the collected names.
  const std::string file = LevelResources::CAMPAIGN_FILE;
  const json& entries = LevelResources::getExperimentsConfig();
  for (size_t i = 0; i < entries.size(); ++i) {
    readRecord(file, i, [&] {
      const json& e = entries[i];
      // An experiment's number is its position in the list. Each entry adds exactly one type,
      // placeholders included, so the number stays a valid index into experimentTypes_;
      // getFlyTypeByExperimentId and hasLevel rely on that.
      const int type = static_cast<int>(i);
      std::unique_ptr<ExperimentType> experiment;
      // A placeholder gets no levels and needs no stars, but still takes its number and reads its
      // fly and comics below.
      if (F::ruleBool(e, "fake")) {
        experiment = std::make_unique<ExperimentType>(type, 0, 0, true);
      } else {
        const json* levels = F::ruleArray(e, "levels");
        const int amount = levels ? static_cast<int>(levels->size()) : 0;
        for (int l = 0; l < amount; ++l) {
          const json& level = (*levels)[static_cast<size_t>(l)];
          // Level entries are checked, not kept: the type stores just their amount. The level
          // number in the error counts from 1 while the record counts from 0, so the fifth level
          // of the third entry reads "record 2: level 5: ...".
          try {
            if (level.is_object()) LevelResources::checkLevelEntry(level);
          } catch (const std::invalid_argument& error) {
            throw std::invalid_argument(fmt::format("level {}: {}", l + 1, error.what()));
          }
        }
        experiment = std::make_unique<ExperimentType>(type, amount, F::ruleInt(e, "starsNeeded"));
      }
      // getFlyType answers null for an id that no fly has, and that null is passed on without an
      // error.
      experiment->setFlyType(getFlyType(F::ruleInt(e, "flyId")));
      experiment->setComicsStartClipName(art(e, "comicsStartClip", file, false));
      experiment->setComicsEndClipName(art(e, "comicsEndClip", file, false));
      experimentTypes_.push_back(std::move(experiment));
    });
  }
}

void DataTypes::loadHamsterTypes() {
  // The method is public and may run again; HamsterType pointers handed out before then die here.
  hamsterTypes_.clear();
  // The hamsters are made in code before the file is read, because each record looks up its
  // hamster by number and fills it in.
  hamsterTypes_.push_back(std::make_unique<HamsterTypeVozuv>());
  hamsterTypes_.push_back(std::make_unique<HamsterTypeRunner>());
  hamsterTypes_.push_back(std::make_unique<HamsterTypePsycho>());
  hamsterTypes_.push_back(std::make_unique<HamsterTypeDizeviruvizo>());

  const std::string file = fileOf(dataClasses_->upgradesDataClass(), "hamsters");
  const json data = createObjectFromEmbeddedClass(file);
  const json& records = recordList(data, file);
  for (size_t i = 0; i < records.size(); ++i) {
    readRecord(file, i, [&] {
      const json& r = records[i];
      const int hamsterIndex = F::ruleInt(r, "hamster");
      // The cast is sound because hamsterTypes_ owns non-const objects; just the getter adds the
      // const.
      auto* hamster = const_cast<HamsterType*>(getHamsterType(hamsterIndex));
      if (!hamster) throw std::invalid_argument(fmt::format("no hamster {}", hamsterIndex));
      const int branch = F::ruleInt(r, "branch");
      const int level = F::ruleInt(r, "upgradeLevel");

      std::unique_ptr<UpgradeType> upgrade;
      // A negative branch marks the record of the hamster itself, so no upgrade is made. VOZUV
      // uses one class for its branches, while the others have a class per branch, with the file
      // counting from 0: RUNNER, branch 1, level 3 becomes UpgradeTypeRunnerBranch2(3).
      if (branch >= 0) {
        if (hamsterIndex == HamsterType::VOZUV) {
          upgrade = std::make_unique<UpgradeTypeVozuv>(level);
        } else if (branch == 0 || branch == 1) {
          switch (hamsterIndex) {
            case HamsterType::RUNNER:
              if (branch == 0) upgrade = std::make_unique<UpgradeTypeRunnerBranch1>(level);
              else upgrade = std::make_unique<UpgradeTypeRunnerBranch2>(level);
              break;
            case HamsterType::PSYCHO:
              if (branch == 0) upgrade = std::make_unique<UpgradeTypePsychoBranch1>(level);
              else upgrade = std::make_unique<UpgradeTypePsychoBranch2>(level);
              break;
            // Reached by a hamster that was found above and is neither VOZUV, RUNNER nor PSYCHO.
            default:
              if (branch == 0) upgrade = std::make_unique<UpgradeTypeDizeviruvizoBranch1>(level);
              else upgrade = std::make_unique<UpgradeTypeDizeviruvizoBranch2>(level);
              break;
          }
        }
      }
      // HamsterType is itself an UpgradeType, so from here on one path fills either kind. The raw
      // pointer stays good while upgrade owns the object.
      UpgradeType* target = upgrade ? upgrade.get() : hamster;
      if (!upgrade) hamster->setUnlockComicsClassName(art(r, "comicsUnlockClip", file, false));

      // Without "unlockOn" the setters are not called and the target keeps the values it was
      // constructed with.
      if (const json* unlockOn = F::ruleObject(r, "unlockOn")) {
        target->setUnlockExperiment(F::ruleInt(*unlockOn, "experiment"));
        target->setUnlockLevel(F::ruleInt(*unlockOn, "level"));
      }
      if (const json* dependency = F::ruleObject(r, "dependency")) {
        const int depBranch = F::ruleInt(*dependency, "branch");
        const int depLevel = F::ruleInt(*dependency, "upgradeLevel");
        // Searches just this hamster's upgrades added so far, so file order matters: level 2 of a
        // branch can depend on level 1 only if level 1 stands earlier. A record cannot name
        // itself, as it is added last.
        const UpgradeType* named = hamster->getUpgradeType(depBranch, depLevel);
        if (!named) {
          throw std::invalid_argument(
              fmt::format("the dependency on branch {} level {} names no earlier record", depBranch, depLevel));
        }
        target->setDependency(named);
      }
      readBuyable(*target, r, file);
      // Ownership passes to the hamster once everything has been read, so a record that fails
      // halfway is never added.
      if (upgrade) hamster->addUpgradeType(std::move(upgrade));
    });
  }
}

void DataTypes::loadBoosterTypes() {
  const std::string file = fileOf(dataClasses_->boostersDataClass(), "boosters");
  const json data = createObjectFromEmbeddedClass(file);
  const json& records = recordList(data, file);
  for (size_t i = 0; i < records.size(); ++i) {
    readRecord(file, i, [&] {
      const json& r = records[i];
      auto booster = std::make_unique<BoosterType>(F::ruleInt(r, "id"));
      readBuyable(*booster, r, file);
      booster->setItemsAmount(F::ruleInt(r, "itemsAmount"));
      booster->setPackAmount(F::ruleInt(r, "packAmount"));
      booster->setGiftsAmount(F::ruleInt(r, "giftsAmount"));
      // Collected without a look-up, unlike btnClass below and the imgClass read by readBuyable,
      // which must exist as soon as an art hook is set.
      booster->setDailyIconName(art(r, "dailyGiftIcon", file, false));
      booster->setBtnClass(art(r, "btnClass", file, true));
      // The map is keyed by id, so a later record with the same id replaces the earlier booster.
      // The id is read before the assignment takes the pointer, as std::move alone moves nothing.
      boosterTypes_[booster->id()] = std::move(booster);
    });
  }
}

void DataTypes::loadShopPackages() {
  const std::string file = fileOf(dataClasses_->shopDataClass(), "shop");
  const json data = createObjectFromEmbeddedClass(file);
  // Unlike the other rule files, this one is an object with its records under "products". The
  // pointer leads into data, which must outlive the loop.
  const json* products = nullptr;
  try {
    products = F::ruleArray(data, "products");
  } catch (const std::exception& e) {
    // This read happens outside readRecord, so the file name has to be added to the error here.
    throw DataFileError(file, e.what());
  }
  if (!products) throw DataFileError(file, "no \"products\" list");
  const json& records = recordList(*products, file);
  for (size_t i = 0; i < records.size(); ++i) {
    readRecord(file, i, [&] {
      const json& r = records[i];
      auto id = F::ruleText(r, "item");
      // The item text is the package's identity and the key for getShopPackage, so a package
      // without it ends the build.
      if (!id) throw std::invalid_argument("a package without \"item\"");
      auto package = std::make_unique<ShopPackage>(*id);
      package->setItemAmount(F::ruleInt(r, "itemAmount"));
      package->setItemBonus(F::ruleInt(r, "itemBonus"));
      package->setItemType(F::ruleText(r, "itemType"));
      package->setIconClass(art(r, "iconClass", file, false));
      package->setBestChoice(F::ruleBool(r, "bestChoice"));
      package->setCost(F::ruleReal(r, "cost"));
      package->setFree(F::ruleBool(r, "free"));
      package->setFbCost(r.value("fbCost", json()));
      package->setBonusLink(F::ruleText(r, "bonusLink"));
      package->setSale(F::ruleBool(r, "sale"));
      package->setFbObjectURL(F::ruleText(r, "fbURL"));
      package->setBonusDescriptionId(stringId(r, "freeCheeseText", file));
      shopPackages_.push_back(std::move(package));
    });
  }
}

void DataTypes::loadLifeTypes() {
  const std::string file = fileOf(dataClasses_->livesDataClass(), "lives");
  const json data = createObjectFromEmbeddedClass(file);
  const json& records = recordList(data, file);
  for (size_t i = 0; i < records.size(); ++i) {
    readRecord(file, i, [&] {
      const json& r = records[i];
      auto life = std::make_unique<LifeUpgradeType>(F::ruleInt(r, "upgradeLevel"), F::ruleInt(r, "cost"));
      if (const json* dependency = F::ruleObject(r, "dependency")) {
        const int level = F::ruleInt(*dependency, "upgradeLevel");
        // Finds just the levels already read, so a record must stand after the one it depends on.
        const LifeUpgradeType* named = getLifeUpgradeType(level);
        if (!named)
          throw std::invalid_argument(fmt::format("the dependency on level {} names no earlier record", level));
        // The pointer stays valid as lifeTypes_ grows: the vector moves its unique_ptrs, not the
        // objects they own.
        life->setDependency(named);
      }
      lifeTypes_.push_back(std::move(life));
    });
  }
}

// With repeated ids the first record in the file wins; an unknown id gives null.
const FlyType* DataTypes::getFlyType(int id) const {
  for (const auto& fly : flyTypes_) {
    if (fly->id() == id) return fly.get();
  }
  return nullptr;
}

// Null has two meanings here: the number is outside the campaign, or the experiment has no fly
// type.
const FlyType* DataTypes::getFlyTypeByExperimentId(int experiment) const {
  if (experiment < 0 || experiment >= static_cast<int>(experimentTypes_.size())) return nullptr;
  return experimentTypes_[static_cast<size_t>(experiment)]->flyType();
}

const ShopPackage* DataTypes::getShopPackage(std::string_view id) const {
  for (const auto& package : shopPackages_) {
    if (package->id() == id) return package.get();
  }
  return nullptr;
}

ShopPackage* DataTypes::getShopPackage(std::string_view id) {
  // as_const selects the const overload; without it this method would call itself without end.
  // Casting the const away is sound, as the packages are owned as non-const objects.
  return const_cast<ShopPackage*>(std::as_const(*this).getShopPackage(id));
}

const BoosterType* DataTypes::getBoosterType(int id) const {
  auto it = boosterTypes_.find(id);
  return it == boosterTypes_.end() ? nullptr : it->second.get();
}

const BoosterType* DataTypes::getDailyBooster(platform::RandomStream& random) const {
  // The 7 has to match the length of dailyBoosterTypes_. A draw of 0.5 gives 3.5, floored to index
  // 3, which is booster 4.
  const auto index = static_cast<size_t>(std::floor(random.next() * 7));
  // A draw of exactly 1 would give index 7, past the end. The result can also be null when the
  // booster file has no record with the drawn id.
  if (index >= dailyBoosterTypes_.size()) return nullptr;
  return getBoosterType(dailyBoosterTypes_[index]);
}

const HamsterType* DataTypes::getHamsterType(int type) const {
  for (const auto& hamster : hamsterTypes_) {
    if (hamster->type() == type) return hamster.get();
  }
  return nullptr;
}

const LifeUpgradeType* DataTypes::getLifeUpgradeType(int upgradeLevel) const {
  for (const auto& life : lifeTypes_) {
    if (life->upgradeLevel() == upgradeLevel) return life.get();
  }
  return nullptr;
}

const LifeUpgradeType* DataTypes::getLifeUpgradeById(int id) const {
  for (const auto& life : lifeTypes_) {
    if (life->id() == id) return life.get();
  }
  return nullptr;
}

bool DataTypes::hasLevel(int experiment, int level) const {
  // The range is checked before the number is used as an index; a negative one would turn into a
  // huge size_t.
  if (experiment < 0 || experiment >= static_cast<int>(experimentTypes_.size())) return false;
  const auto& type = *experimentTypes_[static_cast<size_t>(experiment)];
  // Levels count from 0 here: an experiment with 10 levels has 0 to 9.
  return !type.isFake() && level >= 0 && level < type.levelsAmount();
}

int64_t DataTypes::saleEnd() {
  std::tm end{};
  // tm counts years from 1900 and months from 0, so 115 and 3 mean April 2015. The hours, minutes
  // and seconds stay 0 from the initialisation.
  end.tm_year = 2015 - 1900;
  end.tm_mon = 3;
  end.tm_mday = 13;
  // Lets mktime work out whether summer time applies on that day; the 0 left by the initialisation
  // would claim that it does not.
  end.tm_isdst = -1;
  // mktime reads the fields as local time, so the moment depends on the phone's time zone. The
  // cast comes before the multiplication so that it is done in 64 bits: in UTC, 1428883200 s
  // becomes 1428883200000 ms, too large for 32.
  return static_cast<int64_t>(std::mktime(&end)) * 1000;
}

// One minute before the end this gives 60000. At exactly 0 isSaleTime already answers false.
int64_t DataTypes::getSaleTimeLeft() { return saleEnd() - platform::Clock::wallMillis(); }

}  // namespace pelloria
