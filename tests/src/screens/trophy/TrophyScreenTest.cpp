// The trophies screen in the real game, headless, on a trophies file of its own: what is listed,
// how a card shows a won or an open trophy, and where the arrows stand as the list scrolls.
#include <gtest/gtest.h>

#include <string>

#include "data/achievements/AchievementsManager.h"
#include "platform/display/Clip.h"
#include "screens/ScreenManager.h"
#include "screens/main/MainScreen.h"
#include "screens/trophy/TrophyCard.h"
#include "screens/trophy/TrophyScreen.h"
#include "support/GameFixture.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/view/PixelListScrollView.h"

using namespace pelloria;
using pelloria::test::GameFixture;

namespace {

// Nine trophies to list and, third in the file, one hidden from the list.
std::string trophiesFile() {
  std::string out = "[";
  for (int i = 0; i < 10; ++i) {
    if (i) out += ",";
    out +=
        "{\"id\": " + std::to_string(i / 4) + ", \"stage\": " + std::to_string(i % 4) +
        ", \"titleString\": \"titleScoreTrophy0\", \"descriptionString\": \"descriptionScoreTrophy0\", \"amount\": 1, "
        "\"reward\": " +
        std::to_string(i + 1) + (i == 2 ? ", \"hideInScreen\": true" : "") + "}";
  }
  return out + "]";
}

class TrophyScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.options().embeddedFiles["achievements_config"] = trophiesFile();
    game.start();
    ASSERT_TRUE(game.runToPlay());
    // The way back from the screen is the map, not the new player's intro.
    game.markFirstComicsSeen();
  }
  TrophyScreen& screen() { return *game.screens()->trophyScreen; }
  std::vector<Achievement*> listed() { return screen().content(); }
  // The card that shows the trophy, if one does and is visible.
  std::shared_ptr<TrophyCard> cardOf(const Achievement* trophy) {
    for (const auto& card : screen().cards())
      if (card->trophy() == trophy && card->viewComponent->visible()) return card;
    return nullptr;
  }
  bool partShown(const TrophyCard& card, const char* name) {
    auto part = card.viewComponent->getChildByName(name);
    return part && part->visible();
  }
  void open() {
    game.screens()->showTrophieScreen();
    ASSERT_EQ(game.screens()->currentScreen(), game.screens()->trophyScreen);
    game.step(2);
  }
  void scrollRight() {
    game.tapOn(screen().arrowRight()->skin());
    game.stepMs(700);
  }

  GameFixture game;
};

TEST_F(TrophyScreenTest, AHiddenTrophyIsNeverListedWonOrNot) {
  const auto& all = AchievementsManager::instance().achievements();
  ASSERT_EQ(all.size(), 10u);
  ASSERT_TRUE(all[2]->hideInScreen());
  all[2]->setWon(true);
  open();
  const auto shown = listed();
  ASSERT_EQ(shown.size(), 9u);
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], all[i < 2 ? i : i + 1].get()) << i;
}

TEST_F(TrophyScreenTest, AWonCardShowsItsMarksAndAnOpenOneItsReward) {
  const auto shown = listed();
  shown[0]->setWon(true);
  open();
  struct Row {
    int index;
    bool won;
  };
  for (const Row& row : {Row{0, true}, Row{1, false}}) {
    SCOPED_TRACE(row.index);
    auto card = cardOf(shown[static_cast<size_t>(row.index)]);
    ASSERT_TRUE(card);
    EXPECT_EQ(partShown(*card, "trophyMedal"), row.won);
    EXPECT_EQ(partShown(*card, "trophyWon"), row.won);
    EXPECT_EQ(partShown(*card, "rewardPromice"), !row.won);
  }
  // The won state is read again at each showing.
  shown[1]->setWon(true);
  game.screens()->showMainScreen();
  open();
  EXPECT_TRUE(partShown(*cardOf(shown[1]), "trophyMedal"));
  EXPECT_FALSE(partShown(*cardOf(shown[1]), "rewardPromice"));
}

TEST_F(TrophyScreenTest, NineTrophiesScrollTwoAtATimeUntilTheLastIsInView) {
  open();
  const auto shown = listed();
  EXPECT_FALSE(screen().arrowLeft()->visible());
  EXPECT_TRUE(screen().arrowRight()->visible());
  EXPECT_TRUE(cardOf(shown[0]) && cardOf(shown[3]));
  EXPECT_FALSE(cardOf(shown[8]));
  for (int scroll = 1; scroll <= 3; ++scroll) {
    SCOPED_TRACE(scroll);
    scrollRight();
    EXPECT_EQ(screen().list()->centralContentIndex(), 2 * scroll);
    EXPECT_TRUE(screen().arrowLeft()->visible());
    EXPECT_EQ(screen().arrowRight()->visible(), scroll < 3);
  }
  EXPECT_TRUE(cardOf(shown[8])) << "the last trophy is in view";
  // Back on the map and in again: the scroll position stays.
  game.tapOn(screen().backButton()->skin());
  game.step(2);
  EXPECT_EQ(game.screens()->currentScreen(), game.screens()->mainScreen);
  open();
  EXPECT_EQ(screen().list()->centralContentIndex(), 6);
}

}  // namespace
