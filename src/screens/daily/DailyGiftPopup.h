// The daily gift: five days of a cycle as cards, the days already received, today's gift
// given once per showing to a connected player, and for a guest the way to connect.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "screens/AbstractPopupScreen.h"
#include "utils/helpers/HudText.h"

namespace pelloria {

class DailyGiftCard;

class DailyGiftPopup : public AbstractPopupScreen {
 public:
  static constexpr const char* CLASS_NAME = "dailyBonusScreenClip";
  static constexpr int CARDS = 5;

  DailyGiftPopup();
  ~DailyGiftPopup() override;

  // Before the show animation: every card unreceived, the guest's parts by the connection.
  void updateView() override;

  // The player counts as connected on account platform 2.
  static bool isConnected();

  const std::array<std::shared_ptr<DailyGiftCard>, CARDS>& cards() const { return cards_; }
  const std::shared_ptr<AnimatedCustomButton>& connectButton() const { return connectButton_; }
  const std::shared_ptr<AnimatedCustomButton>& okButton() const { return okButton_; }
  std::shared_ptr<platform::DisplayObject> waitAnim() const;
  HudText text(const char* name) const;
  // The days shown as received.
  int receivedDays() const { return receivedDays_; }

 protected:
  void constructView() override;
  // After the show animation: the gift of a connected player, or the days received so far.
  void postUpdateView() override;
  void postAnimationButtonLogic() override;

 private:
  // The cards before `day` received, the others not.
  void showReceived(int days);
  // What the daily-gift command's end brings: the gift granted, saved, and shown.
  void onGiftSaved(uint64_t showing);
  // "comeBackText" shown, "waitAnim" hidden, the OK button in.
  void showDone();
  // The connecting popup shown from here has hidden: the gift decides anew once synchronised.
  void onConnectingHidden();

  std::array<std::shared_ptr<DailyGiftCard>, CARDS> cards_;
  std::shared_ptr<AnimatedCustomButton> connectButton_;
  std::shared_ptr<AnimatedCustomButton> okButton_;
  int receivedDays_ = 0;
  // Counts the showings: a command that ends after the popup was shown again leaves the new
  // showing's cards alone.
  uint64_t showing_ = 0;
  std::weak_ptr<AbstractPopupScreen> connecting_;
};

}  // namespace pelloria
