// A card slot of the shop: one cheese package with its cheese, bonus, badges, price and buy
// button; a free offer is shaded on the phone while the player has no social account.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "tarnquill/utils/view/IListItem.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace tarnquill {
class CustomButton;
}

namespace pelloria {

class ShopPackage;

class ShopCard : public AbstractViewManager, public tarnquill::IListItem {
 public:
  // Currency code to sign; the payment manager writes store prices with these too.
  static inline const std::map<std::string, std::string, std::less<>> currencySigns = {
      {"USD", "$"}, {"EUR", "\u20AC"}, {"GBP", "\u00A3"}};

  struct Actions {
    // The package's picture, made once per package by the shop; none when it has none.
    std::function<std::shared_ptr<platform::DisplayObject>(const ShopPackage&)> icon;
    std::function<void(ShopPackage&)> buy;
    std::function<void()> connect;
  };

  ShopCard(std::shared_ptr<platform::Clip> slot, Actions actions);
  ~ShopCard() override;

  std::shared_ptr<platform::DisplayObject> getViewComponent() override;
  // Shows a package (a ShopPackage*).
  void updateContent(const std::any& item, int slot) override;
  void onSwipeStarted() override {}

  // The web platform's price: the player's currency, else "USD", else "None"; a known sign
  // goes before the amount, any other code after it.
  static std::string getFBCostString(const ShopPackage& shopPackage);
  // The text on the buy button.
  static std::string priceText(const ShopPackage& shopPackage);
  // On the phone a free offer stays shaded until the player has a social account.
  static bool shaded(const ShopPackage& shopPackage);

  ShopPackage* package() const { return package_; }
  const std::shared_ptr<tarnquill::CustomButton>& buyButton() const { return buyButton_; }
  const std::shared_ptr<tarnquill::CustomButton>& connectButton() const { return connectButton_; }
  // A child of the card's art, or none.
  std::shared_ptr<platform::DisplayObject> part(const std::string& name) const;
  // The price text field on the buy button, or none.
  std::shared_ptr<platform::DisplayObject> priceField() const;

 protected:
  void constructView() override;

 private:
  void setText(const std::string& name, const std::string& text) const;
  void setVisible(const std::string& name, bool on) const;

  Actions actions_;
  ShopPackage* package_ = nullptr;
  std::shared_ptr<tarnquill::CustomButton> buyButton_;
  std::shared_ptr<tarnquill::CustomButton> connectButton_;
};

}  // namespace pelloria
