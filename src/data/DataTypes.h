// The registry of game rules that are not levels, and the reader of every embedded JSON file.
// Built once at start from the rule files: flies, experiments, hamsters with their upgrades,
// boosters, shop packages and life upgrades.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/EmbeddedFiles.h"
#include "data/DataFileError.h"
#include "data/DataTypeClasses.h"
#include "data/boosters/BoosterType.h"
#include "data/experiment/ExperimentType.h"
#include "data/fly/FlyType.h"
#include "data/hamster/types/HamsterType.h"
#include "data/lives/LifeUpgradeType.h"
#include "data/shop/ShopPackage.h"
#include "platform/time/Random.h"
#include "tarnquill/utils/Service.h"

namespace pelloria {

class DataTypes : public tarnquill::Service<DataTypes> {
 public:
  // Builds the registry from the set's files: flies, experiments, hamsters, boosters, shop,
  // lives. A missing or broken file (or art the rules name that does not exist) throws
  // DataFileError naming the file, and no registry is left behind.
  explicit DataTypes(std::unique_ptr<DataTypeClasses> dataClasses);
  ~DataTypes();
  DataTypes(const DataTypes&) = delete;
  DataTypes& operator=(const DataTypes&) = delete;

  // Reads an embedded file whole and parses it anew (an object or an array); throws
  // DataFileError naming the file when it is missing or not JSON.
  template <class Json = nlohmann::json>
  static Json createObjectFromEmbeddedClass(std::string_view name) {
    const auto bytes = EmbeddedFiles::find(name);
    if (!bytes) throw DataFileError(std::string(name), "not embedded");
    Json parsed = Json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (parsed.is_discarded()) throw DataFileError(std::string(name), "not valid JSON");
    return parsed;
  }

  const FlyType* getFlyType(int id) const;
  const FlyType* getFlyTypeByExperimentId(int experiment) const;
  const ShopPackage* getShopPackage(std::string_view id) const;
  ShopPackage* getShopPackage(std::string_view id);
  const BoosterType* getBoosterType(int id) const;
  // One of the boosters 1 to 7, each with the chance 1/7.
  const BoosterType* getDailyBooster(platform::RandomStream& random = platform::Random::play()) const;
  const HamsterType* getHamsterType(int type) const;
  const LifeUpgradeType* getLifeUpgradeType(int upgradeLevel) const;
  const LifeUpgradeType* getLifeUpgradeById(int id) const;
  // The experiment exists in the campaign, is no placeholder and has that level.
  bool hasLevel(int experiment, int level) const;

  // The end of the sale (the start of 13 April 2015, local time), in ms since the epoch.
  static int64_t saleEnd();
  // The sale's end minus the phone's clock; negative once it has passed.
  static int64_t getSaleTimeLeft();
  static bool isSaleTime() { return getSaleTimeLeft() > 0; }

  const std::vector<std::unique_ptr<ExperimentType>>& experimentTypes() const { return experimentTypes_; }
  const std::vector<std::unique_ptr<HamsterType>>& hamsterTypes() const { return hamsterTypes_; }
  const std::map<int, std::unique_ptr<BoosterType>>& boosterTypes() const { return boosterTypes_; }
  const std::vector<std::unique_ptr<ShopPackage>>& shopPackages() const { return shopPackages_; }
  const std::vector<std::unique_ptr<FlyType>>& flyTypes() const { return flyTypes_; }
  const std::vector<std::unique_ptr<LifeUpgradeType>>& lifeTypes() const { return lifeTypes_; }
  const std::vector<int>& dailyBoosterTypes() const { return dailyBoosterTypes_; }
  const DataTypeClasses& dataClasses() const { return *dataClasses_; }

  // The rate-the-app popup was offered in this run (never stored).
  bool rated = false;

  // A name the rule files give: an art class or a string id, with the file that names it.
  struct NamedResource {
    std::string name;
    std::string file;
    // Art looked up while the registry is built (the art hook answers for it).
    bool lookedUpAtBuild = false;
    // The record that names it (the record {"id":12}), for the error.
    std::string record;
    bool operator==(const NamedResource&) const = default;
  };
  // Every art class the rule files name (the art checker walks them).
  const std::vector<NamedResource>& artNames() const { return artNames_; }
  // The art looked up while building, asked again of the art hook (the game's art has come
  // since): a DataFileError naming the file and the record of the first class missing.
  void checkArt() const;
  // Every string id the rule files name.
  const std::vector<NamedResource>& stringIds() const { return stringIds_; }

  // Step 3 of the construction: the hamsters and their upgrades.
  void loadHamsterTypes();

 private:
  void build();
  void loadFlyTypes();
  void loadExperimentTypes();
  void loadBoosterTypes();
  void loadShopPackages();
  void loadLifeTypes();
  void readBuyable(BuyableDataType& item, const nlohmann::json& record, const std::string& file);
  std::optional<std::string> art(const nlohmann::json& record, const char* key, const std::string& file, bool lookUp);
  std::optional<std::string> stringId(const nlohmann::json& record, const char* key, const std::string& file);
  static std::string fileOf(const std::optional<std::string>& name, const char* what);
  static void requireArt(const NamedResource& art);
  static std::string recordName(const nlohmann::json& record);

  std::unique_ptr<DataTypeClasses> dataClasses_;
  std::vector<std::unique_ptr<ExperimentType>> experimentTypes_;
  std::vector<std::unique_ptr<HamsterType>> hamsterTypes_;
  std::map<int, std::unique_ptr<BoosterType>> boosterTypes_;
  std::vector<std::unique_ptr<ShopPackage>> shopPackages_;
  std::vector<std::unique_ptr<FlyType>> flyTypes_;
  std::vector<std::unique_ptr<LifeUpgradeType>> lifeTypes_;
  std::vector<int> dailyBoosterTypes_{1, 2, 3, 4, 5, 6, 7};
  std::vector<NamedResource> artNames_;
  std::vector<NamedResource> stringIds_;
  // Last: the object is current once the members above exist, and no longer before they go.
  Current current_{this};
};

}  // namespace pelloria
