// One row of the friends' high scores: a person, their best score in the level and their place.
#pragma once

#include <memory>

namespace pelloria {

class Friend;

struct HighScoreContent {
  // The person: the player record or one of its friends.
  Friend* friendRecord = nullptr;
  // Keeps a friend alive while the row lives (empty on the player's row).
  std::shared_ptr<Friend> held;
  int scores = 0;
  // The place in the sorted rows, from 0.
  int position = 0;
  int experiment = 0;
  int level = 0;
  // 1 on the player's row, else 0.
  int isPlayer = 0;
};

}  // namespace pelloria
