// The tutorial file as shipped: the 33 tutorials at their levels, upgrades and hamsters, each
// with its page texts, and the manager builds every one of them.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "data/EmbeddedFiles.h"
#include "configs/ScreenConfigs.h"
#include "data/tutorial/TutorialManager.h"
#include "platform/core/Trace.h"
#include "platform/store/LocalStore.h"
#include "support/TempDir.h"

namespace pelloria {
namespace {

using nlohmann::json;

// A missing file and text that does not parse both come back as a null value, because the last
// argument turns parse exceptions off. Callers therefore check is_array() or is_object() before
// they read anything.
json embedded(const std::string& name) {
  const auto bytes = EmbeddedFiles::find(name);
  if (!bytes) return json();
  json parsed = json::parse(bytes->begin(), bytes->end(), nullptr, false);
  return parsed.is_discarded() ? json() : parsed;
}

// One record as the file must hold it; -1 and none for keys it does not carry.
struct Row {
  // The helpers below fill this struct by position, so the order of the fields is part of their
  // contract: a field put in the middle shifts every value after it. The absent number is -1
  // rather than 0, since experiment, level, hamster and branch all use 0 as a real index.
  int id;
  const char* type;
  const char* page;
  int experiment = -1, level = -1;
  const char* levelPage = nullptr;
  int steps = -1;
  bool clickHole = false;
  const char* skipKey = nullptr;
  const char* shade = nullptr;
  int hamster = -1, branch = -1, upgrade = -1;
  int hamsterId = -1;
};

// The list stops at level, so the fields after it keep their defaults. The shade lies beyond
// several of those and is set by name.
Row levelStart(int id, const char* page, int e, int l, const char* shade = nullptr) {
  Row r{id, "level_start", page, e, l};
  r.shade = shade;
  return r;
}
// Fills the fields in order from id to skipKey. A null key means that the record must carry no
// skipKey, while " " is a real key.
Row custom(int id, const char* page, int e, int l, const char* levelPage, int steps, bool clickHole,
           const char* key = nullptr) {
  Row r{id, "level_start_custom", page, e, l, levelPage, steps, clickHole, key};
  return r;
}
// Here e and l say where the tutorial appears and hamsterId whose it is. The separate hamster
// field stays -1, as it belongs to the bought-upgrade trigger.
Row hamster(int id, const char* page, int e, int l, int hamsterId, const char* shade) {
  Row r{id, "hamster", page, e, l};
  r.hamsterId = hamsterId;
  r.shade = shade;
  return r;
}

// The order counts: the tests compare row i with record i of the file and with tutorial i of the
// manager. That is why id 400 stands between 4 and 5, and a new tutorial needs its row at the same
// place as in the file.
const Row kRows[] = {
    custom(0, "tutBasic", 0, 0, "tutBasicCustom", 3, true),
    custom(1, "tutSwap", 0, 1, "tutSwapCustom", 1, true, " "),
    levelStart(2, "tutChameleon", 0, 2),
    levelStart(3, "tutPuzzle", 0, 3, "tutShadeRestriction"),
    levelStart(4, "tutTask", 0, 4, "tutShadeTask"),
    custom(400, "tutCombo", 0, 4, "tutComboCustom", 1, false),
    levelStart(5, "tutHardball", 0, 5),
    levelStart(6, "tutColorbomb", 0, 6),
    levelStart(7, "tutLaser", 0, 7),
    levelStart(8, "tutKeys", 0, 9),
    levelStart(9, "tutFlies", 1, 0, "tutShadeTask"),
    levelStart(10, "tutDeathball", 1, 2),
    custom(11, "tutBomb", 1, 3, "tutBombCustom", 2, true, "z"),
    levelStart(12, "tutDark", 1, 6),
    levelStart(13, "tutTime", 2, 0, "tutShadeRestriction"),
    levelStart(14, "tutSpike", 2, 2),
    levelStart(15, "tutSnowball", 3, 0),
    levelStart(16, "tutIcicle", 3, 6),
    levelStart(17, "tut8ball", 4, 0),
    levelStart(18, "tutSpeedup", 4, 7),
    levelStart(19, "tutPoisonball", 5, 0),
    levelStart(20, "tutShuriken", 5, 6),
    levelStart(21, "tutSuperhard", 6, 0),
    levelStart(22, "tutDesaturator", 6, 8),
    levelStart(23, "tutFixed", 7, 0),
    levelStart(24, "tutMagnet", 7, 3),
    [] {
      // Experiment and level stay -1 in this row, so the campaign check passes over it and the
      // hamster files are searched for hamster 0, branch 0, upgrade 1 instead.
      Row r{50, "upgrade_buy", "tutAim"};
      r.hamster = 0, r.branch = 0, r.upgrade = 1;
      return r;
    }(),
    levelStart(51, "tutPsycho", 2, 11),
    levelStart(52, "tutWise", 4, 13),
    levelStart(53, "tutRunner", 1, 7),
    hamster(54, "tutCustomFirstBomb", 1, 7, 1, "tutShadeBomb"),
    hamster(55, "tutCustomFirstButton", 2, 11, 2, "tutShadePsycho"),
    hamster(56, "tutCustomFirstHelmet", 4, 13, 3, "tutShadeWise"),
};

TEST(TutorialsContent, TheFileHoldsTheThirtyThreeTutorialsInOrder) {
  const json file = embedded(TutorialManager::FILE_NAME);
  ASSERT_TRUE(file.is_array()) << "tutorials_config is not embedded or not a JSON array";
  // This has to stop the test on a mismatch, because the loop uses the file's index to read kRows.
  ASSERT_EQ(file.size(), std::size(kRows));
  // Both helpers turn the absent marker into a null value, the same value that r.value() falls
  // back to below. Level 0 is thus compared as the number 0, and level -1 as a key that is not
  // there.
  auto text = [](const char* value) { return value ? json(value) : json(); };
  auto number = [](int value) { return value >= 0 ? json(value) : json(); };
  for (size_t i = 0; i < file.size(); ++i) {
    const Row& row = kRows[i];
    const json& r = file[i];
    SCOPED_TRACE(fmt::format("record {} (id {})", i, row.id));
    ASSERT_TRUE(r.is_object());
    for (auto it = r.begin(); it != r.end(); ++it) {
      // The comparisons below look only at keys they know, so a misspelt optional key would pass
      // as absent. This set catches it; "comment" is allowed but its text is not compared.
      static const std::set<std::string> keys = {"comment",    "id",      "type",          "pageClip", "customShade",
                                                 "experiment", "level",   "levelPageClip", "steps",    "clickHole",
                                                 "skipKey",    "hamster", "branch",        "upgrade",  "hamsterId"};
      EXPECT_TRUE(keys.count(it.key())) << "unknown key " << it.key();
    }
    EXPECT_EQ(r.value("id", json()), json(row.id));
    EXPECT_EQ(r.value("type", json()), json(row.type));
    EXPECT_EQ(r.value("pageClip", json()), json(row.page));
    EXPECT_EQ(r.value("customShade", json()), text(row.shade));
    EXPECT_EQ(r.value("experiment", json()), number(row.experiment));
    EXPECT_EQ(r.value("level", json()), number(row.level));
    EXPECT_EQ(r.value("levelPageClip", json()), text(row.levelPage));
    EXPECT_EQ(r.value("steps", json()), number(row.steps));
    // Absent and false count as the same here, unlike the other optional keys.
    EXPECT_EQ(r.value("clickHole", false), row.clickHole);
    EXPECT_EQ(r.value("skipKey", json()), text(row.skipKey));
    EXPECT_EQ(r.value("hamster", json()), number(row.hamster));
    EXPECT_EQ(r.value("branch", json()), number(row.branch));
    EXPECT_EQ(r.value("upgrade", json()), number(row.upgrade));
    EXPECT_EQ(r.value("hamsterId", json()), number(row.hamsterId));
  }
}

TEST(TutorialsContent, EveryTriggerExistsInTheCampaignAndTheHamsters) {
  const json campaign = embedded("experiments_config");
  ASSERT_TRUE(campaign.is_object() && campaign["experiments"].is_array());
  const json& experiments = campaign["experiments"];
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.id);
    if (row.experiment >= 0) {
      // Ends the test before the next line could index past the last experiment.
      ASSERT_LT(row.experiment, static_cast<int>(experiments.size()));
      const json& levels = experiments[static_cast<size_t>(row.experiment)]["levels"];
      // Levels count from 0: the row for experiment 4, level 13 needs at least 14 levels there.
      EXPECT_TRUE(levels.is_array() && row.level < static_cast<int>(levels.size())) << "no level " << row.level;
    }
  }
  // The bought-upgrade and hamster tutorials name records of both hamster files.
  for (const char* name : {"hamsters_fb_config", "hamsters_config"}) {
    const json hamsters = embedded(name);
    ASSERT_TRUE(hamsters.is_array()) << name;
    // The fallback -9 differs from every number searched for, -1 included, so a record that lacks
    // one of the three keys never matches.
    auto has = [&](int h, int b, int l) {
      for (const auto& r : hamsters)
        if (r.value("hamster", -9) == h && r.value("branch", -9) == b && r.value("upgradeLevel", -9) == l) return true;
      return false;
    };
    for (const Row& row : kRows) {
      if (row.hamster >= 0) {
        EXPECT_TRUE(has(row.hamster, row.branch, row.upgrade)) << name << " " << row.id;
      }
      if (row.hamsterId >= 0) {
        // A record for the hamster itself must store -1 for both branch and upgradeLevel; leaving
        // the keys out is not enough.
        EXPECT_TRUE(has(row.hamsterId, -1, -1)) << name << " " << row.id;
      }
    }
    // No row names this record, so the loop above would not notice its loss.
    EXPECT_TRUE(has(0, 0, 0)) << name << ": the guided first upgrade";
  }
}

TEST(TutorialsContent, TheManagerBuildsEveryTutorialWithItsTextLists) {
  test::TempDir dir;
  // The data directory and the trace capture are set before the manager exists, so that whatever
  // its constructor traces is caught.
  platform::LocalStore::setDataDirectory(dir.path());
  platform::Trace::startCapture();
  {
    TutorialManager manager;
    const auto traced = platform::Trace::captured();
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(traced.empty()) << traced.front();
    // The manager holds one tutorial more than the file, 34 for 33 rows: the specific one, which
    // comes last and has no row.
    ASSERT_EQ(manager.tutorials().size(), std::size(kRows) + 1);
    EXPECT_EQ(manager.tutorials().back().get(), manager.specificTutorial());
    EXPECT_EQ(manager.specificTutorial()->textList(), ScreenConfigs::tutUpgradeTexts);
    for (size_t i = 0; i < std::size(kRows); ++i) {
      const Tutorial& tutorial = *manager.tutorials()[i];
      SCOPED_TRACE(tutorial.id());
      EXPECT_EQ(tutorial.id(), kRows[i].id);
      EXPECT_EQ(tutorial.type(), kRows[i].type);
      EXPECT_FALSE(tutorial.textList().empty()) << "no text list tutTexts" << tutorial.id();
      // The cast gives null for tutorials of other classes, which skips the check of the second
      // text list.
      if (const auto* custom = dynamic_cast<const TutorialStartLevelCustom*>(&tutorial)) {
        EXPECT_FALSE(custom->levelTextList().empty()) << "no text list tutTextsLevel" << tutorial.id();
      }
      // The null test comes first because a std::string must not be built from a null pointer.
      EXPECT_EQ(tutorial.customShade(), kRows[i].shade ? std::optional<std::string>(kRows[i].shade) : std::nullopt);
    }
  }
  platform::Trace::stopCapture();
  // The manager is gone by now, as its block has ended, and the stores close before dir goes out
  // of scope.
  platform::LocalStore::closeAll();
  platform::LocalStore::setDataDirectory({});
}

}  // namespace
}  // namespace pelloria
