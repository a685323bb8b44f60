// The friends' best scores in one level: each friend of the reply takes its score there, and
// the level popup's score line follows.
#pragma once

#include "network/commands/FriendsCommand.h"

namespace pelloria {

class LevelProgress;

class HighScoresCommand : public FriendsCommand {
 public:
  static constexpr const char* SERVICE = "get_friends_highscores";

  // Only the level's numbers are kept: the reply may come after the level is gone.
  explicit HighScoresCommand(const LevelProgress& levelProgress);

  int experiment() const { return experiment_; }
  int level() const { return level_; }

 protected:
  // experiment, level (within the experiment), friends_highscores: the friends.
  void setParams(nlohmann::ordered_json& params) override;
  // friends_highscores: account_id, highscore.
  void onDecodedResponse(const nlohmann::json& data) override;

 private:
  int experiment_;
  int level_;
};

}  // namespace pelloria
