// A shop package's web prices: merged per currency, each as its shortest number text.
#include <gtest/gtest.h>

#include "data/shop/ShopPackage.h"

using namespace pelloria;
using nlohmann::json;

namespace {

// Every setFbCost call adds to the prices already held instead of starting over, and the map does
// not exist until a call brings something other than null.
TEST(ShopPackage, WebPricesMergePerCurrency) {
  ShopPackage p("cheese5");
  EXPECT_FALSE(p.fbCostMap().has_value());
  EXPECT_EQ(p.getFbCost("USD"), std::nullopt);
  p.setFbCost(nullptr);  // nothing does nothing
  EXPECT_FALSE(p.fbCostMap().has_value());
  p.setFbCost(json::parse(R"({"USD": 2.00, "EUR": 1.60})"));
  p.setFbCost(json::parse(R"({"EUR": 1.5, "GBP": 1.28, "RUB": "99"})"));
  EXPECT_EQ(p.getFbCost("USD"), std::optional<std::string>("2"));
  EXPECT_EQ(p.getFbCost("EUR"), std::optional<std::string>("1.5"));  // the later text
  EXPECT_EQ(p.getFbCost("GBP"), std::optional<std::string>("1.28"));
  EXPECT_EQ(p.getFbCost("RUB"), std::optional<std::string>("99"));
  EXPECT_EQ(p.getFbCost("JPY"), std::nullopt);
  p.setFbCost(3.5);  // a plain number has no entries
  // Still USD, EUR, GBP and RUB: the plain number neither adds an entry nor clears the earlier
  // ones.
  EXPECT_EQ(p.fbCostMap()->size(), 4u);

  ShopPackage plain("cheese10");
  // Unlike null above, a plain number does create the map, though with nothing in it.
  plain.setFbCost(0.89);
  ASSERT_TRUE(plain.fbCostMap().has_value());
  EXPECT_TRUE(plain.fbCostMap()->empty());

  // Trailing zeros go, and the point with them when nothing follows: 35.60 gives "35.6" and 10.0
  // gives "10".
  struct Row {
    double price;
    const char* text;
  };
  for (const Row& r :
       {Row{2.0, "2"}, Row{0.96, "0.96"}, Row{10.0, "10"}, Row{19.96, "19.96"}, Row{35.60, "35.6"}, Row{1.8, "1.8"}}) {
    EXPECT_EQ(ShopPackage::priceText(r.price), r.text);
  }
}

// Having a link at all makes the bonus package; its text plays no part.
TEST(ShopPackage, BonusPackagesHaveALinkEvenAnEmptyOne) {
  ShopPackage paid("cheese5");
  EXPECT_FALSE(paid.isBonusPackage());
  ShopPackage offer("cheeseTwitter");
  offer.setBonusLink(std::string());
  EXPECT_TRUE(offer.isBonusPackage());
  EXPECT_EQ(offer.bonusLink(), std::optional<std::string>(""));
}

}  // namespace
