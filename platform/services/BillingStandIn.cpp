// The billing service's stand-in.
#include "platform/services/BillingStandIn.h"

#include <algorithm>

namespace platform {

using Args = nlohmann::ordered_json;

// Plays a store from a script. read() turns the fixture into a price list and answer modes; a
// details or purchase request is journaled at once and answered from a callback given to later(),
// which picks the report by mode. Each report is journaled before the listener hears it. Consuming
// a purchase brings no report and only remembers the product and receipt.
BillingStandIn::Script BillingStandIn::Script::read(FixtureSection section) {
  Script script;
  section.only({"products", "details", "purchase", "afterMs"});
  for (FixtureSection entry : section.list("products")) {
    entry.only({"productId", "price", "currency", "micros"});
    Product product;
    // Once this fault is recorded, the reads below do nothing, so the first message stands.
    if (!entry.has("productId")) entry.fail("productId", "is missing");
    entry.text("productId", product.productId);
    entry.text("price", product.price);
    entry.text("currency", product.currency);
    entry.number("micros", product.micros);
    script.products.push_back(product);
  }
  section.choice("details", script.details, {"ok", "failWithData", "failWithoutData"});
  // The key takes two shapes: an object naming the product to answer for, or a plain mode text. An
  // absent key reads as null, goes to the else branch and keeps "success".
  if (section.value("purchase").is_object()) {
    FixtureSection purchase = section.object("purchase");
    purchase.only({"successFor"});
    if (!purchase.has("successFor")) purchase.fail("successFor", "is missing");
    purchase.text("successFor", script.successFor);
    script.purchase = "successFor";
  } else {
    // "successFor" is not in this list because it needs a product; as plain text it is a fault.
    section.choice("purchase", script.purchase, {"success", "fail", "disabled", "enabled", "successTwice"});
  }
  section.number("afterMs", script.afterMs);
  return script;
}

BillingStandIn::BillingStandIn() : BillingStandIn(Script{}) {}

BillingStandIn::BillingStandIn(Script script, std::shared_ptr<ServiceJournal> journal)
    : StandIn("billing", std::move(journal)), script_(std::move(script)) {}

std::string BillingStandIn::receiptFor(const std::string& productId) {
  // The signed data is JSON text inside JSON, so it is dumped first and its quotes are escaped by
  // the second dump. A reader has to parse twice to reach the productId.
  const Args signedData = {{"productId", productId}};
  const Args data = {{"receipt", {{"signedData", signedData.dump()}}}};
  return data.dump();
}

void BillingStandIn::init(const std::string&) { journalCall("init"); }

void BillingStandIn::getProductDetails(const std::vector<std::string>& productIds) {
  journalCall("details", Args::array({Args(productIds)}));
  Args details = Args::array();
  for (const std::string& id : productIds) {
    auto it = std::find_if(script_.products.begin(), script_.products.end(),
                           [&](const Script::Product& p) { return p.productId == id; });
    // An id missing from the price list is left out without a fault; if none match, the details
    // are an empty list.
    if (it == script_.products.end()) continue;
    const Args product = {{"productId", it->productId},
                          {"price", it->price},
                          {"price_currency_code", it->currency},
                          {"price_amount_micros", it->micros}};
    details.push_back(product.dump());
  }
  const std::string data = Args{{"details", details}}.dump();
  later(script_.afterMs, "details", [this, data] {
    if (script_.details == "ok") {
      journalReport("detailsReceived", Args::array({data}));
      listener_.detailsReceived(data);
    } else if (script_.details == "failWithData") {
      journalReport("detailsFailed", Args::array({data}));
      listener_.detailsFailed(data);
    } else {
      journalReport("detailsFailed", Args::array({nullptr}));
      listener_.detailsFailed(std::nullopt);
    }
  });
}

void BillingStandIn::succeed(const std::string& productId) {
  // The receipt stays out of the journal: the product names the report.
  const std::string data = receiptFor(productId);
  // Journaled first, so that calls the listener makes in response are written after the report
  // that caused them.
  journalReport("purchaseSucceeded", Args::array({productId}));
  listener_.purchaseSucceeded(data);
}

void BillingStandIn::purchase(const std::string& productId) {
  journalCall("purchase", Args::array({productId}));
  later(script_.afterMs, "purchase", [this, productId] {
    const std::string& mode = script_.purchase;
    if (mode == "success" || mode == "successTwice") {
      succeed(productId);
      // The second success is queued from inside the first one's callback, so it comes after the
      // first report has been delivered in full.
      if (mode == "successTwice") later(0, "purchase", [this, productId] { succeed(productId); });
    } else if (mode == "successFor") {
      // The receipt names the scripted product whatever was asked for: a purchase of "a" with
      // successFor "b" reports "b".
      succeed(script_.successFor);
    } else if (mode == "fail") {
      const std::string text = "the purchase failed";
      journalReport("purchaseFailed", Args::array({text}));
      listener_.purchaseFailed(text);
    } else if (mode == "disabled") {
      journalReport("purchasesDisabled");
      listener_.purchasesDisabled();
    } else {
      journalReport("purchasesEnabled");
      listener_.purchasesEnabled();
    }
  });
}

void BillingStandIn::consumePurchase(const std::string& productId, const std::string& receipt) {
  journalCall("consume", Args::array({productId}));
  lastConsumed_ = productId;
  lastReceipt_ = receipt;
}

}  // namespace platform
