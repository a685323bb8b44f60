// One day of the daily gift: its received or inactive state, and the animation of the day's
// gift (on the fifth day with the booster's picture).
#pragma once

#include <memory>

#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

class BoosterType;

class DailyGiftCard : public AbstractViewManager {
 public:
  static constexpr const char* SOUND_GIFT = "sfx_dailyBonus";

  // Takes the state clips, the animation and the booster container out of the card once:
  // every change of state empties the card.
  DailyGiftCard(std::shared_ptr<platform::Clip> clip, int day);
  ~DailyGiftCard() override;

  // The card shows the received or the inactive clip, with the day and its cheese written in.
  void setReceivedState(bool received);
  // Received, with the gift's animation over it; a booster's picture goes into the container.
  void showReceivedAnimation(const BoosterType* booster = nullptr);

  int day() const { return day_; }
  bool received() const { return received_; }
  const std::shared_ptr<platform::Clip>& inactiveClip() const { return inactive_; }
  const std::shared_ptr<platform::Clip>& receivedClip() const { return received_clip_; }
  const std::shared_ptr<platform::Clip>& animation() const { return animation_; }
  const std::shared_ptr<platform::Clip>& boosterContainer() const { return boosterContainer_; }

 private:
  void removeAnimation();

  int day_;
  bool received_ = false;
  std::shared_ptr<platform::Clip> inactive_;
  std::shared_ptr<platform::Clip> received_clip_;
  std::shared_ptr<platform::Clip> animation_;
  std::shared_ptr<platform::Clip> boosterContainer_;
};

}  // namespace pelloria
