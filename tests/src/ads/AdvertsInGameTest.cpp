// Adverts in the real game, over the scripted stand-ins: the level end popup waits for each
// advert and then carries out the press that started it, the networks take turns after their
// rests, and adverts switched off (by a purchase too) stay off through the stored profile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AndroidAdManager.h"
#include "data/DataTypes.h"
#include "data/level/LevelProgress.h"
#include "data/shop/ShopPackage.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "game/LevelManager.h"
#include "payments/PaymentManager.h"
#include "platform/display/Clip.h"
#include "platform/services/FirstAdNetworkStandIn.h"
#include "platform/services/OutsideServices.h"
#include "platform/services/SecondAdNetworkStandIn.h"
#include "platform/store/LocalStore.h"
#include "platform/time/Clock.h"
#include "screens/level/BetweenLevelScreen.h"
#include "screens/main/MainScreen.h"
#include "screens/ScreenManager.h"
#include "screens/start/ScreenStartEnd.h"
#include "support/GameFixture.h"
#include "tarnquill/ui/components/CustomButton.h"

namespace pelloria::test {
namespace {

class AdvertsInGameTest : public ::testing::Test {
 protected:
  void TearDown() override { fixture.reset(); }

  void startWith(const nlohmann::json& services) {
    GameFixture::Options options;
    options.services = services;
    fixture = std::make_unique<GameFixture>(options);
  }
  GameFixture& game() { return *fixture; }
  ScreenManager& screens() { return *game().screens(); }
  ScreenStartEnd& popup() { return *screens().screenStart; }
  AndroidAdManager& adverts() { return dynamic_cast<AndroidAdManager&>(*AdManager::instance); }
  // Level 3-1: time-limited, past the levels that never get an advert.
  LevelProgress& level() { return *ProfileManager::currentUser->getLevelProgress(2, 0); }

  // The calls and reports of a service's journal by name, from line `from` on.
  static std::vector<std::string> journal(const char* service, size_t from = 0) {
    std::vector<std::string> out;
    const auto lines = platform::OutsideServices::journal().lines(service);
    for (size_t i = from; i < lines.size(); ++i) {
      const auto line = nlohmann::json::parse(lines[i]);
      out.push_back(line.contains("call") ? line["call"].get<std::string>() : line["report"].get<std::string>());
    }
    return out;
  }
  static bool has(const std::vector<std::string>& lines, const std::string& name) {
    return std::find(lines.begin(), lines.end(), name) != lines.end();
  }
  bool popupSettled(int type) {
    return game().stepUntil(
        [&] {
          return screens().currentPopupScreen() == screens().screenStart && popup().shown() &&
                 popup().screenType() == type;
        },
        1200);
  }
  void tapButton(const std::shared_ptr<tarnquill::CustomButton>& button) {
    ASSERT_TRUE(button && button->skin());
    game().tapOn(button->skin());
  }
  // From the start popup: Play, the tutorial and goal popups tapped away, then the loss as a
  // give-up, up to the settled loss popup.
  void playAndLose() {
    game().step(30);
    tapButton(popup().startButton());
    LevelManager* controller = LevelManager::instance;
    ASSERT_TRUE(controller);
    const bool playing = game().stepUntil(
        [&] {
          if (controller->state == LevelManager::STATE_WAITING_FOR_USER_ACTION) return true;
          // The tutorial's OK; the goal popup closes on any tap.
          if (platform::Clock::frame() % 90 == 0) game().tap(400, 1015);
          return false;
        },
        1200);
    ASSERT_TRUE(playing);
    controller->onLoose();
    ASSERT_TRUE(popupSettled(ScreenStartEnd::SCREEN_END_LOOSE));
    game().step(30);
  }
  void stepUntilMs(int64_t ms) {
    while (platform::Clock::millis() < ms) game().step();
  }

  std::unique_ptr<GameFixture> fixture;
};

TEST_F(AdvertsInGameTest, TheEndPopupWaitsForEachAdvertAndTheNetworksTakeTurns) {
  startWith({{"adverts", {{"first", {{"shows", {{{"hold", true}}}}}}, {"second", {{"shows", {{{"hold", true}}}}}}}}});
  game().start();
  ASSERT_TRUE(game().runToPlay());
  // The losses end on the map, not in the intro.
  game().markFirstComicsSeen();
  screens().startLevel(level());
  ASSERT_TRUE(popupSettled(ScreenStartEnd::SCREEN_START));
  playAndLose();
  EXPECT_TRUE(has(journal("adverts"), "first.load")) << "the loss popup loads the first network's advert ahead";

  // Past the rest after the start: Replay shows the first network's advert and waits.
  stepUntilMs(AndroidAdManager::showPeriod + 100);
  tapButton(popup().replayCentreButton());
  game().step(30);
  EXPECT_TRUE(has(journal("adverts"), "first.show"));
  EXPECT_TRUE(popup().showingAd());
  // Close while the advert is on: ignored.
  tapButton(popup().getCloseButton());
  game().step(60);
  EXPECT_EQ(screens().currentPopupScreen(), screens().screenStart);
  EXPECT_EQ(popup().screenType(), ScreenStartEnd::SCREEN_END_LOOSE);

  auto& first = dynamic_cast<platform::FirstAdNetworkStandIn&>(platform::OutsideServices::firstAdNetwork());
  ASSERT_TRUE(first.closeHeld());
  ASSERT_TRUE(popupSettled(ScreenStartEnd::SCREEN_START)) << "Replay goes on once the advert has closed";
  EXPECT_TRUE(has(journal("adverts"), "first.closed"));
  EXPECT_EQ(screens().currentScreen(), screens().betweenLevelScreen) << "the ignored Close did not run";
  const int64_t firstClose = adverts().lastShownTime();
  EXPECT_GE(firstClose, AndroidAdManager::showPeriod);
  EXPECT_EQ(adverts().currentAdType(), AndroidAdManager::AdType::Second);

  // The next loss: within the rest after the close nothing shows; past it, the second network.
  playAndLose();
  ASSERT_LT(platform::Clock::millis(), firstClose + AndroidAdManager::showPeriod);
  stepUntilMs(firstClose + AndroidAdManager::showPeriod + 100);
  const size_t before = platform::OutsideServices::journal().lines("adverts").size();
  tapButton(popup().getCloseButton());
  game().step(30);
  EXPECT_EQ(journal("adverts", before), (std::vector<std::string>{"second.show", "second.found"}));
  EXPECT_TRUE(popup().showingAd());
  auto& second = dynamic_cast<platform::SecondAdNetworkStandIn&>(platform::OutsideServices::secondAdNetwork());
  ASSERT_TRUE(second.closeHeld());
  ASSERT_TRUE(game().stepUntil([&] { return screens().currentScreen() == screens().mainScreen; }, 600));
  EXPECT_EQ(journal("adverts", before), (std::vector<std::string>{"second.show", "second.found", "second.closed"}));
  EXPECT_EQ(adverts().currentAdType(), AndroidAdManager::AdType::First);
  EXPECT_GT(adverts().lastShownTime(), firstClose);
}

TEST_F(AdvertsInGameTest, AdvertsSwitchedOffStayOffThroughTheStoredProfile) {
  startWith(nlohmann::json::object());
  game().start();
  ASSERT_TRUE(game().runToPlay());
  // The loss of the second run ends on the map, not in the intro.
  game().markFirstComicsSeen();
  AdManager::instance->disableAd();
  ProfileManager::currentUser->saveProfile();
  EXPECT_EQ(platform::LocalStore::getLocal(ProfileManager::STORE_NAME)->get(ProfileManager::PROFILE_KEY)["adDisabled"],
            true);

  game().restart();
  ASSERT_TRUE(game().runToPlay());
  ASSERT_TRUE(AdManager::instance);
  EXPECT_TRUE(AdManager::instance->adDisabled());
  // The next save keeps it.
  ProfileManager::currentUser->saveProfile();
  EXPECT_EQ(platform::LocalStore::getLocal(ProfileManager::STORE_NAME)->get(ProfileManager::PROFILE_KEY)["adDisabled"],
            true);
  const size_t before = platform::OutsideServices::journal().lines("adverts").size();
  screens().startLevel(level());
  ASSERT_TRUE(popupSettled(ScreenStartEnd::SCREEN_START));
  playAndLose();
  stepUntilMs(AndroidAdManager::showPeriod + 100);
  tapButton(popup().getCloseButton());
  ASSERT_TRUE(game().stepUntil([&] { return screens().currentScreen() == screens().mainScreen; }, 600))
      << "the popup goes on at once";
  const auto after = journal("adverts", before);
  for (const char* call : {"first.load", "first.show", "second.show"}) EXPECT_FALSE(has(after, call)) << call;
}

TEST_F(AdvertsInGameTest, AfterAPurchaseAndARestartALevelEndShowsNoAdvert) {
  for (const bool bought : {true, false}) {
    SCOPED_TRACE(bought ? "one purchase" : "nothing bought");
    startWith({{"billing", {{"purchase", "success"}}}});
    game().start();
    ASSERT_TRUE(game().runToPlay());
    // The loss of the second run ends on the map, not in the intro.
    game().markFirstComicsSeen(true);
    if (bought) {
      ShopPackage& package = *DataTypes::instance->getShopPackage("cheese5");
      const int cheese = ProfileManager::currentUser->cheeseAmount();
      PaymentManager::instance->buyShopPackage(package);
      ASSERT_TRUE(game().stepUntil([&] { return ProfileManager::currentUser->cheeseAmount() > cheese; }, 600));
    }

    game().restart();
    ASSERT_TRUE(game().runToPlay());
    ASSERT_TRUE(AdManager::instance);
    EXPECT_EQ(AdManager::instance->adDisabled(), bought);
    const size_t before = platform::OutsideServices::journal().lines("adverts").size();
    // 1-9: the first level of the first experiment that may get an advert.
    LevelProgress& ninth = *ProfileManager::currentUser->getLevelProgress(0, ScreenStartEnd::ADVERT_FREE_LEVELS);
    screens().startLevel(ninth);
    ASSERT_TRUE(popupSettled(ScreenStartEnd::SCREEN_START));
    playAndLose();
    stepUntilMs(AndroidAdManager::showPeriod + 100);
    tapButton(popup().getCloseButton());
    game().step(30);
    EXPECT_EQ(has(journal("adverts", before), "first.show"), !bought);
    if (bought) {
      EXPECT_EQ(journal("adverts", before), std::vector<std::string>{}) << "nothing loaded or shown";
      EXPECT_TRUE(game().stepUntil([&] { return screens().currentScreen() == screens().mainScreen; }, 600))
          << "the popup goes on at once";
    }
    fixture.reset();
  }
}

}  // namespace
}  // namespace pelloria::test
