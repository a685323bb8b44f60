// The shop in the real game: its content and paging, the cards' parts and texts, the free
// offers, leaving it for each kind of screen (the play screen with its last-chance offer too),
// and the sale popup's countdown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/DataTypes.h"
#include "data/restrictions/Restriction.h"
#include "data/achievements/AchievementsManager.h"
#include "data/shop/ShopPackage.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "fb/ConnectingFBPopup.h"
#include "game/LevelManager.h"
#include "platform/display/Clip.h"
#include "platform/lifecycle/NativeApplication.h"
#include "platform/services/OutsideServices.h"
#include "screens/ScreenManager.h"
#include "screens/level/AboutToLooseScreen.h"
#include "screens/level/LevelScreen.h"
#include "screens/popups/NoCheeseScreen.h"
#include "screens/main/MainScreen.h"
#include "screens/shop/SalePopup.h"
#include "screens/shop/ShopCard.h"
#include "screens/shop/ShopScreen.h"
#include "screens/start/ScreenStartEnd.h"
#include "social/SocialManager.h"
#include "support/GameFixture.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/view/PixelListScrollView.h"
#include "utils/helpers/HudText.h"

namespace pelloria::test {
namespace {

// 1 April 2015, noon UTC: the sale runs.
constexpr int64_t kDuringSale = 1427889600000LL;
// The three offers that pay 30 cheese for no money. A claimed one is missing from the content at
// the next opening, so claiming all three takes the three leading 30s out of the expected amounts.
const std::vector<const char*> kFreeOffers = {"cheeseTwitter", "cheeseYoutube", "cheeseFacebook"};

// No game exists until a test calls startGame, because options such as the wall clock, the
// services and the embedded files have to be known when the GameFixture is made. The accessors
// below dereference the game directly, so they are valid only after that call.
class ShopScreenTest : public ::testing::Test {
 protected:
  void TearDown() override { fixture.reset(); }

  // make_unique builds the new game before the assignment destroys an old one. A test that starts
  // several games therefore resets fixture at the end of each round, so that two never live at
  // once. The ASSERT returns from this helper alone; the calling test goes on.
  void startGame(GameFixture::Options options = {}) {
    fixture = std::make_unique<GameFixture>(options);
    fixture->start();
    ASSERT_TRUE(fixture->runToPlay());
  }
  GameFixture& game() { return *fixture; }
  ScreenManager& screens() { return *game().screens(); }
  ShopScreen& shop() { return *screens().shopScreen; }
  User& user() { return *ProfileManager::currentUser; }
  ShopPackage& package(const char* id) { return *DataTypes::instance->getShopPackage(id); }

  // `from` is the screen that closing the shop returns to; null is allowed and leaves the shop
  // nowhere to go. Calling this while the shop is already open sets a new return screen.
  void openShop(std::shared_ptr<AbstractViewManager> from) {
    screens().showShopScreen(std::move(from));
    game().step(10);
    ASSERT_EQ(screens().currentScreen(), screens().shopScreen);
  }
  void claim(const char* id) { user().getFreeCheese(package(id)); }
  static bool visible(const std::shared_ptr<tarnquill::CustomButton>& button) { return button && button->visible(); }
  // A press of an arrow and the slide to its end.
  void press(const std::shared_ptr<tarnquill::CustomButton>& button) {
    ASSERT_TRUE(button);
    // The tap is sent to the skin's place whether or not the arrow shows, which lets tests press a
    // hidden arrow and check that the page stays. The 45 steps after it let the slide finish
    // before anything is read.
    game().tapOn(button->skin());
    game().step(45);
  }
  std::vector<std::string> contentIds() {
    std::vector<std::string> ids;
    for (ShopPackage* p : shop().content()) ids.push_back(p->id());
    return ids;
  }
  // The card in the slot that shows the package at `index` of the content.
  ShopCard& cardFor(int index) { return *shop().cards().at(index - shop().first() + ShopScreen::MOVE); }

  std::unique_ptr<GameFixture> fixture;
};

// The view holds four packages in two columns, and an arrow moves it by MOVE, which is two. In the
// expected pages the right arrow shows while first + 4 is below the number of packages: with 10
// packages, first 4 gives 8 and the arrow shows, first 6 gives 10 and it hides. With 5 packages,
// first 2 is already the last page.
TEST_F(ShopScreenTest, ContentAndPaging) {
  struct Page {
    int first;
    bool left;
    bool right;
  };
  struct Row {
    const char* name;
    bool sale;
    std::vector<const char*> claimed;
    std::vector<int> amounts;  // the content's cheese, in order
    std::vector<Page> pages;   // from first 0, one right-arrow press each
  };
  // The last page of each row stands twice: the extra press lands on the hidden right arrow and
  // must change nothing.
  const Row rows[] = {
      {"nothing claimed, the sale running",
       true,
       {},
       {30, 30, 30, 100, 200, 100, 715, 285, 2150, 5000},
       {{0, false, true}, {2, true, true}, {4, true, true}, {6, true, false}, {6, true, false}}},
      {"everything claimed, the sale over",
       false,
       kFreeOffers,
       {100, 715, 285, 2150, 5000},
       {{0, false, true}, {2, true, false}, {2, true, false}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GameFixture::Options options;
    // Without this the fixture's own start time holds, at which two packages, of 100 and 200
    // cheese, are missing from the content.
    if (row.sale) options.wallStart = kDuringSale;
    startGame(options);
    for (const char* id : row.claimed) claim(id);
    openShop(screens().mainScreen);
    std::vector<int> amounts;
    for (ShopPackage* p : shop().content()) amounts.push_back(p->itemAmount());
    EXPECT_EQ(amounts, row.amounts);
    for (size_t i = 0; i < row.pages.size(); ++i) {
      if (i > 0) press(shop().arrowRight());
      EXPECT_EQ(shop().first(), row.pages[i].first) << "page " << i;
      EXPECT_EQ(visible(shop().arrowLeft()), row.pages[i].left) << "page " << i;
      EXPECT_EQ(visible(shop().arrowRight()), row.pages[i].right) << "page " << i;
    }
    // Slot i shows the package at first - 2 + i; the slots past the content are hidden.
    const int first = shop().first();
    // Worked for the first row, which ends at first 6 with 10 packages: slot 0 stands for index 4,
    // slot 5 for index 9, and any slot from 6 on is past the end and hidden.
    for (int i = 0; i < static_cast<int>(shop().cards().size()); ++i) {
      const int index = first - ShopScreen::MOVE + i;
      const bool inContent = index >= 0 && index < static_cast<int>(shop().content().size());
      EXPECT_EQ(shop().cards()[i]->getViewComponent()->visible(), inContent) << "slot " << i;
      if (inContent) {
        EXPECT_EQ(shop().cards()[i]->package(), shop().content()[index]) << "slot " << i;
      }
    }
    fixture.reset();
  }
}

TEST_F(ShopScreenTest, AnEmptyContentHidesBothArrows) {
  GameFixture::Options options;
  options.embeddedFiles["shop_fb_config"] = R"({"products": []})";
  startGame(options);
  openShop(screens().mainScreen);
  EXPECT_TRUE(shop().content().empty());
  EXPECT_FALSE(visible(shop().arrowLeft()));
  EXPECT_FALSE(visible(shop().arrowRight()));
  press(shop().arrowRight());
  EXPECT_EQ(shop().first(), 0);
}

TEST_F(ShopScreenTest, ThePositionStaysWhenTheContentShrinks) {
  GameFixture::Options options;
  options.wallStart = kDuringSale;
  startGame(options);
  openShop(screens().mainScreen);
  for (int i = 0; i < 3; ++i) press(shop().arrowRight());
  ASSERT_EQ(shop().first(), 6);
  // The shop is left for the map so that the claims happen while it is closed. The ShopScreen
  // object lives on and keeps its position, while the next opening shows 8 of the 10 packages.
  screens().showMainScreen(false);
  game().step(10);
  claim("cheeseTwitter");
  claim("cheeseYoutube");
  openShop(screens().mainScreen);
  ASSERT_EQ(shop().content().size(), 8u);
  EXPECT_EQ(shop().first(), 6) << "kept, not clamped";
  EXPECT_TRUE(visible(shop().arrowLeft()));
  EXPECT_FALSE(visible(shop().arrowRight()));
  // The last two in the first column of the view, the second column empty.
  EXPECT_EQ(cardFor(6).package()->id(), "cheese100");
  EXPECT_EQ(cardFor(7).package()->id(), "cheese250");
  // Slots 4 and 5 stand for indices 6 - 2 + 4 = 8 and 9, both past the last of 8 packages.
  EXPECT_FALSE(shop().cards()[4]->getViewComponent()->visible());
  EXPECT_FALSE(shop().cards()[5]->getViewComponent()->visible());
}

TEST_F(ShopScreenTest, ACardShowsItsPartsAndPrice) {
  startGame();
  struct Row {
    const char* name;
    const char* id;
    // When set, this text is shown as it stands; nullopt makes the card form the price from the
    // package's built-in cost, without a trailing zero, so 23.70 becomes 23.7.
    std::optional<std::string> storePrice;
    int accountPlatform;
    std::string price;  // empty: the button is hidden
    bool bonus;
    bool shade;
    bool freeText;
  };
  const Row rows[] = {
      {"store price known", "cheese5", "\u20AC1.60", 1, "\u20AC1.60", false, false, false},
      {"no store price: the built-in cost", "cheese5", std::nullopt, 1, "\u20AC1.92", false, false, false},
      {"a trailing zero dropped", "cheese100", std::nullopt, 1, "\u20AC23.7", true, false, false},
      {"a bonus", "cheese50", std::nullopt, 1, "\u20AC9.48", true, false, false},
      {"a free offer for a guest: shaded", "cheeseTwitter", std::nullopt, 1, "", false, true, false},
      {"a free offer with an account", "cheeseTwitter", std::nullopt, 2, "Get it!", false, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    package(row.id).setGooglePrice(row.storePrice);
    SocialManager::instance->platformId = row.accountPlatform;
    openShop(screens().mainScreen);
    int index = 0;
    while (shop().content()[index]->id() != row.id) ++index;
    // cardFor can find only packages near the current position, so the list is first moved until
    // this one has a slot.
    shop().list()->showContent(index);
    ShopCard& card = cardFor(index);
    ASSERT_EQ(card.package()->id(), row.id);
    EXPECT_EQ(card.buyButton()->visible(), !row.shade);
    EXPECT_EQ(card.part("connectButton")->visible(), row.shade);
    EXPECT_EQ(card.part("benefitText")->visible(), row.shade);
    EXPECT_EQ(card.part("shade")->visible(), row.shade);
    if (!row.shade) {
      EXPECT_EQ(HudText(card.priceField()).text(), row.price);
    }
    for (const char* part : {"bonusCheeseNumber", "bonusCheeseText", "bonusCheeseText1"})
      EXPECT_EQ(card.part(part)->visible(), row.bonus) << part;
    EXPECT_EQ(card.part("freeCheeseText")->visible(), row.freeText);
    if (row.freeText) {
      EXPECT_EQ(HudText::find(card.viewComponent, "freeCheeseText").text(), "Follow us and get free cheese!");
    }
    EXPECT_EQ(card.part("freeTag")->visible(), package(row.id).free());
    EXPECT_EQ(card.part("bestChoice")->visible(), package(row.id).bestChoice());
    EXPECT_FALSE(card.part("viewVideoButton")->visible());
    EXPECT_EQ(HudText::find(card.viewComponent, "cheeseNumber").text(), std::to_string(package(row.id).itemAmount()));
    // Cards are reused for other packages as the list moves, so a picture left over from an
    // earlier package would make the count 2.
    const auto icons = std::static_pointer_cast<platform::Container>(card.part("cheeseContainer"));
    ASSERT_EQ(icons->numChildren(), 1);
    // The shop keeps its position between openings. cardFor(0) after the loop needs first back
    // near 0: at first 6 it would ask for slot 0 - 6 + 2 = -4.
    shop().list()->showContent(0);
    package(row.id).setGooglePrice(std::nullopt);
  }
  // Each package's picture is made once and reused.
  ShopPackage* first = shop().content()[0];
  const auto icon = std::static_pointer_cast<platform::Container>(cardFor(0).part("cheeseContainer"))->getChildAt(0);
  screens().showMainScreen(false);
  openShop(screens().mainScreen);
  ASSERT_EQ(cardFor(0).package(), first);
  EXPECT_EQ(std::static_pointer_cast<platform::Container>(cardFor(0).part("cheeseContainer"))->getChildAt(0), icon);
}

// The text is a dollar sign and the cost without trailing zeros, so a whole amount has no
// decimals; a free offer, which has no cost, gives None.
TEST_F(ShopScreenTest, TheWebPriceText) {
  startGame();
  EXPECT_EQ(ShopCard::getFBCostString(package("cheeseeasterbunny")), "$1.8");
  EXPECT_EQ(ShopCard::getFBCostString(package("cheese5")), "$2");
  EXPECT_EQ(ShopCard::getFBCostString(package("cheeseTwitter")), "None");
}

// The link decides just whether something is opened. With a link or without, the claim pays the 30
// cheese, is marked as taken, wins its achievement and leaves the shop.
TEST_F(ShopScreenTest, AFreeOfferIsClaimedOnce) {
  for (const bool withLink : {true, false}) {
    SCOPED_TRACE(withLink ? "with a link" : "with an empty link");
    GameFixture::Options options;
    // An open session with an account makes the player more than a guest; otherwise the card would
    // be shaded and the buy button tapped below hidden.
    options.services = {{"social", {{"account", {{"id", "1001"}, {"firstName", "Alpha"}}}, {"sessionOpen", true}}}};
    if (!withLink) options.services["settings"] = {{"freeCheeseLinks", {{"cheeseTwitter", ""}}}};
    startGame(options);
    ASSERT_EQ(SocialManager::instance->platformId, SocialManager::PLATFORM_FACEBOOK);
    std::vector<std::string> opened;
    // Takes the place of the real launcher, so no browser starts, and keeps the last argument,
    // which is the link. It holds opened by reference and is therefore removed before opened goes
    // out of scope.
    platform::NativeApplication::setLauncher([&](const std::vector<std::string>& argv) {
      opened.push_back(argv.back());
      return true;
    });
    const int cheese = user().cheeseAmount();
    openShop(screens().mainScreen);
    ASSERT_EQ(cardFor(0).package()->id(), "cheeseTwitter");
    game().tapOn(cardFor(0).buyButton()->skin());
    game().step(10);
    EXPECT_EQ(opened,
              withLink ? std::vector<std::string>{"https://follow.pelloria.example/news"} : std::vector<std::string>{});
    EXPECT_EQ(user().cheeseAmount() - cheese, 30);
    EXPECT_TRUE(user().hasBonusCheeseGot("cheeseTwitter"));
    EXPECT_TRUE(AchievementsManager::instance().isAchievementWon(21));
    EXPECT_EQ(screens().currentScreen(), screens().mainScreen) << "the shop is left";
    openShop(screens().mainScreen);
    EXPECT_EQ(shop().content()[0]->id(), "cheeseYoutube") << "gone the next time";
    // A second press of a claimed offer does nothing.
    const int after = user().cheeseAmount();
    // Called directly, because the claimed package no longer has a card to tap. The shop staying
    // open shows that the second claim was turned away, as a successful one leaves for the map.
    shop().buy(package("cheeseTwitter"));
    EXPECT_EQ(user().cheeseAmount(), after);
    EXPECT_EQ(screens().currentScreen(), screens().shopScreen);
    platform::NativeApplication::setLauncher(nullptr);
    fixture.reset();
  }
}

TEST_F(ShopScreenTest, AShadedCardConnectsFromTheMap) {
  startGame();
  openShop(screens().mainScreen);
  ASSERT_TRUE(cardFor(0).connectButton() && cardFor(0).connectButton()->visible());
  game().tapOn(cardFor(0).connectButton()->skin());
  game().step(5);
  // The way to the map (a new player meets the first experiment's comics on it first).
  EXPECT_NE(screens().currentScreen(), screens().shopScreen);
  EXPECT_TRUE(screens().connectingPopup->popupView()->stage()) << "the connecting popup over it";
}

TEST_F(ShopScreenTest, LeavingReturnsToTheScreenThatOpenedIt) {
  startGame();
  // No screen to return to: nothing happens.
  openShop(nullptr);
  shop().onClosePressed();
  EXPECT_EQ(screens().currentScreen(), screens().shopScreen);
  // The map, through the back key.
  openShop(screens().mainScreen);
  game().back();
  game().step(5);
  EXPECT_EQ(screens().currentScreen(), screens().mainScreen);
  // The start popup: the current level is built again and its start popup shown.
  LevelProgress& level = *user().getLevelProgress(0, 0);
  screens().startLevel(level);
  game().step(60);
  openShop(screens().screenStart);
  game().tapOn(shop().backButton()->skin());
  game().step(60);
  EXPECT_EQ(screens().currentPopupScreen().get(), screens().screenStart.get());
  ASSERT_TRUE(LevelManager::instance && LevelManager::instance->currentLevelProgress);
  EXPECT_EQ(LevelManager::instance->currentLevelProgress, &level);
}

TEST_F(ShopScreenTest, LeavingToThePlayScreenShowsTheSameOfferAgain) {
  startGame();
  game().markFirstComicsSeen();
  screens().startLevel(*user().getLevelProgress(0, 0));
  game().step(60);
  ASSERT_TRUE(screens().screenStart->startButton());
  game().tapOn(screens().screenStart->startButton()->skin());
  LevelManager* controller = LevelManager::instance;
  ASSERT_TRUE(controller);
  ASSERT_TRUE(game().stepUntil(
      [&] {
        // The state is looked at before the tap, so no tap lands on the field once play is ready
        // for the player's move.
        if (controller->state == LevelManager::STATE_WAITING_FOR_USER_ACTION) return true;
        // The tutorial's OK; the goal popup closes on any tap.
        if (game().frame() % 90 == 0) game().tap(400, 1015);
        return false;
      },
      1200));
  LevelScreen& play = *screens().gameScreen;
  auto offer = std::dynamic_pointer_cast<AboutToLooseScreen>(play.aboutToLooseScreen);
  ASSERT_TRUE(offer);
  // The second offer of the level, with no cheese to pay for it: the no-cheese popup, then the shop.
  user().removeCheese(user().cheeseAmount());
  ASSERT_TRUE(controller->currentRestriction());
  // A new object rather than the controller's own, so that the pointer comparison at the end
  // proves this very reason was carried through the shop and back.
  const auto reason = std::make_shared<Restriction>(controller->currentRestriction()->type());
  play.showAboutToLooseScreen(reason, 2);
  game().step(60);
  const std::string price = offer->priceText().text();
  game().tapOn(offer->buyButton()->skin());
  game().step(60);
  ASSERT_TRUE(screens().noCheeseScreen->popupView()->stage()) << "the no-cheese popup over the offer";
  game().tapOn(screens().noCheeseScreen->shopButton()->button()->skin());
  ASSERT_TRUE(game().stepUntil([&] { return screens().currentScreen() == screens().shopScreen; }, 120));

  game().back();
  game().step(60);
  EXPECT_EQ(screens().currentScreen(), screens().gameScreen);
  EXPECT_EQ(screens().currentPopupScreen(), offer) << "the offer over the play screen";
  EXPECT_TRUE(offer->popupView()->stage());
  EXPECT_EQ(offer->looseRestriction(), reason);
  EXPECT_EQ(offer->buyRate(), 2);
  EXPECT_EQ(offer->priceText().text(), price);
}

// No game is needed, as the function is static and works on its arguments. 26 hours and 5 minutes
// are split into 1 day, 2 hours and 5 minutes; minutes are padded to two digits, days and hours
// are not. In the second pattern the first MM takes 59 and the second stays as text.
TEST(SalePopupTest, TheCountdownFillsEachPlaceholderOnce) {
  EXPECT_EQ(SalePopup::countdownText("DD d HH h MM min", TimeSpan::fromMinutes((24 + 2) * 60 + 5)), "1 d 2 h 05 min");
  EXPECT_EQ(SalePopup::countdownText("MM:HH:DD MM", TimeSpan::fromMinutes(23 * 60 + 59)), "59:23:0 MM");
  EXPECT_EQ(SalePopup::countdownText("DD HH MM", TimeSpan::fromMinutes(12 * 24 * 60 + 10)), "12 0 10");
}

}  // namespace
}  // namespace pelloria::test
