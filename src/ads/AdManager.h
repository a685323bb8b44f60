// Interstitial adverts between levels. The base shows none: every advert is over at once.
// Made at the social layer's first report that it is ready, it tells the level end popup once
// per show that the advert has finished, and stops adverts for good after a purchase.
#pragma once

#include <memory>

#include "tarnquill/utils/Service.h"

namespace pelloria {

class AdManager : public tarnquill::Service<AdManager> {
 public:
  // Becomes the record's no-adverts flag and the level popups' advert calls.
  AdManager();
  virtual ~AdManager();
  AdManager(const AdManager&) = delete;
  AdManager& operator=(const AdManager&) = delete;

  // Loads an interstitial ahead; nothing here.
  virtual void preloadInterstitialAd();
  // Every call leads to exactly one onAdFinished, at once or when the advert closes.
  virtual void showInterstitialAd();
  // Adverts are off for good.
  void disableAd() { adDisabled_ = true; }
  bool adDisabled() const { return adDisabled_; }

 protected:
  // The level end popup goes on.
  virtual void onAdFinished();

 private:
  class RecordView;

  bool adDisabled_ = false;
  std::unique_ptr<RecordView> recordView_;
  // Last: the object is current once the members above exist, and no longer before they go.
  Current current_{this};
};

}  // namespace pelloria
