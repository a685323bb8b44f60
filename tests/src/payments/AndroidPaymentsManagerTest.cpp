// The store purchases in the real game over the scripted billing stand-in and the game server
// on loopback: the prices, and what each kind of purchase report credits, saves, synchronises
// and consumes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdManager.h"
#include "data/DataTypes.h"
#include "data/shop/ShopPackage.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "payments/android/AndroidPaymentsManager.h"
#include "platform/services/BillingStandIn.h"
#include "platform/services/OutsideServices.h"
#include "support/GameFixture.h"
#include "support/LoopbackGameServer.h"

namespace pelloria::test {
namespace {

using nlohmann::json;

// The billing journal's calls of a kind, by their first argument.
std::vector<std::string> billingCalls(const std::string& call) {
  // The first argument is dumped as JSON, so a string keeps its quotes: a consume of cheese5 comes
  // out as "\"cheese5\"", the form the expected lists use. A call without arguments still counts,
  // as an empty string.
  std::vector<std::string> out;
  for (const auto& text : platform::OutsideServices::journal().lines("billing")) {
    const auto line = json::parse(text);
    if (line.value("call", "") != call) continue;
    out.push_back(line["args"].empty() ? "" : line["args"][0].dump());
  }
  return out;
}

// One game run against its own loopback server. A constructor cannot hold an ASSERT, so the
// outcome of the start is kept in ready and each test asserts it before touching the game.
class PaymentsGame {
 public:
  explicit PaymentsGame(json billing) {
    GameFixture::Options options;
    // server is declared before game, so it is already built here and its address can be read.
    options.serverURL = server.baseUrl();
    options.services = {{"billing", std::move(billing)}};
    game = std::make_unique<GameFixture>(options);
    game->start();
    ready = game->runToPlay();
  }
  // The game goes first, while the server it talks to is still up.
  ~PaymentsGame() { game.reset(); }

  // The cast to a reference throws if the running payment manager is of another type, so a wrong
  // set-up cannot go unnoticed.
  AndroidPaymentsManager& payments() { return dynamic_cast<AndroidPaymentsManager&>(*PaymentManager::instance); }
  User& user() { return *ProfileManager::currentUser; }
  ShopPackage& package(const char* id) { return *DataTypes::instance->getShopPackage(id); }
  int syncs() const {
    int n = 0;
    // The two service names are tested first and the resulting bool is added, so a partial and a
    // full synchronisation count one each.
    for (const auto& s : server.servicesHeard()) n += s == "partial_synchronization" || s == "synchronization";
    return n;
  }
  // Frames with real time between them, for the stand-in's later reports and the server.
  void settle(int frames = 60) {
    // 60 frames with 2 ms between them give at least 120 ms of real time.
    for (int i = 0; i < frames; ++i) {
      game->step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  LoopbackGameServer server;
  std::unique_ptr<GameFixture> game;
  bool ready = false;
};

TEST(AndroidPaymentsManagerTest, PriceTextsFollowTheCurrency) {
  struct Row {
    const char* currency;
    int64_t micros;
    const char* storePrice;
    const char* expected;
  };
  // The euro row moves the sign to the front and turns the comma into a dot, the rouble row builds
  // "59.00RUB" from 59'000'000 micros, and the dollar row returns the store's text untouched, its
  // trailing space included.
  const Row rows[] = {
      {"EUR", 1'990'000, "1,99 \u20AC", "\u20AC1.99"},
      {"GBP", 690'000, "\u00A30.69", "\u00A30.69"},
      {"USD", 1'990'000, "US$ 1.99 ", "US$ 1.99 "},
      {"RUB", 59'000'000, "59 RUB", "59.00RUB"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(AndroidPaymentsManager::priceText(row.currency, row.micros, row.storePrice), row.expected)
        << row.currency;
  }
}

TEST(AndroidPaymentsManagerTest, TheStoreDetailsFillThePricesOrLeaveThem) {
  // cheese50 is left out on purpose, so its price must stay empty. cheeseUnknown has no check of
  // its own; the run just has to get through a list that holds it.
  const json products = json::array({
      {{"productId", "cheese5"}, {"price", "1,60 \u20AC"}, {"currency", "EUR"}, {"micros", 1'600'000}},
      {{"productId", "cheese10"}, {"price", "$4.99"}, {"currency", "USD"}, {"micros", 4'990'000}},
      {{"productId", "cheeseUnknown"}, {"price", "$1"}, {"currency", "USD"}, {"micros", 1'000'000}},
  });
  struct Row {
    const char* details;
    bool filled;
  };
  // What decides is whether data came with the answer: a failure that still carries the products
  // fills the prices as "ok" does.
  for (const Row row : {Row{"ok", true}, Row{"failWithData", true}, Row{"failWithoutData", false}}) {
    SCOPED_TRACE(row.details);
    PaymentsGame run(json{{"products", products}, {"details", row.details}});
    ASSERT_TRUE(run.ready);
    run.settle(10);
    const auto asked = billingCalls("details");
    ASSERT_EQ(asked.size(), 1u) << "asked once per run";
    std::vector<std::string> ids;
    for (const auto& package : DataTypes::instance->shopPackages()) ids.push_back(package->id());
    // The first argument is the whole array of ids, compared as text, so a missing package or a
    // changed order fails.
    EXPECT_EQ(asked[0], json(ids).dump()) << "every package in order, the free offers too";
    if (row.filled) {
      EXPECT_EQ(run.package("cheese5").googlePrice(), std::optional<std::string>("\u20AC1.60"));
      EXPECT_EQ(run.package("cheese10").googlePrice(), std::optional<std::string>("$4.99"));
    } else {
      EXPECT_FALSE(run.package("cheese5").googlePrice());
    }
    EXPECT_FALSE(run.package("cheese50").googlePrice()) << "no price in the list";
  }
}

TEST(AndroidPaymentsManagerTest, EachPurchaseReportCreditsSavesAndConsumesAsItShould) {
  struct Row {
    const char* name;
    json purchase;
    std::vector<const char*> bought;  // buyShopPackage in one frame
    int cheese;
    bool adDisabled;
    // Also the number of synchronisations expected, as each save should bring one.
    int saves;
    std::vector<std::string> consumed;
  };
  // In the last row the second buy comes before any report, and the outcome is a single save and a
  // single consume, that of the later package.
  const Row rows[] = {
      {"one success", "success", {"cheese5"}, 100, true, 1, {"\"cheese5\""}},
      {"two successes for one purchase", "successTwice", {"cheese5"}, 100, true, 1, {"\"cheese5\""}},
      {"failure", "fail", {"cheese5"}, 0, false, 0, {}},
      {"disabled", "disabled", {"cheese5"}, 0, false, 0, {}},
      {"enabled", "enabled", {"cheese5"}, 0, false, 0, {}},
      {"another product's receipt", {{"successFor", "cheese100"}}, {"cheese5"}, 0, false, 0, {}},
      {"a second purchase before the report", "success", {"cheese5", "cheese10"}, 285, true, 1, {"\"cheese10\""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PaymentsGame run(json{{"purchase", row.purchase}});
    ASSERT_TRUE(run.ready);
    // Start-up work settles before the starting values are read, so it is not counted as the
    // purchase's.
    run.settle(10);
    const int cheese = run.user().cheeseAmount();
    const uint64_t saves = run.user().changeCount();
    const int syncs = run.syncs();
    // No frame runs between the buys, so a second one meets the first still open.
    for (const char* id : row.bought) run.payments().buyShopPackage(run.package(id));
    run.settle();
    EXPECT_EQ(run.user().cheeseAmount() - cheese, row.cheese);
    EXPECT_EQ(AdManager::instance->adDisabled(), row.adDisabled);
    EXPECT_EQ(static_cast<int>(run.user().changeCount() - saves), row.saves);
    EXPECT_EQ(run.syncs() - syncs, row.saves) << "each save of a purchase synchronises";
    // The whole list is compared, so a product consumed twice after a repeated report would show.
    EXPECT_EQ(billingCalls("consume"), row.consumed);
    EXPECT_FALSE(run.payments().purchaseHandling());
    if (row.cheese > 0) {
      EXPECT_EQ(run.payments().currentShopPackage(), nullptr);
      auto& billing = dynamic_cast<platform::BillingStandIn&>(platform::OutsideServices::billing());
      ASSERT_TRUE(billing.lastReceipt());
      // signedData is itself a string holding JSON, not a nested object, so it is compared with
      // dumped text.
      EXPECT_EQ(json::parse(*billing.lastReceipt())["signedData"], json({{"productId", billing.lastConsumed()}}).dump())
          << "the receipt goes back as JSON text";
    }
  }
}

}  // namespace
}  // namespace pelloria::test
