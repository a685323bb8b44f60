// The last-chance offer of a level about to be lost by its limit, the laser line or poison: the
// one booster that undoes the reason, for cheese, at a price that rises with each offer in the
// level. Buying applies it and play goes on; giving up ends the level as lost.
#pragma once

#include <functional>
#include <memory>

#include "screens/AbstractPopupScreen.h"
#include "utils/helpers/HudText.h"

namespace pelloria {

class Booster;
class BoosterButton;
class BoosterType;
class Restriction;

class AboutToLooseScreen : public AbstractPopupScreen {
 public:
  static constexpr const char* CLASS_NAME = "aboutToLooseScreenClip";
  // The offer numbers that have their own price; later offers cost the last of them.
  static constexpr int MAX_BUY_RATE = 3;

  AboutToLooseScreen();
  ~AboutToLooseScreen() override;

  // The reason and the offer number (cut to 1..3); switches to the reason's layout. The offer
  // is open from here until it is bought or given up.
  void setLooseRestriction(std::shared_ptr<Restriction> restriction, int tryNumber);
  // A new booster button for the reason and its price.
  void updateView() override;
  // Each showing forgets a press of an earlier one.
  void show() override;

  // The booster that answers the reason (none for a reason without one).
  const BoosterType* offeredBoosterType() const;
  // A booster is offered and the offer is neither bought nor given up.
  bool hasOffer() const;
  // The price shown and charged for this offer.
  int price() const;
  int buyRate() const { return buyRate_; }
  const std::shared_ptr<Restriction>& looseRestriction() const { return looseRestriction_; }
  const std::shared_ptr<BoosterButton>& currentBoosterButton() const { return currentBoosterButton_; }
  const std::shared_ptr<tarnquill::CustomButton>& buyButton() const { return buyButton_; }
  const std::shared_ptr<tarnquill::CustomButton>& giveUpButton() const { return giveUpButton_; }
  const HudText& priceText() const { return priceText_; }

  // Called once the offer has ended, bought or given up (the play screen then forgets it).
  std::function<void()> onOfferClosed;

 protected:
  void constructView() override;
  void preAnimationButtonClick(const std::shared_ptr<tarnquill::CustomButton>& button) override;
  void postAnimationButtonLogic() override;

 private:
  void buy();
  void onBoosterClick();
  void onInfoHidden();
  void stopListeningToInfo();
  void applyBooster();
  void closeOffer();

  std::shared_ptr<Restriction> looseRestriction_;
  int buyRate_ = 1;
  bool offerOpen_ = false;
  // The offer was paid for (here or in the info popup).
  bool purchased_ = false;
  std::shared_ptr<BoosterButton> currentBoosterButton_;
  std::shared_ptr<platform::Container> boosterContainer_;
  std::shared_ptr<tarnquill::CustomButton> buyButton_;
  std::shared_ptr<tarnquill::CustomButton> giveUpButton_;
  HudText priceText_;
  std::weak_ptr<AbstractPopupScreen> infoPopup_;
};

}  // namespace pelloria
