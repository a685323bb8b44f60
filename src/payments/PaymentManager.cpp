// The base payment manager.
#include "payments/PaymentManager.h"

namespace pelloria {

PaymentManager::PaymentManager() = default;
PaymentManager::~PaymentManager() = default;

void PaymentManager::loadProductsInfo() {}

void PaymentManager::buyShopPackage(ShopPackage&) {}

}  // namespace pelloria
