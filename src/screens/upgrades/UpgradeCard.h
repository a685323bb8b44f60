// A card of the upgrade screen: one upgrade of a hamster with its state (locked, on sale,
// bought), its price and buy button, a badge when it can be bought, and the bought animation.
#pragma once

#include <memory>

#include "utils/helpers/HudText.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace tarnquill {
class CustomButton;
}

namespace pelloria {

class CounterTextView;
class FrameHelper;
class Upgrade;

class UpgradeCard : public AbstractViewManager {
 public:
  // Sent with the card when it is tapped.
  static constexpr const char* EVENT_CLICK = "EVENT_CLICK";
  static constexpr const char* STATE_LOCKED = "locked";
  static constexpr const char* STATE_NOT_BOUGHT = "not_bought";
  static constexpr const char* STATE_BOUGHT = "bought";
  static constexpr const char* SOUND_BOUGHT = "sfx_upgradeBought";
  static constexpr const char* SOUND_UNLOCKED = "sfx_upgradeUnlocked";

  explicit UpgradeCard(std::shared_ptr<platform::Clip> clip);
  ~UpgradeCard() override;

  // Binds the card to the player's upgrade and refreshes.
  void setUpgradeProgress(Upgrade* upgrade);
  // Stops listening to the upgrade and to taps.
  void destroy();
  virtual void updateView();
  // Frames of the bought animation, 0 without one.
  int unlockAnimationFrames() const;
  // Keeps the buy button hidden through a hamster's unlock sequence.
  void setHideBuyButton(bool value) { hideBuyButton_ = value; }

  Upgrade* upgrade() const { return upgrade_; }
  // The clip that carries the state labels.
  virtual std::shared_ptr<platform::Clip> stateView() const;
  const std::shared_ptr<tarnquill::CustomButton>& buyButton() const { return buyButton_; }
  const std::shared_ptr<CounterTextView>& counter() const { return counter_; }
  const std::shared_ptr<platform::DisplayObject>& infoPicture() const { return info_; }
  const std::shared_ptr<platform::Clip>& boughtAnimation() const { return boughtAnim_; }
  HudText priceText() const { return priceText_; }
  // The bought or unlock animation is playing.
  bool animationPlaying() const { return animating_; }

 protected:
  void constructView() override;
  virtual void initCounterText();
  virtual void initInfoButton();
  virtual void updateCounterView();
  virtual void updateStateView();
  // The tap target, "card".
  std::shared_ptr<platform::Clip> cardClip() const { return card_; }
  // Plays the bought animation over the card with the sound.
  void playAnimation(const char* sound);

  std::shared_ptr<platform::Clip> card_;
  std::shared_ptr<CounterTextView> counter_;
  std::shared_ptr<platform::DisplayObject> info_;
  bool hideBuyButton_ = false;

 private:
  void onBuyClick();
  void onUpgradeBought();
  void listenToCard(bool on);

 protected:
  // The animation reached its last frame: the refresh takes it off.
  virtual void onAnimationEnded();

 private:
  Upgrade* upgrade_ = nullptr;
  std::weak_ptr<void> upgradeAlive_;
  std::shared_ptr<tarnquill::CustomButton> buyButton_;
  HudText priceText_;
  std::shared_ptr<platform::Clip> boughtAnim_;
  std::unique_ptr<FrameHelper> animationWait_;
  bool animating_ = false;
};

}  // namespace pelloria
