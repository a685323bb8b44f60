// The trophy types: what each trophy of the file is won for.
#pragma once

namespace pelloria {

struct AchievementType {
  static constexpr int TYPE_SCORES = 0;
  static constexpr int TYPE_LEVEL_STARS = 1;
  static constexpr int TYPE_KEYS_AMOUNT = 2;
  static constexpr int TYPE_COMBO5 = 3;
  static constexpr int TYPE_RUNNER_BALLS = 4;
  static constexpr int TYPE_UPGRADE_VOZUV = 5;
  static constexpr int TYPE_UPGRADE_RUNNER = 6;
  static constexpr int TYPE_UPGRADE_PSYCHO = 7;
  static constexpr int TYPE_UPGRADE_WISE = 8;
  static constexpr int TYPE_SEND_LIFE = 9;
  static constexpr int TYPE_SEND_UNLOCK = 10;
  static constexpr int TYPE_EXPERIMENT_ALL_KEYS = 11;
  static constexpr int TYPE_USE_LEVEL_BOOSTER = 12;
  static constexpr int TYPE_RENEW_LIVES = 13;
  static constexpr int TYPE_DROP_BALLS = 14;
  // Flags of the free-cheese offers, kept as won trophies.
  static constexpr int TYPE_FREE_CHEESE_YOUTUBE = 20;
  static constexpr int TYPE_FREE_CHEESE_TWITTER = 21;
  static constexpr int TYPE_FREE_CHEESE_FACEBOOK = 22;
  static constexpr int TYPE_FREE_CHEESE_PRESENT = 23;

  // Stages per type: a trophy's id is type × STAGES + stage.
  static constexpr int STAGES = 5;
};

}  // namespace pelloria
