// The info popup: what a kind of level means, a booster with its buy button at the price of the
// current offer, or an upgrade with its buy button.
#pragma once

#include <memory>

#include "screens/AbstractPopupScreen.h"
#include "utils/helpers/HudText.h"

namespace platform {
class Container;
}

namespace pelloria {

class Booster;
class LevelProgress;
class Upgrade;

class InfoScreen : public AbstractPopupScreen {
 public:
  static constexpr const char* CLASS_NAME = "buyInfoScreenClip";
  static constexpr int SCREEN_LEVEL_INFO = 0;
  static constexpr int SCREEN_BOOSTER_INFO = 1;
  static constexpr int SCREEN_UPGRADE_INFO = 2;

  InfoScreen();
  ~InfoScreen() override;

  // The content of each layout; the layout itself is chosen with setScreenType.
  void setLevel(LevelProgress* level);
  void setUpgrade(Upgrade* upgrade);
  // Also forgets an earlier booster purchase.
  void setBooster(std::shared_ptr<Booster> booster, int rate);
  void updateView() override;

  // The price the buy button shows: the upgrade's cost or the booster's offer price.
  int shownPrice() const;
  Upgrade* upgrade() const { return upgrade_; }
  const std::shared_ptr<Booster>& booster() const { return booster_; }

  // The offer of the booster in the current level (1 before a level).
  int boosterPriceRate = 1;
  // The last showing bought its booster.
  bool isBoosterBought = false;

  const std::shared_ptr<AnimatedCustomButton>& buyButton() const { return buyButton_; }
  HudText priceText() const { return priceText_; }
  HudText text(const char* name) const;
  std::shared_ptr<platform::DisplayObject> part(const char* name) const;

 protected:
  void constructView() override;
  void preAnimationButtonClick(const std::shared_ptr<tarnquill::CustomButton>& button) override;
  void postAnimationButtonLogic() override;

 private:
  void setContent(const std::string& title, const std::string& description, const std::string& imageClass);
  bool isBuyPressed() const;

  LevelProgress* level_ = nullptr;
  Upgrade* upgrade_ = nullptr;
  std::shared_ptr<Booster> booster_;
  std::shared_ptr<AnimatedCustomButton> buyButton_;
  HudText priceText_;
  std::shared_ptr<platform::Container> imageContainer_;
};

}  // namespace pelloria
