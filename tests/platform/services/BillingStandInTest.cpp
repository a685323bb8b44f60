// The billing stand-in: details from its price list, purchases as scripted, each report in a
// later frame, the consumed receipt kept in memory and out of the journal.
#include "platform/services/BillingStandIn.h"

#include "tests/platform/services/StandInFixture.h"

namespace platform {
namespace {

using nlohmann::json;
using testing::StandInTest;

const json kProducts =
    json::array({{{"productId", "cheese5"}, {"price", "$0.99"}, {"currency", "USD"}, {"micros", 990000}},
                 {{"productId", "cheese10"}, {"price", "1,99 €"}, {"currency", "EUR"}, {"micros", 1990000}}});

// One row of the table. In reports, "0 > buy" marks a step taken in frame 0, and "1 disabled" a
// callback that arrived in frame 1.
struct BillingCase {
  const char* what;
  json section;
  std::vector<std::string> steps;
  std::vector<std::string> reports;
  std::vector<std::string> journal;  // names only
};

TEST_F(StandInTest, BillingAnswersAsScripted) {
  // The signed data is itself JSON held in a string, hence the escaped quotes inside the receipt.
  const std::string cheese5 = R"({"receipt":{"signedData":"{\"productId\":\"cheese5\"}"}})";
  const std::string cheese10 = R"({"receipt":{"signedData":"{\"productId\":\"cheese10\"}"}})";
  // Waits are given in milliseconds but expected in frames: 100 ms asked in frame 0 is answered in
  // frame 6, which fits 60 frames a second. With no wait scripted the answer comes in frame 1. A
  // double success takes frames 1 and 2, and the third tick shows that no more follow.
  const std::vector<BillingCase> cases = {
      {"default: no prices, a purchase succeeds in the next frame",
       json::object(),
       {"init", "details", "buy", "tick 2"},
       {"0 > init", "0 > details", "0 > buy", "1 details {\"details\":[]}", "1 success " + cheese5},
       {"call init", "call details", "call purchase", "report detailsReceived", "report purchaseSucceeded"}},
      {"prices of the asked products, in the asked order, after the scripted time",
       {{"products", kProducts}, {"afterMs", 100}},
       {"details", "tick 6"},
       {"0 > details",
        "6 details {\"details\":[\"{\\\"productId\\\":\\\"cheese10\\\",\\\"price\\\":\\\"1,99 €\\\","
        "\\\"price_currency_code\\\":\\\"EUR\\\",\\\"price_amount_micros\\\":1990000}\",\"{\\\"productId\\\":"
        "\\\"cheese5\\\",\\\"price\\\":\\\"$0.99\\\",\\\"price_currency_code\\\":\\\"USD\\\","
        "\\\"price_amount_micros\\\":990000}\"]}"},
       {"call details", "report detailsReceived"}},
      {"details fail with their data",
       {{"details", "failWithData"}},
       {"details", "tick"},
       {"0 > details", "1 detailsFailed {\"details\":[]}"},
       {"call details", "report detailsFailed"}},
      {"details fail without data",
       {{"details", "failWithoutData"}},
       {"details", "tick"},
       {"0 > details", "1 detailsFailed none"},
       {"call details", "report detailsFailed"}},
      {"a failed purchase",
       {{"purchase", "fail"}},
       {"buy", "tick"},
       {"0 > buy", "1 failed the purchase failed"},
       {"call purchase", "report purchaseFailed"}},
      {"purchases disabled",
       {{"purchase", "disabled"}},
       {"buy", "tick"},
       {"0 > buy", "1 disabled"},
       {"call purchase", "report purchasesDisabled"}},
      {"purchases enabled",
       {{"purchase", "enabled"}},
       {"buy", "tick"},
       {"0 > buy", "1 enabled"},
       {"call purchase", "report purchasesEnabled"}},
      {"one purchase reported twice, in two frames",
       {{"purchase", "successTwice"}},
       {"buy", "tick 3"},
       {"0 > buy", "1 success " + cheese5, "2 success " + cheese5},
       {"call purchase", "report purchaseSucceeded", "report purchaseSucceeded"}},
      {"a success for another product",
       {{"purchase", {{"successFor", "cheese10"}}}},
       {"buy", "tick"},
       {"0 > buy", "1 success " + cheese10},
       {"call purchase", "report purchaseSucceeded"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case expects its first step in frame 0 and compares whole lists, so nothing may be left
    // over from the case before.
    startCase();
    BillingStandIn billing(script<BillingStandIn>(c.section), journal);
    // Keeps a missing value apart from an empty list, which is the difference between
    // failWithoutData and failWithData.
    auto data = [](const std::optional<std::string>& d) { return d ? *d : std::string("none"); };
    // The callbacks are matched by position. Neighbours share a signature, such as details and
    // detailsFailed, so swapping two would still compile and only the noted names would show it.
    billing.setListener({[&](const std::optional<std::string>& d) { note("details " + data(d)); },
                         [&](const std::optional<std::string>& d) { note("detailsFailed " + data(d)); },
                         [&](const std::string& d) { note("success " + d); },
                         [&](const std::string& text) { note("failed " + text); }, [&] { note("disabled"); },
                         [&] { note("enabled"); }});
    // Maps step names to calls. The tick steps are not in the map; run handles them itself.
    run(c.steps, {{"init", [&] { billing.init("STORE-KEY-SECRET"); }},
                  {"details",
                   [&] {
                     // cheese20 is in no price list, so the answer leaves it out. The other two
                     // come back in the order asked here, which is the reverse of the list in
                     // kProducts.
                     billing.getProductDetails({"cheese10", "cheese20", "cheese5"});
                   }},
                  {"buy", [&] { billing.purchase("cheese5"); }}});
    EXPECT_EQ(reports, c.reports);
    EXPECT_EQ(names("billing"), c.journal);
  }
}

TEST_F(StandInTest, BillingKeepsTheReceiptOutOfTheJournal) {
  BillingStandIn billing(BillingStandIn::Script{}, journal);
  billing.init("STORE-KEY-SECRET");
  billing.purchase("cheese5");
  // Unlike the receipts in the table this one has a signature, a marker that can be searched for
  // in the journal afterwards.
  const std::string receipt = R"({"signedData":"{\"productId\":\"cheese5\"}","signature":"SIGNATURE"})";
  billing.consumePurchase("cheese5", receipt);
  // The receipt must come back unchanged, character for character, while the journal entry names
  // just the product.
  EXPECT_EQ(billing.lastReceipt(), receipt);
  EXPECT_EQ(billing.lastConsumed(), "cheese5");
  EXPECT_EQ(brief("billing"),
            (std::vector<std::string>{"call init", "call purchase [\"cheese5\"]", "call consume [\"cheese5\"]"}));
  for (const auto& line : journal->lines("billing")) {
    EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
    EXPECT_EQ(line.find("SIGNATURE"), std::string::npos) << line;
  }
}

TEST_F(StandInTest, BillingSectionFaultsNameTheKey) {
  // A list of key and value pairs in braces becomes a JSON object, and one more pair of braces
  // makes it an array, which is why the messages say products[0]. Key names are case-sensitive:
  // successfor is refused where successFor is accepted.
  const std::vector<std::pair<json, std::string>> cases = {
      {{{"products", {{{"price", "$1"}}}}}, "services fixture: section.products[0].productId is missing"},
      {{{"products", {{{"productId", "a"}, {"micros", 1.5}}}}},
       "services fixture: section.products[0].micros must be a whole number of 0 or more"},
      {{{"purchase", "maybe"}},
       "services fixture: section.purchase must be one of \"success\", \"fail\", \"disabled\", \"enabled\", "
       "\"successTwice\""},
      {{{"purchase", {{"successfor", "a"}}}}, "services fixture: section.purchase has an unknown key \"successfor\""},
      {{{"prices", json::array()}}, "services fixture: section has an unknown key \"prices\""},
  };
  for (const auto& [section, message] : cases) {
    SCOPED_TRACE(section.dump());
    EXPECT_EQ(fault<BillingStandIn>(section), message);
  }
}

}  // namespace
}  // namespace platform
