// The registry of screen text lists: every list found by its name, the lookups built from ids.
#include "configs/ScreenConfigs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace pelloria {
namespace {

// Checks the static lookups of ScreenConfigs, which need no fixture because nothing is set up or
// changed. The first test walks allConfigs() and gathers names and lists in two sets, so a name
// that stood twice, or one list shared by two names, would shrink a set below 94. The later tests
// build names from ids or pass plain indices. What has no list must give an empty result, which
// callers can pass on as "no list".
TEST(ScreenConfigsRegistry, HoldsNinetyFourDistinctLists) {
  std::set<std::string_view> names, files;
  for (const auto& [name, list] : ScreenConfigs::allConfigs()) {
    names.insert(name);
    files.insert(list);
    EXPECT_EQ(ScreenConfigs::getConfigByName(name), list);
  }
  EXPECT_EQ(names.size(), 94u);
  EXPECT_EQ(files.size(), 94u);
  EXPECT_EQ(ScreenConfigs::startScreenTexts, "starting_screen_config");
  EXPECT_EQ(ScreenConfigs::languageScreenTexts, "localization_popup_config");
  EXPECT_EQ(ScreenConfigs::mailboxScreenTexts, "maibox_screen_config");
  EXPECT_TRUE(ScreenConfigs::getConfigByName("noSuchTexts").empty());
}

TEST(ScreenConfigsRegistry, TutorialListsAreFoundByTheTutorialsIds) {
  // Every tutorial of the tutorial file, the built-in upgrade tutorial, and the custom second pages.
  int tutorialIds[] = {0,  1,  2,  3,  4,  400, 5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                       16, 17, 18, 19, 20, 21,  22, 23, 24, 50, 51, 52, 53, 54, 55, 56};
  // The id is joined to the prefix as plain decimal text, so 400 asks for "tutTexts400". Streaming
  // the id into the failure message tells which lookup came back empty.
  for (int id : tutorialIds)
    EXPECT_FALSE(ScreenConfigs::getConfigByName("tutTexts" + std::to_string(id)).empty()) << id;
  for (int id : {0, 1, 400, 11})
    EXPECT_FALSE(ScreenConfigs::getConfigByName("tutTextsLevel" + std::to_string(id)).empty()) << id;
  EXPECT_EQ(ScreenConfigs::getConfigByName("tutTexts400"), "tut_4a_Combo_clip_config");
  EXPECT_EQ(ScreenConfigs::getConfigByName("tutTextsLevel11"), "tut_11_BombCustom_clip_config");
  // Tutorial 2 has its own list but no level list, and 25 falls in the gap between 24 and 50.
  EXPECT_TRUE(ScreenConfigs::getConfigByName("tutTextsLevel2").empty());
  EXPECT_TRUE(ScreenConfigs::getConfigByName("tutTexts25").empty());
}

TEST(ScreenConfigsRegistry, ComicsListsByExperimentAndHamster) {
  // File numbers run one above the index: index 0 gives "cutComics1" and index 8 "cutComics9". The
  // rows -1 and 9 lie just outside that range. The largest int is there because a lookup that
  // added one before checking the range would overflow.
  struct Case {
    int index;
    std::string_view start, end, hamster;
  } cases[] = {
      {-1, "", "", ""},
      {0, "cutComics1_clip_config", "cutComics1end_clip_config", ""},  // Vozuv has no comics
      {1, "cutComics2_clip_config", "cutComics2end_clip_config", "cutComicsRunner_clip_config"},
      {2, "cutComics3_clip_config", "cutComics3end_clip_config", "cutComicsPsycho_clip_config"},
      {3, "cutComics4_clip_config", "cutComics4end_clip_config", "cutComicsWise_clip_config"},
      {8, "cutComics9_clip_config", "cutComics9end_clip_config", ""},
      {9, "", "", ""},
      {2147483647, "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScreenConfigs::getExperimentComicsStartConfig(c.index), c.start) << c.index;
    EXPECT_EQ(ScreenConfigs::getExperimentComicsEndConfig(c.index), c.end) << c.index;
    EXPECT_EQ(ScreenConfigs::getHamsterComicsConfig(c.index), c.hamster) << c.index;
  }
}

}  // namespace
}  // namespace pelloria
