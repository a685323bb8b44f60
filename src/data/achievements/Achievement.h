// One stage of one trophy: its threshold, its cheese reward and whether it is won.
#pragma once

#include <optional>
#include <string>

#include "data/achievements/AchievementType.h"

namespace pelloria {

class Achievement {
 public:
  Achievement(int type, int stage) : type_(type), stage_(stage) {}
  virtual ~Achievement() = default;
  Achievement(const Achievement&) = delete;
  Achievement& operator=(const Achievement&) = delete;

  int type() const { return type_; }
  int stage() const { return stage_; }
  // The key of the stored lists of won trophies.
  int id() const { return type_ * AchievementType::STAGES + stage_; }

  // The analytics events name a trophy by its title id.
  const std::optional<std::string>& titleStringId() const { return titleStringId_; }
  void setTitleStringId(std::optional<std::string> id) { titleStringId_ = std::move(id); }
  const std::optional<std::string>& descriptionStringId() const { return descriptionStringId_; }
  void setDescriptionStringId(std::optional<std::string> id) { descriptionStringId_ = std::move(id); }
  // Texts of the current language; "null" without an id or a text.
  std::string titleString() const;
  std::string descriptionString() const;

  int amount() const { return amount_; }
  void setAmount(int amount) { amount_ = amount; }
  int reward() const { return reward_; }
  void setReward(int reward) { reward_ = reward; }
  bool hideInScreen() const { return hideInScreen_; }
  void setHideInScreen(bool hide) { hideInScreen_ = hide; }
  bool won() const { return won_; }
  void setWon(bool won) { won_ = won; }

  // Whether the trophy's condition holds now; a plain trophy is only won by an event.
  virtual bool checkForWin() { return false; }

 private:
  int type_;
  int stage_;
  std::optional<std::string> titleStringId_;
  std::optional<std::string> descriptionStringId_;
  int amount_ = 0;
  int reward_ = 0;
  bool hideInScreen_ = false;
  bool won_ = false;
};

}  // namespace pelloria
