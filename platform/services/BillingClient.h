// The in-app billing client: product details, purchases and their consumption.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/services/ServiceCallback.h"

namespace platform {

class BillingClient {
 public:
  // The reports; a data text is JSON as the store writes it.
  struct Listener {
    // {"details": ["<one product's JSON text>", ...]}, or no data.
    ServiceCallback<const std::optional<std::string>&> detailsReceived;
    ServiceCallback<const std::optional<std::string>&> detailsFailed;
    // {"receipt": {"signedData": "<JSON text with productId>"}}
    ServiceCallback<const std::string&> purchaseSucceeded;
    ServiceCallback<const std::string&> purchaseFailed;  // the store's text
    ServiceCallback<> purchasesDisabled;
    ServiceCallback<> purchasesEnabled;
  };

  virtual ~BillingClient() = default;

  // The key is the store's public key of the application.
  virtual void init(const std::string& key) = 0;
  virtual void getProductDetails(const std::vector<std::string>& productIds) = 0;
  // One report of success or failure follows.
  virtual void purchase(const std::string& productId) = 0;
  // Takes a used-up purchase off the store's queue; `receipt` is the receipt as JSON text.
  virtual void consumePurchase(const std::string& productId, const std::string& receipt) = 0;

  void setListener(Listener listener) { listener_ = std::move(listener); }

 protected:
  Listener listener_;
};

}  // namespace platform
