// A card slot of the shop.
#include "screens/shop/ShopCard.h"

#include "data/shop/ShopPackage.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "resources/StringsLibrary.h"
#include "screens/ui/ViewButton.h"
#include "social/SocialManager.h"
#include "system/SystemProperties.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "utils/helpers/HudText.h"

namespace pelloria {

namespace {
// Fills one slot of the shop's art from a ShopPackage and passes presses on its two buttons to the
// callbacks the shop supplied. constructView wires the buttons once; updateContent may then run
// again and again, putting another package on the same card. The card keeps only a bare pointer to
// that package, so the package must outlive its time on the card. The static methods pick the
// price text and the shading from the platform, the social network and the player's currency.
constexpr const char* kBuyButton = "buyButton";
constexpr const char* kConnectButton = "connectButton";
constexpr const char* kPriceLabel = "btnName";
constexpr const char* kPriceText = "boosterPriceText";
}  // namespace

ShopCard::ShopCard(std::shared_ptr<platform::Clip> slot, Actions actions)
    : AbstractViewManager(std::move(slot)), actions_(std::move(actions)) {}

ShopCard::~ShopCard() = default;

void ShopCard::constructView() {
  AbstractViewManager::constructView();
  if (!viewComponent) return;
  // The handler reads package_ at the press, not now, so a reused card buys the package it
  // currently shows, and a card without one does nothing.
  buyButton_ = makeViewButton(*this, kBuyButton, [this] {
    if (package_ && actions_.buy) actions_.buy(*package_);
  });
  connectButton_ = makeViewButton(*this, kConnectButton, [this] {
    if (actions_.connect) actions_.connect();
  });
}

std::shared_ptr<platform::DisplayObject> ShopCard::getViewComponent() { return viewComponent; }

std::shared_ptr<platform::DisplayObject> ShopCard::part(const std::string& name) const {
  return viewComponent ? viewComponent->getChildByName(name) : nullptr;
}

std::shared_ptr<platform::DisplayObject> ShopCard::priceField() const {
  if (!buyButton_ || !buyButton_->skin()) return nullptr;
  // The price sits two levels down: the button's skin holds the label container, and that holds
  // the text field.
  auto label = buyButton_->skin()->getChildByNameAs<platform::Container>(kPriceLabel);
  return HudText::find(label, kPriceText).field();
}

void ShopCard::setText(const std::string& name, const std::string& text) const {
  if (auto field = HudText::find(viewComponent, name)) field.setText(text);
}

void ShopCard::setVisible(const std::string& name, bool on) const {
  if (auto child = part(name)) child->setVisible(on);
}

bool ShopCard::shaded(const ShopPackage& shopPackage) {
  if (SystemProperties::platformId != 1 || !shopPackage.isBonusPackage()) return false;
  // Having no social manager at all counts as having no account, so the offer is shaded then too.
  return !SocialManager::instance || SocialManager::instance->platformId != SocialManager::PLATFORM_FACEBOOK;
}

std::string ShopCard::getFBCostString(const ShopPackage& shopPackage) {
  const User* user = ProfileManager::currentUser;
  std::string currency = user && user->currency() ? *user->currency() : "USD";
  auto amount = shopPackage.getFbCost(currency);
  // Currency and amount switch together, so a dollar price never gets the sign of the player's own
  // currency.
  if (!amount) {
    currency = "USD";
    amount = shopPackage.getFbCost(currency);
  }
  if (!amount) return "None";
  auto sign = currencySigns.find(currency);
  // An amount of "5" in GBP reads "£5"; in PLN, which has no sign in the table, it reads "5PLN".
  return sign != currencySigns.end() ? sign->second + *amount : *amount + currency;
}

std::string ShopCard::priceText(const ShopPackage& shopPackage) {
  // The order matters: a free package shows its own label whatever the platform. After that,
  // platform 1 prefers the store's price and falls back to the euro sign and the cost, Facebook
  // uses its own prices, and anything else gets the bare number.
  if (shopPackage.free()) return StringsLibrary::getString("btnTextGetCheese").value_or("");
  const std::string cost = ShopPackage::priceText(shopPackage.cost().value_or(0));
  if (SystemProperties::platformId == 1) {
    if (shopPackage.googlePrice()) return *shopPackage.googlePrice();
    return currencySigns.at("EUR") + cost;
  }
  if (SocialManager::instance && SocialManager::instance->platformId == SocialManager::PLATFORM_FACEBOOK)
    return getFBCostString(shopPackage);
  return cost;
}

void ShopCard::updateContent(const std::any& item, int) {
  // The pointer form of any_cast gives null instead of throwing when the item is empty or holds
  // another type; it must hold exactly a ShopPackage*. The card then drops its package and leaves
  // the art as it was.
  const auto* held = std::any_cast<ShopPackage*>(&item);
  package_ = held ? *held : nullptr;
  if (!viewComponent || !package_) return;
  const ShopPackage& package = *package_;

  // On other platforms these four parts keep the visibility they already have.
  if (SystemProperties::platformId == 1) {
    const bool shade = shaded(package);
    setVisible("shade", shade);
    setVisible(kConnectButton, shade);
    setVisible("benefitText", shade);
    setVisible(kBuyButton, !shade);
  }
  setText("cheeseNumber", std::to_string(package.itemAmount()));
  setText("bonusCheeseNumber", std::to_string(package.itemBonus()));
  // On a shaded card the benefit text stands where the offer's text would.
  setVisible("freeCheeseText", package.isBonusPackage() && !shaded(package));
  if (package.isBonusPackage()) setText("freeCheeseText", package.bonusDescription().value_or(""));

  if (auto field = HudText(priceField())) field.setText(priceText(package));

  // A free package with a bonus of 5 still hides the three bonus parts; a paid one with the same
  // bonus shows them.
  const bool bonus = package.itemBonus() > 0 && !package.free();
  for (const char* name : {"bonusCheeseNumber", "bonusCheeseText", "bonusCheeseText1"}) setVisible(name, bonus);
  setVisible("bestChoice", package.bestChoice());
  setVisible("freeTag", package.free());
  setVisible("viewVideoButton", false);

  if (auto container = viewComponent->getChildByNameAs<platform::Clip>("cheeseContainer")) {
    // The previous package's picture has to go first, or a reused card would show both. The
    // container stays empty when the package has no picture.
    removeAllChildrenInClip(container);
    if (auto icon = actions_.icon ? actions_.icon(package) : nullptr) container->addChild(icon);
  }
}

}  // namespace pelloria
