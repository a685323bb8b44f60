// Interstitial adverts: the base.
#include "ads/AdManager.h"

#include "data/user/RecordLinks.h"
#include "screens/ScreenManager.h"
#include "screens/start/LevelPopupHooks.h"
#include "screens/start/ScreenStartEnd.h"

namespace pelloria {

// What the player record reads and sets of the manager.
class AdManager::RecordView final : public RecordAds {
 public:
  explicit RecordView(AdManager& manager) : manager_(manager) {}
  bool adDisabled() const override { return manager_.adDisabled(); }
  void disableAd() override { manager_.disableAd(); }

 private:
  AdManager& manager_;
};

// The record and the level popups reach the manager only through the links set here. They hold a
// raw pointer to recordView_ and lambdas over this, so the destructor has to take them back.
AdManager::AdManager() : recordView_(std::make_unique<RecordView>(*this)) {
  RecordLinks::setAds(recordView_.get());
  LevelPopupHooks::preloadInterstitialAd = [this] { preloadInterstitialAd(); };
  LevelPopupHooks::showInterstitialAd = [this] { showInterstitialAd(); };
}

AdManager::~AdManager() {
  // When another manager has become current, the slots are its own and must stay. The current_
  // member goes after this body, so instance can still be compared here.
  if (instance != this) return;
  RecordLinks::setAds(nullptr);
  LevelPopupHooks::preloadInterstitialAd = nullptr;
  LevelPopupHooks::showInterstitialAd = nullptr;
}

void AdManager::preloadInterstitialAd() {}

// With no advert to wait for, the finish is reported within the call.
void AdManager::showInterstitialAd() { onAdFinished(); }

void AdManager::onAdFinished() {
  if (ScreenManager::instance && ScreenManager::instance->screenStart)
    ScreenManager::instance->screenStart->onAdShown();
}

}  // namespace pelloria
