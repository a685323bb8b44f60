// Test support for the game data: a small campaign, and hooks and caches reset around each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameStatics.h"
#include "data/EmbeddedFiles.h"
#include "data/DataHooks.h"
#include "data/DataTypeFBClasses.h"
#include "data/DataTypeGeneralClasses.h"
#include "data/DataTypes.h"
#include "data/level/LevelResources.h"
#include "data/level/LevelsData.h"

namespace pelloria::testing {

// The first experiment as shipped, a small second one with every kind of task and limit, and a
// placeholder that carries keys it must ignore.
inline const char* kCampaign = R"({
  "experiments": [
    {"title": "1", "starsNeeded": 0, "flyId": 0,
     "comicsStartClip": "cutsceneComicsExp1Start", "comicsEndClip": "cutsceneComicsExp1End",
     "levels": [
      {"title": "1", "task": {"type": 3}, "scoresNeeded": [500, 800, 1000], "keys": 0, "boosters": []},
      {"title": "2", "task": {"type": 3}, "scoresNeeded": [700, 800, 900], "keys": 0, "boosters": []},
      {"title": "3", "task": {"type": 3}, "scoresNeeded": [1800, 2300, 2800], "keys": 0, "freeBoosters": [3]},
      {"title": "4", "task": {"type": 3}, "restriction": {"type": 1, "amount": 8}, "scoresNeeded": [400, 440, 480], "keys": 0, "boosters": [3]},
      {"title": "5", "task": {"type": 2, "amount": 2000}, "scoresNeeded": [2000, 2400, 2500], "keys": 0, "boosters": [3]},
      {"title": "6", "task": {"type": 3}, "scoresNeeded": [1300, 1400, 1500], "keys": 0, "boosters": [3]},
      {"title": "7", "task": {"type": 2, "amount": 1200}, "scoresNeeded": [1200, 1500, 1800], "keys": 0, "freeBoosters": [2]},
      {"title": "8", "task": {"type": 2, "amount": 3000}, "restriction": {"type": 1, "amount": 37}, "scoresNeeded": [3000, 3500, 4000], "keys": 0, "boosters": [3, 2]},
      {"title": "9", "task": {"type": 2, "amount": 3600}, "restriction": {"type": 1, "amount": 60}, "scoresNeeded": [3600, 4000, 4200], "keys": 0, "boosters": [3, 2]},
      {"title": "10", "task": {"type": 2, "amount": 3000}, "restriction": {"type": 1, "amount": 45}, "scoresNeeded": [3000, 3500, 3900], "keys": 3, "boosters": [3, 2]}
     ]},
    {"title": "2", "starsNeeded": 3, "flyId": 1, "comicsStartClip": "cutsceneComicsExp2Start",
     "levels": [
      {"title": "Web", "descr": "free the spiders", "task": {"type": 1, "amount": 5}, "restriction": {"type": 2, "amount": 30},
       "scoresNeeded": 900, "keys": 2, "boosters": [100, 101], "freeBoosters": [1], "bonusHamster": 1},
      {"task": {"type": 3}, "restriction": {"type": 1, "amount": 20}, "scoresNeeded": [100, 200, 300]},
      {"task": {"type": 2, "amount": 1500}, "scoresNeeded": [1500, 2000, 2500], "keys": 1},
      {"restriction": {"type": 0}, "scoresNeeded": [10, 20, 30]}
     ]},
    {"title": "3", "fake": true, "starsNeeded": 7, "flyId": 2, "levels": [{"scoresNeeded": [1]}]}
  ]
})";

// Each test starts over: the small campaign, default hooks, nothing parsed or loaded.
class DataFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    startOver();
    EmbeddedFiles::setOverride(LevelResources::CAMPAIGN_FILE, std::string(kCampaign));
  }
  void TearDown() override {
    registry.reset();
    startOver();
  }
  static void startOver() { resetGameStatics(); }
  // Builds the phone set's registry (or the general one) over the small campaign.
  DataTypes& buildRegistry(bool phoneSet = true) {
    registry.reset();
    LevelResources::reset();
    if (phoneSet) {
      registry = std::make_unique<DataTypes>(std::make_unique<DataTypeFBClasses>());
    } else {
      registry = std::make_unique<DataTypes>(std::make_unique<DataTypeGeneralClasses>());
    }
    return *registry;
  }

  std::unique_ptr<DataTypes> registry;
};

}  // namespace pelloria::testing
