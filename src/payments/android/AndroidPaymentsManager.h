// The phone build's store purchases over the billing client: the prices of every package once
// per run, one purchase at a time, the cheese credited, adverts switched off, the record saved
// and synchronised, and the purchase consumed so it can be bought again. The store key and the
// receipts are never traced.
#pragma once

#include <optional>
#include <string>

#include "payments/PaymentManager.h"

namespace platform {
class BillingClient;
}

namespace pelloria {

class AndroidPaymentsManager : public PaymentManager {
 public:
  // Initialises the client with the store key and listens for its reports.
  AndroidPaymentsManager();
  ~AndroidPaymentsManager() override;

  void loadProductsInfo() override;
  // Replaces any pending package.
  void buyShopPackage(ShopPackage& shopPackage) override;

  // The package of the purchase under way.
  ShopPackage* currentShopPackage() const { return currentShopPackage_; }
  bool purchaseHandling() const { return purchaseHandling_; }

  // The price text of a store product: "EUR" and "GBP" the sign and the amount with two
  // decimals, "USD" the store's own text, any other code the amount with two decimals and the
  // code.
  static std::string priceText(const std::string& currency, int64_t micros, const std::string& storePrice);

 private:
  static platform::BillingClient& client();

  void onDetails(const std::optional<std::string>& data);
  void onPurchaseSucceeded(const std::string& data);
  void onPurchaseDropped(const char* why);

  ShopPackage* currentShopPackage_ = nullptr;
  bool purchaseHandling_ = false;
};

}  // namespace pelloria
