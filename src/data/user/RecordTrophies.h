// The trophies as the player's record and the mail see them.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

namespace pelloria {

class MailMessage;

class RecordTrophies {
 public:
  virtual ~RecordTrophies() = default;

  // The ids of the won trophies, in list order (the profile's "achievements").
  virtual std::vector<int> encodeAchievements() = 0;
  // Clears every won flag, then sets those of the listed ids (null leaves none won).
  virtual void decodeAchievements(const nlohmann::json& ids) = 0;
  // Whether the first trophy of that type is won (false when there is none).
  virtual bool isAchievementWon(int type) = 0;
  // Marks the first trophy of that type won, without its reward and without a popup.
  virtual void setAchievementWon(int type) = 0;
  // Event trophies: lives bought, a mail message sent.
  virtual void onLivesBought(int lives) = 0;
  virtual void onGiftSent(const MailMessage& message) = 0;
  // After a hamster or an upgrade has been bought.
  virtual void checkForNewUpgradesAchievements() = 0;
};

}  // namespace pelloria
