// The layout check's looks of the daily gift (a guest's and a connected player's), the trophy
// popup with the longest trophy title of the language, and every page of the trophies screen.
#include "content/layout/LayoutScene.h"

#include <gtest/gtest.h>

#include <string>

#include "data/achievements/AchievementsManager.h"
#include "data/user/User.h"
#include "platform/display/Clip.h"
#include "screens/ScreenManager.h"
#include "screens/daily/DailyGiftPopup.h"
#include "screens/trophy/TrophyPopup.h"
#include "screens/trophy/TrophyScreen.h"
#include "social/SocialManager.h"
#include "tarnquill/utils/view/PixelListScrollView.h"

namespace pelloria::test {

PELLORIA_LAYOUT_SCENE(daily_gift) {
  auto& screens = run.screens();
  screens.showMainScreen(false);
  run.settle();
  for (const int platform : {SocialManager::PLATFORM_ANDROID, SocialManager::PLATFORM_FACEBOOK}) {
    SocialManager::instance->platformId = platform;
    // Connected: four days received, nothing due, so no command goes out.
    run.user().setDailyGiftCycle(4);
    run.user().setLastServerLogin(User::calcCurrentServerTime() - 3'600'000);
    screens.showDailyGiftPopup();
    run.settle();
    run.look("daily-gift-" + std::to_string(platform));
    screens.dailyGiftPopup->hide();
    run.settle(40);
  }
  SocialManager::instance->platformId = SocialManager::PLATFORM_ANDROID;
}

PELLORIA_LAYOUT_SCENE(trophy_popup) {
  auto& screens = run.screens();
  screens.showMainScreen(false);
  Achievement* longest = nullptr;
  for (const auto& trophy : AchievementsManager::instance().achievements())
    if (!longest || trophy->titleString().size() > longest->titleString().size()) longest = trophy.get();
  ASSERT_TRUE(longest);
  screens.showTrophyWonPopup(*longest);
  run.settle();
  run.widest("cheeseNumberText", "20");
  run.look("trophy-popup");
  run.clearWidest();
  screens.trophyWonPopup->hide();
  run.settle(40);
}

PELLORIA_LAYOUT_SCENE(trophies_screen) {
  auto& screens = run.screens();
  screens.showTrophieScreen();
  TrophyScreen& trophies = *screens.trophyScreen;
  // The slots beyond the edges slide in with the list.
  run.scrolling(trophies.viewComponent->getChildByName("trophiesContainer").get());
  const int count = static_cast<int>(trophies.content().size());
  for (int first = 0; first < count; first += 4) {
    trophies.list()->showContent(first);
    run.settle(4);
    run.widest("cheeseNumberText", "20");
    run.look("trophies-" + std::to_string(first));
  }
  trophies.list()->showContent(0);
  screens.showMainScreen(false);
}

}  // namespace pelloria::test
