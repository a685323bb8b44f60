// The phone build's interstitial adverts.
#include "ads/AndroidAdManager.h"

#include "platform/anim/Tweener.h"
#include "platform/core/Trace.h"
#include "platform/services/OutsideServices.h"
#include "platform/time/Clock.h"
#include "system/ServicesSettings.h"

namespace pelloria {

// Alternates between two advert networks and makes sure the level flow goes on after every show. A
// show either ends at once through onAdFinished or sets showing_ and waits for a close, a miss or
// the timeout. shownType_ tells which network is on screen and currentAdType_ whose turn is next,
// and the two differ when the first network stands in for the second. Reports that don't match the
// advert on screen are ignored, so one show can't finish twice.
platform::FirstAdNetworkClient& AndroidAdManager::first() { return platform::OutsideServices::firstAdNetwork(); }

platform::SecondAdNetworkClient& AndroidAdManager::second() { return platform::OutsideServices::secondAdNetwork(); }

AndroidAdManager::AndroidAdManager() {
  if (first().isSupported()) {
    first().setLoggingEnabled(true);
    first().setLiveMode(true);
    first().setUnitId(ServicesSettings::get().adUnitId);
    // Starts with no interstitial held, so the next preload isn't skipped as already loaded.
    first().dropInterstitial();
  }
  if (second().isSupported()) second().start();
  // The reports are dropped once the manager has gone.
  const auto alive = lifeToken();
  first().setListener({
      .loaded = nullptr,
      .failedToLoad = {[this](const std::string& text) { onFirstFailedToLoad(text); }, alive},
      .closed = {[this] { onFirstClosed(); }, alive},
  });
  if (second().isSupported()) {
    second().setListener({
        .found = nullptr,
        .notFound = {[this] { onSecondNotFound(); }, alive},
        .closed = {[this] { onSecondClosed(); }, alive},
    });
  }
}

// The timeout call is bound to this object, so it is cancelled before the object goes.
AndroidAdManager::~AndroidAdManager() { platform::Tweener::killDelayedCallsOf(this); }

void AndroidAdManager::preloadInterstitialAd() {
  if (adDisabled() || !first().isSupported()) return;
  // Keeps to one load at a time: a load under way or an interstitial still waiting makes a further
  // call do nothing.
  if (isCreatingAd_ || first().isInterstitialLoaded()) return;
  first().loadInterstitial();
  isCreatingAd_ = true;
}

void AndroidAdManager::showInterstitialAd() {
  // One show at a time: a second call while an advert is on screen goes on at once.
  if (showing_ || adDisabled() || !first().isSupported() || platform::Clock::millis() - lastShownTime_ < showPeriod) {
    onAdFinished();
    return;
  }
  if (second().isSupported() && currentAdType_ == AdType::Second) {
    // The state and the timeout are set before the network is asked, so a report arriving during
    // showAd() is already matched to this show.
    showing_ = true;
    shownType_ = AdType::Second;
    platform::Tweener::delayedCall(NO_CLOSE_SECONDS, this, &AndroidAdManager::onNoClose);
    second().showAd();
    return;
  }
  // Nothing loaded: the turn stays with the first network.
  if (!showFirst()) onAdFinished();
}

bool AndroidAdManager::showFirst() {
  if (!first().isInterstitialLoaded()) return false;
  showing_ = true;
  shownType_ = AdType::First;
  // When standing in for the second network, that network's timeout is still running. It is
  // replaced so that this advert gets its full 60 seconds.
  platform::Tweener::killDelayedCallsTo(this, &AndroidAdManager::onNoClose);
  platform::Tweener::delayedCall(NO_CLOSE_SECONDS, this, &AndroidAdManager::onNoClose);
  first().showInterstitial();
  return true;
}

void AndroidAdManager::onFirstFailedToLoad(const std::string& text) {
  platform::trace("adverts: first network failed to load: {}", text);
  isCreatingAd_ = false;
  first().dropInterstitial();
  // The turn passes to the second network, so the next show doesn't depend on a load that failed.
  currentAdType_ = AdType::Second;
}

void AndroidAdManager::onFirstClosed() {
  if (!showing_ || shownType_ != AdType::First) return;
  endShow();
}

void AndroidAdManager::onSecondNotFound() {
  if (!showing_ || shownType_ != AdType::Second) return;
  // The first network makes up for the miss; its close hands the turn back to the second.
  if (showFirst()) {
    currentAdType_ = AdType::First;
    return;
  }
  // No advert was seen, so lastShownTime_ and the turn stay as they are: the next show may come
  // without a new two-minute wait and asks the second network again.
  showing_ = false;
  platform::Tweener::killDelayedCallsTo(this, &AndroidAdManager::onNoClose);
  onAdFinished();
}

void AndroidAdManager::onSecondClosed() {
  if (!showing_ || shownType_ != AdType::Second) return;
  endShow();
}

void AndroidAdManager::endShow() {
  platform::Tweener::killDelayedCallsTo(this, &AndroidAdManager::onNoClose);
  showing_ = false;
  if (shownType_ == AdType::First) {
    // The shown interstitial is used up. Dropping it and clearing the flag lets the next preload
    // load another.
    first().dropInterstitial();
    isCreatingAd_ = false;
  }
  currentAdType_ = shownType_ == AdType::First ? AdType::Second : AdType::First;
  lastShownTime_ = platform::Clock::millis();
  // Comes last, when the turn, the time and showing_ are settled, because the popup goes on from
  // here and may ask for adverts again.
  onAdFinished();
}

void AndroidAdManager::onNoClose() {
  if (!showing_) return;
  platform::trace("adverts: no close after 60 s, taken as closed");
  endShow();
}

}  // namespace pelloria
