// The housing of Psycho's big button: the look of his charge upgrades and the chargeable button.
#pragma once

#include <memory>

#include "utils/viewmanagers/ChargableButton.h"
#include "utils/viewmanagers/UpgradableViewManager.h"

namespace pelloria {

class PsychoButton : public UpgradableViewManager {
 public:
  static constexpr const char* BUTTON_NAME = "button";

  // The play screen's "psychoButton" clip; the button on its child "button".
  explicit PsychoButton(std::shared_ptr<platform::Clip> clip, int upgrade = 0);
  ~PsychoButton() override;

  // -2 (not owned) shows the basic housing instead of hiding it; the button stays on top.
  void setUpgrade(int level) override;
  // The button is in the housing only while Psycho is owned or lent.
  void setHamsterBought(bool value);
  bool hamsterBought() const { return bought_; }

  std::shared_ptr<ChargableButton> button;

 private:
  std::shared_ptr<platform::Clip> buttonClip_;
  bool bought_ = false;
};

}  // namespace pelloria
