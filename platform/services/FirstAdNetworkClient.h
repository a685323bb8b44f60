// The first advert network's client: an interstitial loaded ahead for a unit id, then shown.
#pragma once

#include <memory>
#include <string>

#include "platform/services/ServiceCallback.h"

namespace platform {

class FirstAdNetworkClient {
 public:
  // The reports, delivered on the frame thread in a later frame than the call.
  struct Listener {
    ServiceCallback<> loaded;
    ServiceCallback<const std::string&> failedToLoad;  // the network's text
    ServiceCallback<> closed;
  };

  virtual ~FirstAdNetworkClient() = default;

  virtual bool isSupported() const = 0;
  virtual void setLoggingEnabled(bool enabled) = 0;
  // Live adverts (true) or the network's test adverts.
  virtual void setLiveMode(bool live) = 0;
  virtual void setUnitId(const std::string& unitId) = 0;
  // Loads an interstitial without showing it; "loaded" or "failed to load" follows.
  virtual void loadInterstitial() = 0;
  virtual bool isInterstitialLoaded() const = 0;
  // Shows the loaded interstitial; "closed" follows once the player has closed it.
  virtual void showInterstitial() = 0;
  // Forgets the interstitial (loaded or on its way).
  virtual void dropInterstitial() = 0;

  // Replaces the listener; each slot may carry its owner's liveness token.
  void setListener(Listener listener) { listener_ = std::move(listener); }

 protected:
  Listener listener_;
};

}  // namespace platform
