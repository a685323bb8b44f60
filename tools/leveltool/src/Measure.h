// Measuring a level with the game itself: the level bot plays it through the headless level
// driver, the game's field model and flight code, with many seeds side by side in processes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pelloria::leveltool {

enum class Bot { Strong, PlayerLike };

// A level as the game reads it, at its place in the campaign.
struct LevelUnderTest {
  int experiment = 1;    // from 1, as in the file names
  int index = 0;         // from 0
  nlohmann::json entry;  // the campaign entry
  std::string file;      // the level file
};

// One play, and what the tool needs of it.
struct Play {
  bool won = false;
  std::string end;  // "won", "lost N", "offer N" (the loss reason), "stuck"
  int shots = 0;
  int score = 0;
  // The highest score while the level was played (before a loss or the win's count-down).
  int topScore = 0;
  // The shot after which no poison ball was left; -1 while one was.
  int poisonGoneShot = -1;
  // The score the play reached step by step, with the least base limit (shots, or seconds)
  // that would have let it get there: under a limit of `need` the play is the same up to
  // `score`. Without a limit, `need` is 0.
  struct Step {
    int score = 0;
    int need = 0;
  };
  std::vector<Step> steps;
  // The least base limit the play's win needed (0: no limit, or no win).
  int needToWin = 0;
};

// The campaign file and level files that put the level at its place.
std::string campaignTextFor(const LevelUnderTest& level);

// One play of the level with the bot and the seed (the player never buys; free boosters are
// taken, last chances declined).
Play playLevel(const LevelUnderTest& level, Bot bot, uint64_t seed);

// The plays of the level with the seeds of attempts 0 .. plays − 1, in that order; `jobs`
// processes play them side by side.
std::vector<Play> measureLevel(const LevelUnderTest& level, Bot bot, int plays, int jobs);

// Runs `count` tasks in up to `jobs` forked processes, each task's answer one line of text
// (no newline in it), and hands back the answers in task order. One job runs them here.
std::vector<std::string> runSideBySide(int count, int jobs, const std::function<std::string(int)>& task);

// A play as one line of text and back.
std::string playText(const Play& play);
Play playFromText(const std::string& text);

}  // namespace pelloria::leveltool
