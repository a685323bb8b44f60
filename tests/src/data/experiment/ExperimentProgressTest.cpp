// An experiment's progress: unlocking levels and the experiment, clearing, local and server forms.
#include <gtest/gtest.h>

#include "../DataFixture.h"
#include "data/experiment/ExperimentProgress.h"

using namespace pelloria;
using nlohmann::json;
using pelloria::testing::DataFixture;

namespace {

// The player's experiments over the small campaign, reachable through the hooks.
class ExperimentProgressTest : public DataFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    buildRegistry();
    for (const auto& type : registry->experimentTypes()) {
      auto e = std::make_unique<ExperimentProgress>(type.get());
      if (!type->isFake()) e->createEmptyLevelProgress();
      experiments.push_back(std::move(e));
    }
    experiments[0]->setUnlocked(true);
    DataHooks::current().experimentProgressAt = [this](int i) -> ExperimentProgress* {
      if (i < 0 || i >= static_cast<int>(experiments.size())) return nullptr;
      return experiments[static_cast<size_t>(i)].get();
    };
  }
  void TearDown() override {
    experiments.clear();
    DataFixture::TearDown();
  }

  // Levels as letters: L locked, U unlocked, P unlocked and passed.
  static void setLevels(ExperimentProgress& e, const std::string& states) {
    for (size_t i = 0; i < states.size(); ++i) {
      LevelProgress& level = *e.levelProgresses()[i];
      level.setLocked(states[i] == 'L');
      if (states[i] == 'P') level.setScores(level.targetScores().front());
    }
  }
  static std::string levels(const ExperimentProgress& e) {
    std::string out;
    for (const auto& level : e.levelProgresses()) out += level->locked() ? 'L' : (level->isPassed() ? 'P' : 'U');
    return out;
  }

  std::vector<std::unique_ptr<ExperimentProgress>> experiments;
};

TEST_F(ExperimentProgressTest, UpdateLevelStatesOpensAtMostOneLevelPastTheLastPassed) {
  struct Row {
    bool open;
    const char* before;
    const char* after;
  };
  const Row rows[] = {
      {true, "LLLLLLLLLL", "ULLLLLLLLL"},   // level 0 of an open experiment, even if stored locked
      {true, "PPPPLLLLLL", "PPPPULLLLL"},   // one level after the last passed one
      {true, "PPULLLLLLL", "PPULLLLLLL"},   // an unpassed level opens nothing
      {false, "LLLLLLLLLL", "LLLLLLLLLL"},  // a closed experiment stays closed
      {true, "LPLLLLLLLL", "UPULLLLLLL"},   // level 0 reopened, then the one after the passed one
      {true, "PULPLLLLLL", "PULPULLLLL"},  {true, "PPPPPPPPPP", "PPPPPPPPPP"}, {true, "PPPPPPPPPL", "PPPPPPPPPU"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.before);
    ExperimentProgress& e = *experiments[1 - 1];
    e.createEmptyLevelProgress();
    e.setUnlocked(r.open);
    setLevels(e, r.before);
    e.updateLevelStates();
    EXPECT_EQ(levels(e), r.after);
  }
  // Passing the newly opened level opens the next one at the next call, not before.
  ExperimentProgress& e = *experiments[0];
  e.createEmptyLevelProgress();
  e.updateLevelStates();
  EXPECT_EQ(levels(e), "ULLLLLLLLL");
  e.getLevelProgress(0)->setScores(600);
  EXPECT_EQ(levels(e), "PLLLLLLLLL");
  e.updateLevelStates();
  e.updateLevelStates();
  EXPECT_EQ(levels(e), "PULLLLLLLL");
  // A placeholder has no levels and nothing to open.
  experiments[2]->setUnlocked(true);
  experiments[2]->updateLevelStates();
  EXPECT_TRUE(experiments[2]->levelProgresses().empty());
  EXPECT_EQ(experiments[2]->getLevelProgress(0), nullptr);
  EXPECT_EQ(experiments[2]->getLastUnlockedLevelProgress(), nullptr);
  EXPECT_FALSE(experiments[2]->isAllLevelsPassed());
}

TEST_F(ExperimentProgressTest, LevelsOfAnExperiment) {
  ExperimentProgress& e = *experiments[0];
  EXPECT_EQ(e.getLastUnlockedLevelProgress(), nullptr);  // level 0 locked
  setLevels(e, "PPULLLLLLL");
  EXPECT_EQ(e.getLastUnlockedLevelProgress(), e.getLevelProgress(2));
  setLevels(e, "PPPPPPPPPU");
  EXPECT_EQ(e.getLastUnlockedLevelProgress(), e.getLevelProgress(9));
  EXPECT_FALSE(e.isAllLevelsPassed());
  e.getLevelProgress(9)->setScores(1);
  EXPECT_TRUE(e.isAllLevelsPassed());
  e.setUnlocked(false);
  EXPECT_FALSE(e.isAllLevelsPassed());
  EXPECT_TRUE(e.isLastLevel(9));
  EXPECT_FALSE(e.isLastLevel(8));
  EXPECT_EQ(e.getLevelProgress(10), nullptr);
  EXPECT_EQ(e.getLevelProgress(-1), nullptr);

  e.getLevelProgress(9)->addKey(1, 1);
  e.getLevelProgress(3)->addKey(2, 2);
  EXPECT_EQ(e.keys(), 2);
  // Stars count the wins of this run only (nine first stars; level 9 won without a star).
  EXPECT_EQ(e.stars(), 9);
  ExperimentProgress restored(registry->experimentTypes()[0].get());
  restored.createEmptyLevelProgress();
  restored.decode(e.encode());
  EXPECT_EQ(restored.stars(), 0);
  EXPECT_EQ(restored.getLevelProgress(0)->maxStars(), 1);
  EXPECT_EQ(restored.keys(), 2);

  EXPECT_EQ(experiments[0]->prevExperiment(), nullptr);
  EXPECT_EQ(experiments[0]->nextExperiment(), experiments[1].get());
  EXPECT_EQ(experiments[2]->nextExperiment(), nullptr);
}

TEST_F(ExperimentProgressTest, OpeningByKeysTicketsOrCheese) {
  ExperimentProgress& second = *experiments[1];  // needs 3 keys
  struct Row {
    int keys;
    bool enough;
    int cost;
    bool allCollected;
  };
  for (const Row& r :
       {Row{0, false, 15, false}, Row{1, false, 10, false}, Row{3, true, 0, true}, Row{4, true, 0, false}}) {
    SCOPED_TRACE(r.keys);
    LevelProgress& last = *experiments[0]->getLevelProgress(9);
    last.clear();
    for (int k = 0; k < r.keys; ++k) last.addKey(k, 0);
    EXPECT_EQ(second.isKeysEnough(), r.enough);
    EXPECT_EQ(second.unlockCost(), r.cost);
    EXPECT_EQ(second.isAllKeysCollected(), r.allCollected);
  }
  // The first experiment has no previous one.
  EXPECT_TRUE(experiments[0]->isKeysEnough());
  EXPECT_EQ(experiments[0]->unlockCost(), 0);
  EXPECT_FALSE(experiments[0]->isAllKeysCollected());

  second.addTicked("17");
  second.addTicked("17");
  EXPECT_EQ(second.tickets().size(), 1u);
  EXPECT_TRUE(second.hasTicked("17"));
  EXPECT_FALSE(second.hasAllTickets());
  second.addTicked("18");
  second.addTicked("abc");
  EXPECT_TRUE(second.hasAllTickets());

  second.setComicsSeen(true);
  second.unlockByCheese(15);
  EXPECT_TRUE(second.unlocked());
  EXPECT_TRUE(second.justUnlocked());
  EXPECT_FALSE(second.comicsSeen());
  EXPECT_EQ(second.cheeseUsedToUnlock(), 15);
  EXPECT_FALSE(second.getLevelProgress(0)->locked());
  EXPECT_TRUE(second.getLevelProgress(1)->locked());
  second.setUnlocked(true);
  EXPECT_FALSE(second.justUnlocked());
}

TEST_F(ExperimentProgressTest, ClearBeforeAServerRecord) {
  for (auto& e : experiments) {
    e->unlockByCheese(5);
    e->setComicsSeen(true);
    e->addTicked("1");
    if (auto* level = e->getLevelProgress(0)) level->setScores(100);
    e->clear();
  }
  EXPECT_TRUE(experiments[0]->unlocked());
  EXPECT_FALSE(experiments[1]->unlocked());
  EXPECT_FALSE(experiments[1]->justUnlocked());
  for (auto& e : experiments) {
    EXPECT_EQ(e->cheeseUsedToUnlock(), 0);
    EXPECT_TRUE(e->tickets().empty());
    EXPECT_TRUE(e->comicsSeen());
    if (auto* level = e->getLevelProgress(0)) {
      EXPECT_EQ(level->scores(), 0);
    }
  }
  EXPECT_FALSE(experiments[0]->getLevelProgress(0)->locked());
  EXPECT_TRUE(experiments[1]->getLevelProgress(0)->locked());
}

TEST_F(ExperimentProgressTest, LocalEntry) {
  ExperimentProgress& second = *experiments[1];
  second.unlockByCheese(10);
  second.setComicsSeen(true);
  second.addTicked("5");
  second.getLevelProgress(0)->setScores(900);
  const json entry = second.encode();  // opens level 1 first
  EXPECT_EQ(entry["unlocked"], true);
  EXPECT_EQ(entry["type"], 1);
  EXPECT_EQ(entry["comicsSeen"], true);
  EXPECT_EQ(entry["tickets"], json::array({"5"}));
  ASSERT_EQ(entry["levels"].size(), 4u);
  EXPECT_EQ(entry["levels"][1]["locked"], false);
  EXPECT_EQ(entry["levels"][2]["locked"], true);
  EXPECT_FALSE(entry.contains("cheeseUsedToUnlock"));
  EXPECT_EQ(experiments[2]->encode()["levels"], json::array());

  ExperimentProgress restored(registry->experimentTypes()[1].get());
  restored.createEmptyLevelProgress();
  restored.setJustUnlocked(true);
  restored.decode(entry);
  EXPECT_EQ(restored.encode(), entry);
  EXPECT_FALSE(restored.justUnlocked());
  EXPECT_EQ(restored.cheeseUsedToUnlock(), 0);  // not stored locally
  EXPECT_EQ(restored.getLevelProgress(0)->scores(), 900);

  // Tickets that are not a list become empty; number ids read as their text; unknown levels skipped.
  restored.decode(json::parse(
      R"({"unlocked": true, "tickets": "5", "levels": [{"level": 9, "scores": 1}, {"level": 3, "scores": 4}]})"));
  EXPECT_TRUE(restored.tickets().empty());
  EXPECT_EQ(restored.getLevelProgress(3)->scores(), 4);
  restored.decode(json::parse(R"({"tickets": [12345678901, "x", null]})"));
  EXPECT_EQ(restored.tickets(), (std::vector<std::string>{"12345678901", "x"}));
  EXPECT_FALSE(restored.unlocked());
}

TEST_F(ExperimentProgressTest, ServerCard) {
  ExperimentProgress& first = *experiments[0];
  ExperimentProgress& second = *experiments[1];
  setLevels(first, "PPULLLLLLL");
  first.unlockByCheese(0);
  second.addTicked("1001");
  second.addTicked("1002");
  DataHooks::current().serverGameId = [] { return std::optional<json>("g-1"); };
  const json card = first.encodeServer();
  EXPECT_EQ(card["game_id"], "g-1");
  EXPECT_EQ(card["id"], 0);
  EXPECT_EQ(card["tickets_used_to_unlock"], "1001,1002");
  EXPECT_EQ(card["peanuts_used_to_unlock"], 0);
  ASSERT_EQ(card["levels"].size(), 3u);  // up to the first locked level
  EXPECT_EQ(card["levels"][2]["id"], 2);
  EXPECT_EQ(second.encodeServer()["tickets_used_to_unlock"], "");
  EXPECT_FALSE(experiments[2]->encodeServer().contains("tickets_used_to_unlock"));  // the last card

  // Decoding it on a cleared record: the successor gets the two ids, the levels come back.
  for (auto& e : experiments) e->clear();
  EXPECT_TRUE(second.tickets().empty());
  EXPECT_TRUE(first.decodeServer(card));
  EXPECT_EQ(second.tickets(), (std::vector<std::string>{"1001", "1002"}));
  EXPECT_EQ(levels(first), "PPULLLLLLL");
  EXPECT_FALSE(first.decodeServer(card));  // nothing differs any more

  // An empty ticket text leaves the successor's tickets; a single id gives one ticket.
  json noTickets = card;
  noTickets["tickets_used_to_unlock"] = "";
  first.decodeServer(noTickets);
  EXPECT_EQ(second.tickets().size(), 2u);
  noTickets.erase("tickets_used_to_unlock");
  first.decodeServer(noTickets);
  EXPECT_EQ(second.tickets().size(), 2u);
  noTickets["tickets_used_to_unlock"] = "7";
  first.decodeServer(noTickets);
  EXPECT_EQ(second.tickets(), std::vector<std::string>{"7"});

  // A card listing levels 0 to 4 opens and decodes those five; the sixth stays cleared.
  second.clear();
  second.setJustUnlocked(true);
  json levelsCard = {{"id", 1}, {"peanuts_used_to_unlock", 25}, {"levels", json::array()}};
  for (int i = 0; i < 5; ++i) levelsCard["levels"].push_back({{"id", i}, {"highscore", 0}});
  levelsCard["levels"].push_back({{"id", "x"}, {"highscore", 5}});
  EXPECT_FALSE(second.decodeServer(levelsCard));  // opening and cheese do not count as changes
  EXPECT_TRUE(second.unlocked());
  EXPECT_FALSE(second.justUnlocked());
  EXPECT_EQ(second.cheeseUsedToUnlock(), 25);
  EXPECT_EQ(levels(second), "UUUU");  // the experiment has four levels; the fifth entry names none
  levelsCard["levels"][1]["highscore"] = 150;
  EXPECT_TRUE(second.decodeServer(levelsCard));
  EXPECT_EQ(second.getLevelProgress(1)->scores(), 150);
  EXPECT_FALSE(second.decodeServer(nullptr));
}

}  // namespace
