// The info popup of levels, boosters and upgrades.
#include "screens/popups/InfoScreen.h"

#include "analytics/AnalyticsManager.h"
#include "data/boosters/Booster.h"
#include "data/boosters/BoosterType.h"
#include "data/hamster/upgrade/Upgrade.h"
#include "data/hamster/upgrade/types/UpgradeType.h"
#include "data/level/LevelProgress.h"
#include "data/restrictions/Restriction.h"
#include "data/restrictions/RestrictionType.h"
#include "data/tutorial/TutorialManager.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "game/LevelManager.h"
#include "platform/display/Clip.h"
#include "resources/StringsLibrary.h"
#include "screens/PopupArt.h"
#include "screens/ScreenManager.h"
#include "screens/main/MainScreen.h"
#include "screens/start/ScreenStartEnd.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

namespace {

// The level kinds' title, description and picture.
struct LevelKind {
  // The key that setLevel compares with the level's restriction type; a kind without a row in the
  // table changes nothing on the popup.
  RestrictionType::Kind type;
  const char* title;
  const char* description;
  const char* picture;
};
constexpr LevelKind kLevelKinds[] = {
    {RestrictionType::TYPE_LASER, "lvlUnlimTitle", "lvlUnlimDescription", "lvlUnlim_info"},
    {RestrictionType::TYPE_BALLS, "lvlPuzzleTitle", "lvlPuzzleDescription", "lvlPuzzle_info"},
    {RestrictionType::TYPE_TIME, "lvlTimeTitle", "lvlTimeDescription", "lvlTime_info"},
};

// Accepts null, so updateView can pass on the result of part() even when the art has no such
// child.
void setShown(const std::shared_ptr<platform::DisplayObject>& object, bool on) {
  if (object) object->setVisible(on);
}

}  // namespace

// The setters fill in the content, while the screen type picks the layout, so a caller has to set
// both; updateView then decides which parts show. A purchase takes two steps:
// preAnimationButtonClick checks the balance and hides the popup, and postAnimationButtonLogic
// does the buying.
InfoScreen::InfoScreen()
    : AbstractPopupScreen(popupArt(CLASS_NAME), tarnquill::ClassHelper::createClipByName(ANIMATION_CENTER),
                          ScreenConfigs::buyBoosterScreenTexts) {}

InfoScreen::~InfoScreen() = default;

void InfoScreen::constructView() {
  AbstractPopupScreen::constructView();
  // The plain fields become bitmap ones once, here.
  text("titleText");
  text("descriptionText");
  text("boosterNumber");
  imageContainer_ = viewComponent->getChildByNameAs<platform::Container>("imageContainer");
  buyButton_ = initAnimatedCustomButton("buyButton", 0);
  // The price label lies inside the button's own skin, under "btnName", so it is looked up there
  // and not through text().
  if (buyButton_ && buyButton_->button()->skin()) {
    priceText_ = HudText::find(buyButton_->button()->skin()->getChildByNameAs<platform::Container>("btnName"),
                               "boosterPriceText");
  }
}

std::shared_ptr<platform::DisplayObject> InfoScreen::part(const char* name) const {
  return viewComponent ? viewComponent->getChildByName(name) : nullptr;
}

void InfoScreen::setContent(const std::string& title, const std::string& description, const std::string& imageClass) {
  text("titleText").setText(title);
  text("descriptionText").setText(description);
  // The container is emptied even when no new picture follows, so an empty or unknown image class
  // leaves no picture of the earlier content behind.
  removeAllChildrenInClip(imageContainer_);
  if (imageContainer_ && !imageClass.empty()) {
    if (auto picture = tarnquill::ClassHelper::createDisplayObjectByName(imageClass))
      imageContainer_->addChild(picture);
  }
}

void InfoScreen::setLevel(LevelProgress* level) {
  level_ = level;
  if (!level) return;
  const RestrictionType::Kind type = level->restriction().type();
  for (const auto& kind : kLevelKinds) {
    if (kind.type != type) continue;
    setContent(StringsLibrary::getString(kind.title).value_or(""),
               StringsLibrary::getString(kind.description).value_or(""), kind.picture);
  }
}

void InfoScreen::setUpgrade(Upgrade* upgrade) {
  upgrade_ = upgrade;
  const UpgradeType* type = upgrade ? upgrade->upgradeType() : nullptr;
  if (!type) return;
  setContent(type->title(), type->description(), type->imageClass().value_or(""));
}

void InfoScreen::setBooster(std::shared_ptr<Booster> booster, int rate) {
  booster_ = std::move(booster);
  // Kept for both the shown price and the later buyBooster call, so the two work from the same
  // rate.
  boosterPriceRate = rate;
  isBoosterBought = false;
  const BoosterType* type = booster_ ? booster_->boosterType() : nullptr;
  if (!type) return;
  setContent(type->title(), type->description(), type->imageClass().value_or(""));
}

// The label and the balance check both use this figure, so a change here moves both. A missing
// upgrade or booster gives 0.
int InfoScreen::shownPrice() const {
  if (currentScreenType() == ScreenType(SCREEN_UPGRADE_INFO)) {
    return upgrade_ && upgrade_->upgradeType() ? upgrade_->upgradeType()->cost() : 0;
  }
  const BoosterType* type = booster_ ? booster_->boosterType() : nullptr;
  if (!type) return 0;
  const User* user = ProfileManager::currentUser;
  // The offer rate counts only with a user; without one the plain cost of the type is shown.
  return user ? user->getBoosterPrice(*type, boosterPriceRate) : type->cost();
}

void InfoScreen::updateView() {
  AbstractPopupScreen::updateView();
  const auto& type = currentScreenType();
  const bool boosterLayout = type == ScreenType(SCREEN_BOOSTER_INFO);
  const bool upgradeLayout = type == ScreenType(SCREEN_UPGRADE_INFO);
  // Both stay false for the level layout, which has nothing to sell.
  bool buyShown = false;
  bool arrowShown = false;
  if (upgradeLayout && upgrade_) {
    // A locked upgrade and one already bought both show without the button; only unlocked and not
    // yet bought offers it.
    buyShown = upgrade_->isUnlocked() && !upgrade_->isBought();
    const TutorialManager* tutorials = TutorialManager::instance;
    arrowShown = tutorials && tutorials->isSpecificUpgradeActive() && !upgrade_->isBought();
  } else if (boosterLayout) {
    buyShown = booster_ != nullptr;
  }
  if (buyButton_) buyButton_->setVisible(buyShown);
  // The price is written only when the button shows, so a hidden button may still hold the figure
  // of an earlier showing.
  if (buyShown) priceText_.setText(std::to_string(shownPrice()));
  setShown(part("boosterNumber"), boosterLayout);
  setShown(part("tutorial1"), arrowShown);
}

bool InfoScreen::isBuyPressed() const { return buyButton_ && pressedButton == buyButton_->button(); }

void InfoScreen::preAnimationButtonClick(const std::shared_ptr<tarnquill::CustomButton>& button) {
  if (!buyButton_ || button != buyButton_->button()) {
    AbstractPopupScreen::preAnimationButtonClick(button);
    return;
  }
  const User* user = ProfileManager::currentUser;
  ScreenManager* screens = ScreenManager::instance;
  // An exact balance is enough: at a price of 50, 50 cheese goes on to hide() and 49 opens the
  // no-cheese popup. Without a user the check is skipped, and a booster purchase then ends later
  // at the user test.
  if (user && user->cheeseAmount() < shownPrice()) {
    // The popup stays; nothing is bought.
    pressedButton = nullptr;
    if (screens) {
      // The screen passed on is the one to return to from the shop: the main screen for an
      // upgrade, the start screen for a booster.
      if (currentScreenType() == ScreenType(SCREEN_UPGRADE_INFO)) {
        screens->showNoCheeseScreen(screens->mainScreen);
      } else {
        screens->showNoCheeseScreen(screens->screenStart);
      }
    }
    return;
  }
  // Only hides; pressedButton is left alone here because isBuyPressed needs it afterwards to
  // recognise the purchase.
  hide();
}

void InfoScreen::postAnimationButtonLogic() {
  AbstractPopupScreen::postAnimationButtonLogic();
  // Other buttons end here, and so does a refused purchase, whose pressedButton was cleared.
  if (!isBuyPressed()) return;
  User* user = ProfileManager::currentUser;
  if (currentScreenType() == ScreenType(SCREEN_UPGRADE_INFO)) {
    if (upgrade_) upgrade_->buy();
    return;
  }
  const BoosterType* type = booster_ ? booster_->boosterType() : nullptr;
  // When buyBooster returns false, isBoosterBought stays false, and neither the analytics nor the
  // start screen hears of it.
  if (!user || !type || !user->buyBooster(type, true, boosterPriceRate)) return;
  isBoosterBought = true;
  // A booster bought with no current level is not reported, since the report needs the level's
  // progress.
  if (AnalyticsManager::instance && LevelManager::instance && LevelManager::instance->currentLevelProgress)
    AnalyticsManager::instance->onBoosterBought(*type, *LevelManager::instance->currentLevelProgress);
  if (ScreenManager* screens = ScreenManager::instance; screens && screens->screenStart)
    screens->screenStart->updateView();
}

}  // namespace pelloria

namespace pelloria {
HudText InfoScreen::text(const char* name) const { return HudText::find(viewComponent, name); }
}  // namespace pelloria
