// The creature or thing a level's fly task asks the player to free or collect.
#pragma once

#include <optional>
#include <string>

namespace pelloria {

class FlyType {
 public:
  explicit FlyType(int id) : id_(id) {}

  int id() const { return id_; }
  // Picture and text of the level-task popup (the text's N is the amount).
  const std::optional<std::string>& taskClipName() const { return taskClipName_; }
  const std::optional<std::string>& taskStringId() const { return taskStringId_; }
  // Icon drawn on a ball that holds one.
  const std::optional<std::string>& ballIconName() const { return ballIconName_; }
  // Played where one is freed.
  const std::optional<std::string>& outAnimationName() const { return outAnimationName_; }
  // The head-up display's task title and clip.
  const std::optional<std::string>& hudTitleStringId() const { return hudTitleStringId_; }
  const std::optional<std::string>& hudInstanceName() const { return hudInstanceName_; }

  // The texts of the two string ids in the current language, or none.
  std::optional<std::string> taskString() const;
  std::optional<std::string> hudTitleString() const;

  void setTaskClipName(std::optional<std::string> v) { taskClipName_ = std::move(v); }
  void setTaskStringId(std::optional<std::string> v) { taskStringId_ = std::move(v); }
  void setBallIconName(std::optional<std::string> v) { ballIconName_ = std::move(v); }
  void setOutAnimationName(std::optional<std::string> v) { outAnimationName_ = std::move(v); }
  void setHudTitleStringId(std::optional<std::string> v) { hudTitleStringId_ = std::move(v); }
  void setHudInstanceName(std::optional<std::string> v) { hudInstanceName_ = std::move(v); }

 private:
  int id_;
  std::optional<std::string> taskClipName_;
  std::optional<std::string> taskStringId_;
  std::optional<std::string> ballIconName_;
  std::optional<std::string> outAnimationName_;
  std::optional<std::string> hudTitleStringId_;
  std::optional<std::string> hudInstanceName_;
};

}  // namespace pelloria
