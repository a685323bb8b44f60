// The phone build's store purchases.
#include "payments/android/AndroidPaymentsManager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ads/AdManager.h"
#include "analytics/AnalyticsManager.h"
#include "data/DataTypes.h"
#include "data/shop/ShopPackage.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "platform/core/Trace.h"
#include "platform/services/OutsideServices.h"
#include "screens/shop/ShopCard.h"
#include "system/ServicesSettings.h"

namespace pelloria {

namespace {

// A member's text, or none when it is missing or of another kind.
std::optional<std::string> textMember(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  // The kind is checked first, so a number or null under the key gives none instead of making get
  // throw.
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// The product a success report's receipt names, and the receipt as JSON text; none when the
// report cannot be read.
std::optional<std::pair<std::string, std::string>> readReceipt(const std::string& data) {
  // The false turns exceptions off: text that does not parse gives a discarded value, which fails
  // the is_object test below and ends as none.
  const auto report = nlohmann::json::parse(data, nullptr, false);
  if (!report.is_object() || !report.contains("receipt") || !report["receipt"].is_object()) return std::nullopt;
  const nlohmann::json& receipt = report["receipt"];
  // signedData is JSON held inside a string, so it needs a second parse: a text of
  // {"productId":"p1"} there gives the product p1.
  const auto signedText = textMember(receipt, "signedData");
  if (!signedText) return std::nullopt;
  const auto signedData = nlohmann::json::parse(*signedText, nullptr, false);
  if (!signedData.is_object()) return std::nullopt;
  auto productId = textMember(signedData, "productId");
  if (!productId) return std::nullopt;
  // The whole receipt object is dumped, not only signedData; onPurchaseSucceeded passes this text
  // on to consumePurchase.
  return std::make_pair(*productId, receipt.dump());
}

}  // namespace

platform::BillingClient& AndroidPaymentsManager::client() { return platform::OutsideServices::billing(); }

AndroidPaymentsManager::AndroidPaymentsManager() {
  client().init(ServicesSettings::get().storeKey);
  // The callbacks below capture a bare this, so each is paired with the lifetime token that tells
  // whether this manager still exists.
  const auto alive = lifeToken();
  client().setListener({
      .detailsReceived = {[this](const std::optional<std::string>& data) { onDetails(data); }, alive},
      .detailsFailed = {[this](const std::optional<std::string>& data) { onDetails(data); }, alive},
      .purchaseSucceeded = {[this](const std::string& data) { onPurchaseSucceeded(data); }, alive},
      .purchaseFailed = {[this](const std::string&) { onPurchaseDropped("failed"); }, alive},
      .purchasesDisabled = {[this] { onPurchaseDropped("disabled"); }, alive},
      .purchasesEnabled = {[this] { onPurchaseDropped("enabled"); }, alive},
  });
}

AndroidPaymentsManager::~AndroidPaymentsManager() = default;

void AndroidPaymentsManager::loadProductsInfo() {
  // Without the data types there are no package ids to ask for, so no request is made.
  if (!DataTypes::instance) return;
  std::vector<std::string> ids;
  for (const auto& package : DataTypes::instance->shopPackages()) ids.push_back(package->id());
  client().getProductDetails(ids);
}

void AndroidPaymentsManager::buyShopPackage(ShopPackage& shopPackage) {
  // Set before the purchase call, so that a report coming back at once finds its package pending.
  // The pointer owns nothing: the package must outlive the purchase.
  currentShopPackage_ = &shopPackage;
  platform::trace("payments: buying {}", shopPackage.id());
  client().purchase(shopPackage.id());
}

std::string AndroidPaymentsManager::priceText(const std::string& currency, int64_t micros,
                                              const std::string& storePrice) {
  if (currency == "USD") return storePrice;
  // Micros are millionths of the currency unit: 2990000 becomes 2.99, and with the code PLN the
  // result is 2.99PLN.
  const std::string amount = fmt::format("{:.2f}", static_cast<double>(micros) / 1'000'000.0);
  // The lookup with at throws on a missing key, so the sign table must hold both codes.
  if (currency == "EUR" || currency == "GBP") return ShopCard::currencySigns.at(currency) + amount;
  return amount + currency;
}

void AndroidPaymentsManager::onDetails(const std::optional<std::string>& data) {
  if (!data) {
    platform::trace("payments: the store gave no prices");
    return;
  }
  const auto report = nlohmann::json::parse(*data, nullptr, false);
  if (!report.is_object() || !report.contains("details") || !report["details"].is_array()) {
    platform::trace("payments: the store's prices cannot be read");
    return;
  }
  // Each entry is a string with its own JSON inside. An entry that is not a string or does not
  // parse is skipped, so one bad product does not cost the others their prices.
  for (const auto& entry : report["details"]) {
    const auto product =
        entry.is_string() ? nlohmann::json::parse(entry.get<std::string>(), nullptr, false) : nlohmann::json();
    if (!product.is_object()) continue;
    const auto productId = textMember(product, "productId");
    // A missing id and absent data types both give null here, as does a lookup that finds no
    // package; the product is then skipped.
    ShopPackage* package = productId && DataTypes::instance ? DataTypes::instance->getShopPackage(*productId) : nullptr;
    if (!package) continue;
    const auto micros = product.find("price_amount_micros");
    // A missing or non-numeric amount counts as 0, which priceText shows as 0.00 for any currency
    // but USD.
    const int64_t amount = micros != product.end() && micros->is_number() ? micros->get<int64_t>() : 0;
    package->setGooglePrice(priceText(textMember(product, "price_currency_code").value_or(""), amount,
                                      textMember(product, "price").value_or("")));
  }
}

void AndroidPaymentsManager::onPurchaseSucceeded(const std::string& data) {
  // The flag stops a report that arrives while an earlier one is still being credited, so the same
  // cheese is not added twice.
  if (!currentShopPackage_ || purchaseHandling_) {
    platform::trace("payments: a purchase report with no pending package is dropped");
    return;
  }
  // Only the pending package's own receipt credits it; another product's waits unconsumed.
  const auto receipt = readReceipt(data);
  // A mismatch returns without clearing the pending package, so its own report can still complete
  // the purchase.
  if (!receipt || receipt->first != currentShopPackage_->id()) {
    platform::trace("payments: a purchase report for {} while {} is pending is dropped",
                    receipt ? receipt->first : std::string("an unreadable receipt"), currentShopPackage_->id());
    return;
  }
  purchaseHandling_ = true;
  // The reference keeps the package at hand even if one of the calls below changes
  // currentShopPackage_.
  ShopPackage& package = *currentShopPackage_;
  platform::trace("payments: {} bought", package.id());
  if (AdManager::instance) AdManager::instance->disableAd();
  if (User* user = ProfileManager::currentUser)
    user->setCheesePurchased(user->cheesePurchased() + package.itemAmount());
  if (AnalyticsManager::instance) AnalyticsManager::instance->onCheeseBought(package);
  // Cleared before the save and the consume, so a repeated report for this purchase finds nothing
  // pending and is dropped at the top.
  currentShopPackage_ = nullptr;
  if (User* user = ProfileManager::currentUser) user->saveProfile(true);
  // Comes after the save call: consuming earlier would give up the purchase before the credited
  // cheese was put on record.
  client().consumePurchase(receipt->first, receipt->second);
  purchaseHandling_ = false;
}

void AndroidPaymentsManager::onPurchaseDropped(const char* why) {
  // With p1 pending and the reason "failed" the trace ends in "purchase failed, p1 dropped"; with
  // nothing pending the tail is empty.
  platform::trace("payments: purchase {}{}", why,
                  currentShopPackage_ ? fmt::format(", {} dropped", currentShopPackage_->id()) : std::string());
  currentShopPackage_ = nullptr;
}

}  // namespace pelloria
