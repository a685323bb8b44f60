// The billing service's stand-in: any key accepted, details from a local price list, purchases
// answered as scripted; nothing is charged anywhere. The key is never journaled, and a
// consumed purchase's receipt is kept in memory only.
#pragma once

#include <optional>
#include <vector>

#include "platform/services/BillingClient.h"
#include "platform/services/FixtureSection.h"
#include "platform/services/StandIn.h"

namespace platform {

class BillingStandIn : public BillingClient, public StandIn {
 public:
  // The fixture's "billing" section.
  struct Script {
    struct Product {
      std::string productId;
      std::string price;  // the store's own price text
      std::string currency;
      int64_t micros = 0;
    };
    std::vector<Product> products;
    std::string details = "ok";        // "ok", "failWithData" or "failWithoutData"
    std::string purchase = "success";  // "success", "fail", "disabled", "enabled", "successTwice", "successFor"
    std::string successFor;            // the product a "successFor" receipt names
    int64_t afterMs = 0;
    static Script read(FixtureSection section);
  };

  // Every default, journaled in memory.
  BillingStandIn();
  explicit BillingStandIn(Script script, std::shared_ptr<ServiceJournal> journal = nullptr);

  void init(const std::string& key) override;
  void getProductDetails(const std::vector<std::string>& productIds) override;
  void purchase(const std::string& productId) override;
  void consumePurchase(const std::string& productId, const std::string& receipt) override;

  // Tests: the receipt of the last consumed purchase, and its product.
  const std::optional<std::string>& lastReceipt() const { return lastReceipt_; }
  const std::string& lastConsumed() const { return lastConsumed_; }

  // The success report's data for a product.
  static std::string receiptFor(const std::string& productId);

 private:
  void succeed(const std::string& productId);

  Script script_;
  std::optional<std::string> lastReceipt_;
  std::string lastConsumed_;
};

}  // namespace platform
