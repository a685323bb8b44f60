// The friends' best scores in one level.
#include "network/commands/HighScoresCommand.h"

#include "data/level/LevelProgress.h"
#include "data/user/Friend.h"

namespace pelloria {

// Asks for the friends' scores in one level and stores them on the friends' records. Reply entries
// are read for account and score only, so the two numbers kept here both fill the request and
// decide where each score is written.
HighScoresCommand::HighScoresCommand(const LevelProgress& levelProgress)
    : FriendsCommand(SERVICE), experiment_(levelProgress.experiment()), level_(levelProgress.levelNumber()) {}

void HighScoresCommand::setParams(nlohmann::ordered_json& params) {
  params["experiment"] = experiment_;
  params["level"] = level_;
  params["friends_highscores"] = friendsParams();
}

void HighScoresCommand::onDecodedResponse(const nlohmann::json& data) {
  readEntries(data, "friends_highscores", {"account_id", "highscore"}, [this](const nlohmann::json& entry) {
    const auto score = intOf(entry, "highscore");
    // Checked before the friend is looked up, so a bad score leaves the records untouched.
    if (!score) return Entry::Malformed;
    auto friendRecord = findFriend(entry["account_id"]);
    if (!friendRecord) return Entry::Skipped;
    friendRecord->setHighScore(experiment_, level_, *score);
    return Entry::Applied;
  });
  // Refreshes of the best scores.
  if (auto* views = screens()) {
    views->updateScores();
    views->onHighScoresUpdated(experiment_, level_);
  }
}

}  // namespace pelloria
