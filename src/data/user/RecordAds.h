// The advert manager's no-adverts flag, which the player's profile keeps.
#pragma once

namespace pelloria {

class RecordAds {
 public:
  virtual ~RecordAds() = default;

  // Interstitial adverts are switched off for good.
  virtual bool adDisabled() const = 0;
  virtual void disableAd() = 0;
};

}  // namespace pelloria
