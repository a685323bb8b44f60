// The phone build's interstitial adverts over two advert networks, taken in turn: the first
// network's interstitial is loaded ahead, the second is asked to show one at once. No advert
// comes within two minutes of the start of the run or of the last close.
#pragma once

#include <cstdint>
#include <string>

#include "ads/AdManager.h"
#include "platform/core/Lifetime.h"

namespace platform {
class FirstAdNetworkClient;
class SecondAdNetworkClient;
}  // namespace platform

namespace pelloria {

class AndroidAdManager : public AdManager, public platform::Lifetime {
 public:
  enum class AdType { First, Second };

  // The least time between the start of the run or the last close and the next advert.
  static constexpr int64_t showPeriod = 120000;
  // A shown advert whose close never comes counts as closed after this much game time.
  static constexpr double NO_CLOSE_SECONDS = 60;

  // Sets both networks up (the first with the interstitial unit id of the settings) and
  // listens to them.
  AndroidAdManager();
  ~AndroidAdManager() override;

  void preloadInterstitialAd() override;
  void showInterstitialAd() override;

  // When the last advert closed, on the millisecond clock of the run; 0 before any.
  int64_t lastShownTime() const { return lastShownTime_; }
  // Whose turn it is.
  AdType currentAdType() const { return currentAdType_; }
  // A load of the first network's interstitial is under way or has loaded, not yet shown.
  bool isCreatingAd() const { return isCreatingAd_; }
  // An advert is on screen.
  bool isShowing() const { return showing_; }

 private:
  // Shows the first network's interstitial when one is loaded.
  bool showFirst();
  void onFirstFailedToLoad(const std::string& text);
  void onFirstClosed();
  void onSecondNotFound();
  void onSecondClosed();
  // The advert on screen has ended: the turn passes from its network and the rest begins.
  void endShow();
  void onNoClose();

  // The clients in force (a test may have installed its own).
  static platform::FirstAdNetworkClient& first();
  static platform::SecondAdNetworkClient& second();

  int64_t lastShownTime_ = 0;
  AdType currentAdType_ = AdType::First;
  bool isCreatingAd_ = false;
  bool showing_ = false;
  AdType shownType_ = AdType::First;
};

}  // namespace pelloria
