// A cheese package of the shop; its id is also the billing service's product id.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pelloria {

class ShopPackage {
 public:
  explicit ShopPackage(std::string id) : id_(std::move(id)) {}
  ShopPackage(const ShopPackage&) = delete;
  ShopPackage& operator=(const ShopPackage&) = delete;

  const std::string& id() const { return id_; }
  // "cheese" in every package.
  const std::optional<std::string>& itemType() const { return itemType_; }
  // Cheese credited by a purchase or a free offer, the bonus included.
  int itemAmount() const { return itemAmount_; }
  // The part of itemAmount shown as a bonus (0 hides the bonus texts); never added on top.
  int itemBonus() const { return itemBonus_; }
  // Art class of the card's picture (the screens make the picture from it).
  const std::optional<std::string>& iconClass() const { return iconClass_; }
  bool bestChoice() const { return bestChoice_; }
  // A free offer: the card shows "get cheese" instead of a price.
  bool free() const { return free_; }
  // Price in the build's own currency; none for a free offer.
  const std::optional<double>& cost() const { return cost_; }
  // The web build's price text for a currency code, or none.
  std::optional<std::string> getFbCost(std::string_view currency) const;
  // Merges an object's prices into the price map (each as its shortest number text); a plain
  // number adds nothing, and nothing leaves the map as it is.
  void setFbCost(const nlohmann::json& prices);
  const std::optional<std::map<std::string, std::string, std::less<>>>& fbCostMap() const { return fbCost_; }
  // Path of the web build's product page.
  const std::optional<std::string>& fbObjectURL() const { return fbObjectURL_; }
  // The web page a free offer opens: the setting for this package when one is set, else the
  // file's text; none for a paid package.
  std::optional<std::string> bonusLink() const;
  // A free-cheese offer: the package has a link, even an empty one.
  bool isBonusPackage() const { return bonusLink_.has_value(); }
  const std::optional<std::string>& bonusDescriptionId() const { return bonusDescriptionId_; }
  // The free offer's text in the current language, or none.
  std::optional<std::string> bonusDescription() const;
  // Listed only while the sale lasts.
  bool sale() const { return sale_; }
  // The billing service's price text, filled in at run time.
  const std::optional<std::string>& googlePrice() const { return googlePrice_; }
  void setGooglePrice(std::optional<std::string> price) { googlePrice_ = std::move(price); }

  void setItemType(std::optional<std::string> v) { itemType_ = std::move(v); }
  void setItemAmount(int v) { itemAmount_ = v; }
  void setItemBonus(int v) { itemBonus_ = v; }
  void setIconClass(std::optional<std::string> v) { iconClass_ = std::move(v); }
  void setBestChoice(bool v) { bestChoice_ = v; }
  void setFree(bool v) { free_ = v; }
  void setCost(std::optional<double> v) { cost_ = v; }
  void setFbObjectURL(std::optional<std::string> v) { fbObjectURL_ = std::move(v); }
  void setBonusLink(std::optional<std::string> v) { bonusLink_ = std::move(v); }
  void setBonusDescriptionId(std::optional<std::string> v) { bonusDescriptionId_ = std::move(v); }
  void setSale(bool v) { sale_ = v; }

  // The shortest text of a price: 2.00 gives "2", 0.96 gives "0.96".
  static std::string priceText(double price);

 private:
  std::string id_;
  std::optional<std::string> itemType_;
  int itemAmount_ = 0;
  int itemBonus_ = 0;
  std::optional<std::string> iconClass_;
  bool bestChoice_ = false;
  bool free_ = false;
  std::optional<double> cost_;
  std::optional<std::map<std::string, std::string, std::less<>>> fbCost_;
  std::optional<std::string> fbObjectURL_;
  std::optional<std::string> bonusLink_;
  std::optional<std::string> bonusDescriptionId_;
  bool sale_ = false;
  std::optional<std::string> googlePrice_;
};

}  // namespace pelloria
