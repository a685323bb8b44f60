// An order of the web shop: the package and what the web payment flow gives back.
#pragma once

#include <nlohmann/json.hpp>

#include "data/shop/ShopPackage.h"

namespace pelloria {

class ShopOrder {
 public:
  explicit ShopOrder(const ShopPackage* shopPackage) : shopPackage_(shopPackage) {}

  const ShopPackage* shopPackage() const { return shopPackage_; }
  nlohmann::json orderId;
  nlohmann::json signedRequest;

 private:
  const ShopPackage* shopPackage_;
};

}  // namespace pelloria
