// The rules registry: both rule sets read back, lookups, daily booster, sale and broken files.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

#include "DataFixture.h"
#include "data/DataFileError.h"
#include "data/DataTypeClasses.h"
#include "platform/time/Clock.h"

using namespace pelloria;
using pelloria::testing::DataFixture;

namespace {

using Text = std::optional<std::string>;

// Builds the rules registry from the embedded files and reads it back through its getters, for the
// phone set and the general set. The expected values stand in tables written out by hand, so a
// changed price or name in a data file has to be changed here too. Tests that need other content
// set their overrides or hooks first and then call buildRegistry(), which drops the former
// registry before it parses again. Later tests feed broken files and missing art, and expect a
// DataFileError that names the file. DataTypes::instance is shared by the process: it points to
// the registry once built and is null after a failed build.
class DataTypesTest : public DataFixture {};

// One row serves both rule sets: only the cost differs between them, so it has two columns and the
// rest is compared with the same value twice.
struct BoosterRow {
  int id;
  int phoneCost;
  int generalCost;
  int itemsAmount;
  int packAmount;
  int giftsAmount;
  const char* btnClass;
  const char* imgClass;
  const char* title;
  const char* description;
  const char* dailyIcon;  // none for the in-level boosters
};

// Ids 1 to 7 have a daily icon and are the ones the daily draw may pick; 100 to 103 have none. The
// gap between the two groups is used below to ask for an id that doesn't exist.
const BoosterRow kBoosters[] = {
    {1, 29, 12, 1, 3, 0, "boosterBomb_btn", "boosterBomb_info", "boosterBombTitle", "boosterBombDescription",
     "bonusBoosterBomb"},
    {2, 33, 16, 1, 3, 0, "boosterColorBomb_btn", "boosterColorBomb_info", "boosterColorBombTitle",
     "boosterColorBombDescription", "bonusBoosterColorbomb"},
    {3, 27, 20, 15, 3, 0, "boosterRainbow_btn", "boosterRainbow_info", "boosterRainbowTitle",
     "boosterRainbowDescription", "bonusBoosterRainbow"},
    {4, 19, 20, 1, 3, 0, "boosterSlowdown_btn", "boosterSlowdown_info", "boosterSlowdownTitle",
     "boosterSlowdownDescription", "bonusBoosterSlowdown"},
    {5, 39, 10, 1, 3, 0, "boosterPsychobutton_btn", "boosterPsychobutton_info", "boosterPsychobuttonTitle",
     "boosterPsychobuttonDescription", "bonusBoosterPsychobutton"},
    {6, 19, 10, 1, 3, 0, "boosterMovesBalls_btn", "boosterMovesBalls_info", "boosterMovesBallsTitle",
     "boosterMovesBallsDescription", "bonusBoosterAddballs"},
    {7, 19, 10, 1, 3, 0, "boostertimeballs_btn", "boostertimeballs_info", "boostertimeballsTitle",
     "boostertimeballsDescription", "bonusBoostertimeballs"},
    {100, 9, 5, 5, 1, 3, "boosterAddballs5_btn", "boosterAddballs5_info", "boosterAddballsTitle",
     "boosterAddballs5Description", nullptr},
    {101, 9, 5, 15, 1, 5, "boosterAddtime15_btn", "boosterAddtime15_info", "boosterAddtimeTitle",
     "boosterAddtime15Description", nullptr},
    {102, 9, 5, 9, 1, 0, "boosterRollback_btn", "boosterRollback_info", "boosterRollbackTitle",
     "boosterRollbackDescription", nullptr},
    {103, 9, 5, 1, 1, 0, "boosterAntidote_btn", "boosterAntidote_info", "boosterAntidoteTitle",
     "boosterAntidoteDescription", nullptr},
};

// Turns a null pointer into an empty optional, so that "no value" in a table equals a getter
// without a value. Building a string from a null pointer would be undefined behaviour.
Text text(const char* s) { return s ? Text(s) : std::nullopt; }

TEST_F(DataTypesTest, BoostersOfBothSets) {
  for (bool phone : {true, false}) {
    SCOPED_TRACE(phone ? "phone set" : "general set");
    DataTypes& rules = buildRegistry(phone);
    // Checked before the lookups: together with a successful lookup of each row's id, the equal
    // size proves that the registry holds no extra booster.
    ASSERT_EQ(rules.boosterTypes().size(), std::size(kBoosters));
    for (const auto& row : kBoosters) {
      SCOPED_TRACE(row.id);
      const BoosterType* b = rules.getBoosterType(row.id);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->id(), row.id);
      EXPECT_EQ(b->cost(), phone ? row.phoneCost : row.generalCost);
      EXPECT_EQ(b->itemsAmount(), row.itemsAmount);
      EXPECT_EQ(b->packAmount(), row.packAmount);
      EXPECT_EQ(b->giftsAmount(), row.giftsAmount);  // absent reads 0, not the class's 3
      EXPECT_EQ(b->btnClass(), text(row.btnClass));
      EXPECT_EQ(b->imageClass(), text(row.imgClass));
      EXPECT_EQ(b->titleId(), text(row.title));
      EXPECT_EQ(b->descriptionId(), text(row.description));
      EXPECT_EQ(b->dailyIconName(), text(row.dailyIcon));
      EXPECT_TRUE(b->params().is_null());
    }
    EXPECT_EQ(rules.getBoosterType(8), nullptr);
  }
}

TEST_F(DataTypesTest, FliesAndLivesOfBothSets) {
  struct FlyRow {
    int id;
    const char *taskClip, *taskString, *ballIcon, *out, *hudTitle, *hud;
  };
  const FlyRow flies[] = {
      {0, "taskClipFly", "HUDTaskSaveTask", "BallIconFly", "flyOut", "HUDTaskSaveHeader", "hudFly"},
      {1, "taskClipSpiders", "HUDTaskSaveTask", "BallIconSpider", "spiderOut", "HUDTaskSaveHeader", "hudSpider"},
      {2, "taskClipCrystals", "HUDTaskCollectTask", "BallIconCrystall", "cyrstallOut", "HUDTaskCollectHeader",
       "hudCrystal"},
      {3, "taskClipLightnings", "HUDTaskCatchTask", "BallIconLightning", "lightningOut", "HUDTaskCatchHeader",
       "hudLightning"},
  };
  // The index is the upgrade level, so level 2 costs 999 in the phone set and 1000 in the general
  // set.
  const int phoneLives[] = {99, 499, 999, 9999};
  const int generalLives[] = {100, 500, 1000, 10000};
  for (bool phone : {true, false}) {
    SCOPED_TRACE(phone ? "phone set" : "general set");
    DataTypes& rules = buildRegistry(phone);
    ASSERT_EQ(rules.flyTypes().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      const FlyRow& row = flies[i];
      const FlyType& f = *rules.flyTypes()[i];
      EXPECT_EQ(f.id(), row.id);
      // Compares addresses: the lookup has to return the very object in the list, not an equal
      // copy, since other types point to it.
      EXPECT_EQ(rules.getFlyType(row.id), &f);
      EXPECT_EQ(f.taskClipName(), Text(row.taskClip));
      EXPECT_EQ(f.taskStringId(), Text(row.taskString));
      EXPECT_EQ(f.ballIconName(), Text(row.ballIcon));
      EXPECT_EQ(f.outAnimationName(), Text(row.out));
      EXPECT_EQ(f.hudTitleStringId(), Text(row.hudTitle));
      EXPECT_EQ(f.hudInstanceName(), Text(row.hud));
    }
    ASSERT_EQ(rules.lifeTypes().size(), 4u);
    for (int level = 0; level < 4; ++level) {
      const LifeUpgradeType* life = rules.getLifeUpgradeType(level);
      ASSERT_NE(life, nullptr);
      // A life upgrade has two keys, its level and an id of 1000 plus the level, so level 2 is
      // also found under id 1002.
      EXPECT_EQ(life->id(), 1000 + level);
      EXPECT_EQ(rules.getLifeUpgradeById(1000 + level), life);
      EXPECT_EQ(life->cost(), phone ? phoneLives[level] : generalLives[level]);
      // The upgrades form a chain in which each depends on the level before it, and level 0 on
      // nothing.
      EXPECT_EQ(life->dependency(), level == 0 ? nullptr : rules.getLifeUpgradeType(level - 1));
    }
    EXPECT_EQ(rules.getLifeUpgradeType(4), nullptr);
    // 4 is neither a level nor an id here. Ids start at 1000, and the id lookup must not fall back
    // to levels.
    EXPECT_EQ(rules.getLifeUpgradeById(4), nullptr);
  }
}

// Describes one package as both shops should show it. A free offer has no cost and no price map,
// but a text id; a paid one has a cost and a page address instead.
struct ShopRow {
  const char* item;
  int amount;
  int bonus;
  const char* icon;
  bool best;
  bool free;
  bool sale;
  const char* url;
  std::map<std::string, std::string> fbCost;  // empty: no map at all, or a map without entries
  std::optional<double> cost;
  const char* freeText;
};

// Compares the whole shop in file order. With plainNumberPrices the files give a single number as
// the price, which lands in cost() and leaves the price map present but empty. The size assertion
// comes first because the loop indexes the registry's list by the rows, and a shorter list would
// be read past its end.
void expectShop(const DataTypes& rules, const std::vector<ShopRow>& rows, bool plainNumberPrices) {
  ASSERT_EQ(rules.shopPackages().size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const ShopRow& row = rows[i];
    SCOPED_TRACE(row.item);
    const ShopPackage& p = *rules.shopPackages()[i];
    EXPECT_EQ(p.id(), row.item);
    EXPECT_EQ(rules.getShopPackage(row.item), &p);
    EXPECT_EQ(p.itemType(), Text("cheese"));
    EXPECT_EQ(p.itemAmount(), row.amount);
    EXPECT_EQ(p.itemBonus(), row.bonus);
    EXPECT_EQ(p.iconClass(), Text(row.icon));
    EXPECT_EQ(p.bestChoice(), row.best);
    EXPECT_EQ(p.free(), row.free);
    EXPECT_EQ(p.sale(), row.sale);
    EXPECT_EQ(p.fbObjectURL(), text(row.url));
    EXPECT_EQ(p.cost(), row.cost);
    EXPECT_EQ(p.bonusDescriptionId(), text(row.freeText));
    EXPECT_EQ(p.isBonusPackage(), row.free);
    // Three states have to be told apart: no map for a free offer, an empty map for a plain
    // number, and a filled map for prices by currency.
    if (row.free) {
      EXPECT_FALSE(p.fbCostMap().has_value());
    } else if (plainNumberPrices) {
      ASSERT_TRUE(p.fbCostMap().has_value());  // a single number leaves an empty map
      EXPECT_TRUE(p.fbCostMap()->empty());
    } else {
      ASSERT_TRUE(p.fbCostMap().has_value());
      // Copied into a sorted map, so the order in which the currencies stand in the file doesn't
      // matter.
      const std::map<std::string, std::string> prices(p.fbCostMap()->begin(), p.fbCostMap()->end());
      EXPECT_EQ(prices, row.fbCost);
    }
  }
}

TEST_F(DataTypesTest, ShopOfThePhoneSet) {
  using M = std::map<std::string, std::string>;
  // The cost is a value of its own and can't be worked out from the currency map: "cheese5" costs
  // 1.92 while its EUR entry is 1.6, though for the two sale packages both are equal. Exact
  // comparison of these fractions works because the same decimal text gives the same double in the
  // file and in the code.
  const std::vector<ShopRow> rows = {
      {"cheeseTwitter", 30, 0, "cheeseTwitter", false, true, false, nullptr, {}, std::nullopt, "followTwitterText"},
      {"cheeseYoutube", 30, 0, "cheeseYoutube", false, true, false, nullptr, {}, std::nullopt, "subscribeYoutubeText"},
      {"cheeseFacebook", 30, 0, "cheeseFacebook", false, true, false, nullptr, {}, std::nullopt, "likeFacebookText"},
      {"cheeseeasteregg", 100, 0, "cheeseEasterEgg", true, false, true, "/cheese/cheeseEasterEgg.html",
       M{{"USD", "1"}, {"EUR", "0.96"}, {"GBP", "0.68"}}, 0.96, nullptr},
      {"cheeseeasterbunny", 200, 0, "cheeseEasterBunny", true, false, true, "/cheese/cheeseEasterBunny.html",
       M{{"USD", "1.8"}, {"EUR", "1.73"}, {"GBP", "1.21"}}, 1.73, nullptr},
      {"cheese5", 100, 0, "cheeseTiny", false, false, false, "/cheese/cheese1_5.html",
       M{{"USD", "2"}, {"EUR", "1.6"}, {"GBP", "1.28"}}, 1.92, nullptr},
      {"cheese50", 715, 215, "cheeseHalf", false, false, false, "/cheese/cheese3_5.html",
       M{{"USD", "10"}, {"EUR", "7.98"}, {"GBP", "6.38"}}, 9.48, nullptr},
      {"cheese10", 285, 35, "cheeseSmall", false, false, false, "/cheese/cheese2_5.html",
       M{{"USD", "5"}, {"EUR", "3.99"}, {"GBP", "3.19"}}, 4.74, nullptr},
      {"cheese100", 2150, 900, "cheeseOne", false, false, false, "/cheese/cheese4_5.html",
       M{{"USD", "25"}, {"EUR", "19.96"}, {"GBP", "15.95"}}, 23.70, nullptr},
      {"cheese250", 5000, 2500, "cheeseOneHalf", false, false, false, "/cheese/cheese5_5.html",
       M{{"USD", "50"}, {"EUR", "39.92"}, {"GBP", "31.91"}}, 47.40, nullptr},
  };
  expectShop(buildRegistry(true), rows, false);
}

TEST_F(DataTypesTest, ShopOfTheGeneralSet) {
  const std::vector<ShopRow> rows = {
      {"cheeseTwitter", 30, 0, "cheeseTwitter", false, true, false, nullptr, {}, std::nullopt, "followTwitterText"},
      {"cheeseYoutube", 30, 0, "cheeseYoutube", false, true, false, nullptr, {}, std::nullopt, "subscribeYoutubeText"},
      {"cheese5", 10, 0, "cheeseTiny", false, false, false, "/cheese/cheese1.html", {}, 3, nullptr},
      {"cheese100", 150, 20, "cheeseOne", false, false, false, "/cheese/cheese4.html", {}, 39, nullptr},
      {"cheese10", 20, 0, "cheeseSmall", false, false, false, "/cheese/cheese2.html", {}, 6, nullptr},
      {"cheese250", 300, 50, "cheeseOneHalf", false, false, false, "/cheese/cheese5.html", {}, 75, nullptr},
      {"cheese50", 70, 7, "cheeseHalf", false, false, false, "/cheese/cheese3.html", {}, 19, nullptr},
      {"cheese500", 600, 137, "cheeseTwo", true, false, false, "/cheese/cheese6.html", {}, 139, nullptr},
  };
  DataTypes& rules = buildRegistry(false);
  expectShop(rules, rows, true);
  // "cheeseFacebook" is an offer of the phone set alone, so finding it here would mean that the
  // shop files were mixed up.
  EXPECT_EQ(rules.getShopPackage("cheeseFacebook"), nullptr);
}

TEST_F(DataTypesTest, ExperimentsFromTheCampaign) {
  DataTypes& rules = buildRegistry();
  ASSERT_EQ(rules.experimentTypes().size(), 3u);
  const ExperimentType& first = *rules.experimentTypes()[0];
  // type() equals the entry's place in the list counted from zero: 0 here and 2 for the
  // placeholder, whose title is "3".
  EXPECT_EQ(first.type(), 0);
  EXPECT_EQ(first.levelsAmount(), 10);
  EXPECT_EQ(first.keysNeeded(), 0);
  EXPECT_FALSE(first.isFake());
  // The campaign text has no key for this cost, so the 5 doesn't come from the file.
  EXPECT_EQ(first.unlockKeyCost(), 5);
  EXPECT_EQ(first.flyType(), rules.getFlyType(0));
  EXPECT_EQ(first.comicsStartClipName(), Text("cutsceneComicsExp1Start"));
  EXPECT_EQ(first.comicsEndClipName(), Text("cutsceneComicsExp1End"));

  const ExperimentType& second = *rules.experimentTypes()[1];
  EXPECT_EQ(second.levelsAmount(), 4);
  // The number of keys is read from "starsNeeded", which is 3 in the second entry. The "keys" of
  // the single levels are not added up for it.
  EXPECT_EQ(second.keysNeeded(), 3);
  EXPECT_EQ(second.comicsEndClipName(), std::nullopt);
  EXPECT_EQ(rules.getFlyTypeByExperimentId(1), rules.getFlyType(1));

  // A placeholder has no levels and needs no keys, whatever the entry holds.
  const ExperimentType& fake = *rules.experimentTypes()[2];
  EXPECT_TRUE(fake.isFake());
  // The placeholder's entry lists one level and asks for 7 stars, yet both read 0. Code that walks
  // levels or checks keys therefore needs no special case for it.
  EXPECT_EQ(fake.levelsAmount(), 0);
  EXPECT_EQ(fake.keysNeeded(), 0);
  EXPECT_EQ(fake.type(), 2);

  EXPECT_EQ(rules.getFlyTypeByExperimentId(3), nullptr);
  EXPECT_EQ(rules.getFlyTypeByExperimentId(-1), nullptr);
  // Both arguments count from zero, so the ten levels of the first experiment end at 9. An
  // experiment past the end of the list gives false, not an exception.
  EXPECT_TRUE(rules.hasLevel(0, 9));
  EXPECT_FALSE(rules.hasLevel(0, 10));
  EXPECT_TRUE(rules.hasLevel(1, 3));
  EXPECT_FALSE(rules.hasLevel(2, 0));  // the placeholder
  EXPECT_FALSE(rules.hasLevel(3, 0));
  EXPECT_EQ(DataTypes::instance, &rules);
}

TEST_F(DataTypesTest, TitlesInTheCurrentLanguageOrNull) {
  DataTypes& rules = buildRegistry();
  const BoosterType& bomb = *rules.getBoosterType(1);
  EXPECT_EQ(bomb.title(), "null");  // no string tables yet
  // The hook is set after the registry was built, and the same booster object answers differently
  // from then on. Texts are looked up at each call and not stored, which is what lets them follow
  // the language.
  DataHooks::current().getString = [](std::string_view id) -> std::optional<std::string> {
    if (id == "boosterBombTitle") return "Bomb";
    if (id == "HUDTaskSaveTask") return "Free N flies";
    return std::nullopt;
  };
  EXPECT_EQ(bomb.title(), "Bomb");
  EXPECT_EQ(bomb.description(), "null");
  // This booster has no title id at all, and still gives the text "null" like one whose id has no
  // translation.
  BoosterType untitled(9);
  EXPECT_EQ(untitled.title(), "null");
  EXPECT_EQ(rules.getFlyType(0)->taskString(), Text("Free N flies"));
  // Fly types report a missing text differently from boosters: an empty optional, not the word
  // "null". Fly 2 uses "HUDTaskCollectTask", which the hook doesn't know.
  EXPECT_EQ(rules.getFlyType(2)->taskString(), std::nullopt);
}

// The two files treat duplicates in opposite ways. A later booster with the same id replaces the
// earlier one, so three records leave two boosters and id 1 costs 7. The shop keeps its three
// records, and a lookup by name returns the first, with 100 and not 999.
TEST_F(DataTypesTest, LaterBoosterReplacesAndFirstPackageIsFound) {
  EmbeddedFiles::setOverride("boosters_fb_config", std::string(R"([
    {"id": 1, "cost": 4, "comment": "replaced below"},
    {"id": 1, "cost": 7, "itemsAmount": 2},
    {"id": 100, "cost": 9}
  ])"));
  EmbeddedFiles::setOverride("shop_fb_config", std::string(R"({"products": [
    {"item": "cheese5", "itemAmount": 100},
    {"item": "cheese5", "itemAmount": 999},
    {"item": "bonus", "free": true, "bonusLink": "https://example.org/page"}
  ]})"));
  DataTypes& rules = buildRegistry();
  EXPECT_EQ(rules.boosterTypes().size(), 2u);
  EXPECT_EQ(rules.getBoosterType(1)->cost(), 7);
  EXPECT_EQ(rules.getBoosterType(1)->itemsAmount(), 2);
  EXPECT_EQ(rules.getBoosterType(100)->packAmount(), 0);  // absent reads 0, not the class's 3
  EXPECT_EQ(rules.getShopPackage("cheese5")->itemAmount(), 100);
  EXPECT_EQ(rules.shopPackages().size(), 3u);
  // A free offer's page is a setting when one is set.
  const ShopPackage* bonus = rules.getShopPackage("bonus");
  EXPECT_EQ(bonus->bonusLink(), Text("https://example.org/page"));
  // The setting wins over the link in the file and is asked for at each call, so it also takes
  // effect for a registry that already exists.
  DataHooks::current().bonusLinkSetting = [](std::string_view id) -> std::optional<std::string> {
    if (id == "bonus") return "https://example.org/setting";
    return std::nullopt;
  };
  EXPECT_EQ(bonus->bonusLink(), Text("https://example.org/setting"));
  EXPECT_EQ(rules.getShopPackage("cheese5")->bonusLink(), std::nullopt);  // a paid package has none
}

TEST_F(DataTypesTest, DailyBoosterIsOneOfTheSevenWithEqualChances) {
  DataTypes& rules = buildRegistry();
  EXPECT_EQ(rules.dailyBoosterTypes(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  // A fixed seed keeps the draws the same from run to run, so the tolerance below can't fail by
  // chance.
  platform::RandomStream random(7);
  std::map<int, int> counts;
  const int draws = 7000;
  for (int i = 0; i < draws; ++i) {
    const BoosterType* b = rules.getDailyBooster(random);
    ASSERT_NE(b, nullptr);
    ++counts[b->id()];
  }
  ASSERT_EQ(counts.size(), 7u);
  for (const auto& [id, n] : counts) {
    EXPECT_GE(id, 1);
    EXPECT_LE(id, 7);
    // The expected count is 7000 / 7 = 1000 for each booster. The standard deviation is about 29
    // (the root of 7000 · 1/7 · 6/7), so 150 allows roughly five of them and still catches a
    // booster that is clearly favoured.
    EXPECT_NEAR(n, draws / 7, 150) << id;
  }
  EXPECT_EQ(rules.dailyBoosterTypes().size(), 7u);  // the list is left whole
}

TEST_F(DataTypesTest, SaleEndsAtTheStartOf13April2015) {
  const int64_t end = DataTypes::saleEnd();
  // The sale end is in milliseconds, time_t in seconds. The check goes through local time, because
  // the sale ends at midnight on the player's own clock and not in UTC.
  std::time_t t = static_cast<std::time_t>(end / 1000);
  std::tm local{};
  localtime_r(&t, &local);
  // tm counts years from 1900 and months from zero, so 115 is 2015 and 3 is April.
  EXPECT_EQ(local.tm_year, 115);
  EXPECT_EQ(local.tm_mon, 3);
  EXPECT_EQ(local.tm_mday, 13);
  EXPECT_EQ(local.tm_hour, 0);
  EXPECT_EQ(local.tm_min, 0);

  platform::Clock::useManualTime(end - 1000);
  EXPECT_EQ(DataTypes::getSaleTimeLeft(), 1000);
  EXPECT_TRUE(DataTypes::isSaleTime());
  // At the end itself no time is left and the sale is over: the boundary belongs to the time after
  // it.
  platform::Clock::useManualTime(end);
  EXPECT_FALSE(DataTypes::isSaleTime());
  platform::Clock::useManualTime(end + 5000);
  // The time left isn't cut off at zero but goes negative, so callers that show it should ask
  // isSaleTime() first.
  EXPECT_EQ(DataTypes::getSaleTimeLeft(), -5000);
  EXPECT_FALSE(DataTypes::isSaleTime());
  platform::Clock::useRealTime();
}

TEST_F(DataTypesTest, EmbeddedReaderParsesAnewEachTime) {
  EmbeddedFiles::setOverride("list_fixture", std::string("[1, {\"a\": 2}]"));
  EmbeddedFiles::setOverride("object_fixture", std::string("{\"b\": [3], \"a\": 1}"));
  const auto list = DataTypes::createObjectFromEmbeddedClass("list_fixture");
  EXPECT_TRUE(list.is_array());
  EXPECT_EQ(list[1]["a"], 2);
  auto object = DataTypes::createObjectFromEmbeddedClass("object_fixture");
  EXPECT_TRUE(object.is_object());
  // Changes the returned object and reads the file again: the list has one entry as before, so
  // callers own what they get and can't spoil it for others.
  object["b"].push_back(4);
  EXPECT_EQ(DataTypes::createObjectFromEmbeddedClass("object_fixture")["b"].size(), 1u);
  // Key order kept where asked for.
  const auto ordered = DataTypes::createObjectFromEmbeddedClass<nlohmann::ordered_json>("object_fixture");
  EXPECT_EQ(ordered.begin().key(), "b");
}

TEST_F(DataTypesTest, BrokenFilesStopTheBuildNamingTheFile) {
  // The reason is only a part of the expected message, so the wording around it may change without
  // touching the table.
  struct Row {
    const char* file;
    // An empty optional as the override makes the file count as not embedded, which is a different
    // error from a file with bad content.
    std::optional<std::string> content;  // none: not embedded
    const char* reason;
  };
  // A dependency must name a record that stands earlier in the file, so the same records in the
  // wrong order are refused. Records are counted from zero in messages but levels from one: the
  // second level of the first experiment reads "record 0: level 2". The limit 2147484 is the first
  // whole number whose thousandfold passes the largest 32-bit int, 2147483647, while 2147483 still
  // fits. A boolean isn't taken for an integer either.
  const Row rows[] = {
      {"boosters_fb_config", std::string("[{\"id\": 1,"), "not valid JSON"},
      {"boosters_fb_config", std::nullopt, "not embedded"},
      {"boosters_fb_config", std::string("{\"id\": 1}"), "not a list of records"},
      {"boosters_fb_config", std::string("[{\"id\": 1, \"cost\": \"cheap\"}]"),
       "record 0: key \"cost\" is not an integer"},
      {"shop_fb_config", std::string("[]"), "no \"products\" list"},
      {"shop_fb_config", std::string("{\"products\": [{\"itemAmount\": 5}]}"), "without \"item\""},
      {"flies_config", std::string("[{\"id\": 0, \"ballIconName\": 5}]"), "is not a text"},
      {"lives_fb_config", std::string("[{\"upgradeLevel\": 1, \"cost\": 1, \"dependency\": {\"upgradeLevel\": 0}}]"),
       "names no earlier record"},
      {"hamsters_fb_config",
       std::string(
           "[{\"hamster\": 1, \"branch\": 0, \"upgradeLevel\": 1, \"dependency\": {\"branch\": 0, \"upgradeLevel\": 0}, "
           "\"params\": {}}, {\"hamster\": 1, \"branch\": 0, \"upgradeLevel\": 0, \"params\": {}}]"),
       "names no earlier record"},
      {"hamsters_fb_config", std::string("[{\"hamster\": 4, \"branch\": -1, \"upgradeLevel\": -1}]"), "no hamster 4"},
      {"hamsters_fb_config", std::string("[{\"hamster\": 2, \"branch\": 1, \"upgradeLevel\": 0}]"), "has no params"},
      {"hamsters_fb_config",
       std::string("[{\"hamster\": 3, \"branch\": 0, \"upgradeLevel\": 0, \"params\": {\"chargeTime\": true}}]"),
       "\"chargeTime\" is not an integer"},
      {"experiments_config", std::string("{\"levels\": []}"), "no \"experiments\" list"},
      {"experiments_config", std::string("{\"experiments\": [{\"starsNeeded\": \"3\"}]}"),
       "record 0: key \"starsNeeded\""},
      {"experiments_config",
       std::string(R"({"experiments": [{"levels": [{}, {"restriction": {"type": 2, "amount": 2147484}}]}]})"),
       "record 0: level 2: the time limit 2147484 is out of range"},
      {"experiments_config",
       std::string(R"({"experiments": [{}, {"levels": [{"restriction": {"type": 2, "amount": -5}}]}]})"),
       "record 1: level 1: the time limit -5 is out of range"},
      {"experiments_config",
       std::string(R"({"experiments": [{"levels": [{"restriction": {"type": 2, "amount": 1e12}}]}]})"),
       "the time limit 1000000000000.0 is out of range"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.file) + ": " + row.reason);
    startOver();
    // The small campaign goes in first and the row's file second, so that a row about the campaign
    // file replaces it, while the other rows fail for their own file and not for the campaign.
    EmbeddedFiles::setOverride(LevelResources::CAMPAIGN_FILE, std::string(pelloria::testing::kCampaign));
    EmbeddedFiles::setOverride(row.file, row.content);
    try {
      DataTypes rules(std::make_unique<DataTypeFBClasses>());
      // Reached only if the constructor didn't throw; without it a file that was wrongly accepted
      // would pass the test silently.
      ADD_FAILURE() << "built a registry from a broken file";
    } catch (const DataFileError& e) {
      EXPECT_EQ(e.file(), row.file);
      EXPECT_NE(std::string(e.what()).find(row.file), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(row.reason), std::string::npos) << e.what();
    }
    // A constructor that throws must not leave the shared pointer set, or it would point to an
    // object that was never finished.
    EXPECT_EQ(DataTypes::instance, nullptr);
  }
}

TEST_F(DataTypesTest, ArtLookedUpWhileBuildingMustExist) {
  std::set<std::string> asked;
  // Notes each name it is asked for and refuses a single one, so the test sees both which art is
  // looked up during the build and that one gap stops it.
  DataHooks::current().hasArtClass = [&](std::string_view name) {
    asked.insert(std::string(name));
    return name != "boosterRollback_btn";
  };
  try {
    buildRegistry();
    ADD_FAILURE() << "built with missing art";
  } catch (const DataFileError& e) {
    EXPECT_EQ(e.file(), "boosters_fb_config");
    EXPECT_NE(std::string(e.what()).find("boosterRollback_btn"), std::string::npos);
  }
  // The build stopped over a booster's art, yet a hamster picture had been asked for too. Names of
  // clips made later, such as "hudFly", are not looked up during the build, so their absence can't
  // stop it.
  EXPECT_TRUE(asked.count("imgVozuv0"));
  EXPECT_TRUE(asked.count("boosterBomb_info"));
  EXPECT_FALSE(asked.count("hudFly"));  // made later, when shown

  DataHooks::current().hasArtClass = [](std::string_view) { return true; };
  DataTypes& rules = buildRegistry();
  // Asked again once the art has come: the first missing class names its file and record.
  EXPECT_NO_THROW(rules.checkArt());
  // The registry stays as it was built; only the answer of the hook changes. checkArt() has to ask
  // the hook again and must not rely on what the build found.
  DataHooks::current().hasArtClass = [](std::string_view name) { return name != "imgRunnerCookies"; };
  try {
    rules.checkArt();
    ADD_FAILURE() << "checked with missing art";
  } catch (const DataFileError& e) {
    EXPECT_EQ(e.file(), "hamsters_fb_config");
    // The message identifies the record by its three keys, written as JSON with the keys in sorted
    // order, since a hamster record has no single id.
    EXPECT_NE(std::string(e.what()).find(
                  R"(the record {"branch":1,"hamster":1,"upgradeLevel":0} names the art class "imgRunnerCookies")"),
              std::string::npos)
        << e.what();
  }
  DataHooks::current().hasArtClass = [](std::string_view) { return true; };
  const auto& art = rules.artNames();
  // Matches name, file and the flag together. The flag is true for art looked up during the build
  // and false for names that are only recorded for later use.
  auto has = [&](const char* name, const char* file, bool lookedUp) {
    return std::any_of(art.begin(), art.end(), [&](const DataTypes::NamedResource& a) {
      return a.name == name && a.file == file && a.lookedUpAtBuild == lookedUp;
    });
  };
  EXPECT_TRUE(has("boosterRollback_btn", "boosters_fb_config", true));
  EXPECT_TRUE(has("imgDizeviruvizoRewind", "hamsters_fb_config", true));
  EXPECT_TRUE(has("cutsceneComicsRunner", "hamsters_fb_config", false));
  EXPECT_TRUE(has("cheeseOneHalf", "shop_fb_config", false));
  EXPECT_TRUE(has("bonusBoosterBomb", "boosters_fb_config", false));
  EXPECT_TRUE(has("BallIconSpider", "flies_config", false));
  EXPECT_TRUE(has("cutsceneComicsExp1End", "experiments_config", false));
  const auto& strings = rules.stringIds();
  // Compares whole records, so the fourth field must be empty as well, unlike in the art check
  // above, which leaves that field out.
  EXPECT_NE(std::find(strings.begin(), strings.end(),
                      DataTypes::NamedResource{"likeFacebookText", "shop_fb_config", false, {}}),
            strings.end());
}

TEST_F(DataTypesTest, TheBaseSetNamesNoFile) {
  // The base class gives no file names, so a registry can be built only from one of the derived
  // sets, and trying the base fails like a broken file.
  EXPECT_THROW(DataTypes(std::make_unique<DataTypeClasses>()), DataFileError);
  EXPECT_EQ(DataTypes::instance, nullptr);
}

}  // namespace
