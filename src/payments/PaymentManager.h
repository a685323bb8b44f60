// The store purchases of the shop's cheese packages. The base sells nothing: both operations
// do nothing (the builds without a store).
#pragma once

#include "tarnquill/events/CallbackEventDispatcher.h"
#include "tarnquill/utils/Service.h"

namespace pelloria {

class ShopPackage;

class PaymentManager : public tarnquill::CallbackEventDispatcher, public tarnquill::Service<PaymentManager> {
 public:
  PaymentManager();
  ~PaymentManager() override;
  PaymentManager(const PaymentManager&) = delete;
  PaymentManager& operator=(const PaymentManager&) = delete;

  // Asks the store for the prices of every shop package, once per run.
  virtual void loadProductsInfo();
  // Starts the store's purchase of the package.
  virtual void buyShopPackage(ShopPackage& shopPackage);

 private:
  // Last: the object is current once the members above exist.
  Current current_{this};
};

}  // namespace pelloria
