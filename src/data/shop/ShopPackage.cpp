// A cheese package of the shop.
#include "data/shop/ShopPackage.h"

#include <fmt/format.h>

#include "data/DataHooks.h"

namespace pelloria {

// Converts prices to text and answers what a package costs or links to. Prices pass through
// setFbCost into an optional map that getFbCost reads, giving none for an unknown currency.
std::string ShopPackage::priceText(double price) { return fmt::format("{}", price); }

std::optional<std::string> ShopPackage::getFbCost(std::string_view currency) const {
  if (!fbCost_) return std::nullopt;
  auto it = fbCost_->find(currency);
  if (it == fbCost_->end()) return std::nullopt;
  return it->second;
}

void ShopPackage::setFbCost(const nlohmann::json& prices) {
  if (prices.is_null()) return;
  // Created before the object check, so a plain number leaves an empty map: fbCostMap() then has a
  // value, yet getFbCost finds nothing.
  if (!fbCost_) fbCost_.emplace();
  if (!prices.is_object()) return;
  for (auto it = prices.begin(); it != prices.end(); ++it) {
    const auto& v = it.value();
    if (v.is_number()) {
      (*fbCost_)[it.key()] = priceText(v.get<double>());
    } else if (v.is_string()) {
      (*fbCost_)[it.key()] = v.get<std::string>();
    }
  }
}

std::optional<std::string> ShopPackage::bonusLink() const {
  if (!bonusLink_) return std::nullopt;
  // Asked only after a link is known to exist, so a setting cannot give a paid package one.
  if (auto setting = DataHooks::bonusLink(id_)) return setting;
  return bonusLink_;
}

std::optional<std::string> ShopPackage::bonusDescription() const {
  return bonusDescriptionId_ ? DataHooks::text(*bonusDescriptionId_) : std::nullopt;
}

}  // namespace pelloria
