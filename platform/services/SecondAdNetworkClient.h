// The second advert network's client: asked to show an advert at once, it answers found,
// not found or closed.
#pragma once

#include "platform/services/ServiceCallback.h"

namespace platform {

class SecondAdNetworkClient {
 public:
  // The reports, delivered on the frame thread in a later frame than the call.
  struct Listener {
    ServiceCallback<> found;
    ServiceCallback<> notFound;
    ServiceCallback<> closed;
  };

  virtual ~SecondAdNetworkClient() = default;

  virtual bool isSupported() const = 0;
  virtual void start() = 0;
  // Looks for an advert and shows it: "found" then "closed", or "not found".
  virtual void showAd() = 0;

  void setListener(Listener listener) { listener_ = std::move(listener); }

 protected:
  Listener listener_;
};

}  // namespace platform
