// The trophy just won: its title, the cheese it paid, and telling friends about it.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "screens/AbstractPopupScreen.h"
#include "utils/helpers/HudText.h"

namespace pelloria {

class Achievement;

class TrophyPopup : public AbstractPopupScreen {
 public:
  static constexpr const char* CLASS_NAME = "trophyWonScreenClip";
  // The appear animation of the parts, and the clip inside it that holds a part.
  static constexpr const char* PART_ANIMATION = "popupImgAnim";
  static constexpr const char* PART_CONTAINER = "popupImgClip";
  // The connect prompt's trophy layout.
  static constexpr int CONNECT_TROPHY = 4;

  TrophyPopup();
  ~TrophyPopup() override;

  Achievement* achievement() const { return achievement_; }
  // Writes the trophy's title and reward into the popup.
  void setAchievement(Achievement* trophy);

  // The story of the trophy: "IwonATrophy" and its title, to the social layer.
  static void doPostOnWall(Achievement* trophy);

  // A text of the popup, also one wrapped for its pop.
  HudText text(const std::string& name) const;
  const std::shared_ptr<AnimatedCustomButton>& tellFriendsButton() const { return tellFriendsButton_; }

 protected:
  void constructView() override;
  void doLocalization() override;
  void preAnimationButtonClick(const std::shared_ptr<tarnquill::CustomButton>& button) override;

 private:
  // A text field that appears on its own goes into a new empty clip first.
  std::shared_ptr<AnimatedViewManager> initAppearingText(const char* name, int frameDelay);
  std::shared_ptr<AnimatedViewManager> initAppearingPart(const std::shared_ptr<platform::Clip>& clip, int frameDelay);
  void writeAchievement();

  Achievement* achievement_ = nullptr;
  // The texts, found before any is wrapped.
  std::map<std::string, HudText> texts_;
  std::shared_ptr<AnimatedCustomButton> tellFriendsButton_;
};

}  // namespace pelloria
