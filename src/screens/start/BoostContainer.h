// One booster slot of the level start popup: the booster's button, whether it is free, how many
// the player owns (or a plus when none), and whether it will be used. A tap toggles it, or with
// none owned opens the booster's info popup to buy a pack.
#pragma once

#include <memory>

#include "screens/ui/AnimatedViewManager.h"

namespace pelloria {

class AbstractPopupScreen;
class Booster;
class BoosterButton;
class CounterTextView;

class BoostContainer : public AnimatedViewManager {
 public:
  // Children of the slot's clip.
  static constexpr const char* BOOSTER_CONTAINER = "boosterContainer";
  static constexpr const char* ICON_PLUS = "iconPlus";
  static constexpr const char* FREE_TAG = "freeTag";
  static constexpr const char* COUNTER = "boostersCounter";
  static constexpr const char* ACTIVE_MARK = "boosterActive";
  static constexpr const char* GLOW = "boosterGlow";

  explicit BoostContainer(std::shared_ptr<platform::Clip> clip);
  ~BoostContainer() override;

  // A new button for the booster; the slot is active for a free booster, or for one the
  // player owns and has selected.
  void setBooster(std::shared_ptr<Booster> booster);
  // The button's booster, or none.
  std::shared_ptr<Booster> booster() const;
  // The slot will be used when Play is pressed.
  bool isActive() const { return isActive_; }
  // Hiding the slot also makes it inactive.
  void setVisible(bool value) override;
  // The plus, the counter, the free tag and the active mark from the player's count.
  void updateView();

  const std::shared_ptr<BoosterButton>& button() const { return button_; }
  const std::shared_ptr<CounterTextView>& counter() const { return counter_; }

 private:
  void onButtonClick();
  void onInfoHidden();
  void stopListeningToInfo();
  int ownedAmount() const;

  std::shared_ptr<platform::Container> boosterContainer_;
  std::shared_ptr<platform::DisplayObject> iconPlus_;
  std::shared_ptr<platform::DisplayObject> freeTag_;
  std::shared_ptr<platform::DisplayObject> activeMark_;
  std::shared_ptr<platform::DisplayObject> glow_;
  std::shared_ptr<CounterTextView> counter_;
  std::shared_ptr<BoosterButton> button_;
  std::weak_ptr<AbstractPopupScreen> infoPopup_;
  bool isActive_ = false;
};

}  // namespace pelloria
