// The popup that asks the player to rate the game: its button opens the game's store page and
// notes in the profile that the player has rated; closing only hides it.
#pragma once

#include <memory>
#include <string>

#include "screens/AbstractPopupScreen.h"

namespace pelloria {

class RateUpPopup : public AbstractPopupScreen {
 public:
  static constexpr const char* CLASS_NAME = "rateUsScreenClip";

  // The game's store page (a setting).
  static inline std::string rateURL;
  // While true no won level offers the popup.
  static inline bool disabled = false;

  RateUpPopup();
  ~RateUpPopup() override;

  const std::shared_ptr<tarnquill::CustomButton>& rateButton() const { return rateButton_; }

  // Tests: the statics as a new run finds them.
  static void reset();

 protected:
  void constructView() override;

 private:
  void onRate();

  std::shared_ptr<tarnquill::CustomButton> rateButton_;
};

}  // namespace pelloria
