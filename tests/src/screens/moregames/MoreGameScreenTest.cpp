// The games screen in the real game over a loopback catalogue service: its cards, pictures and
// arrows, the download button's pages and the visit reported once per installation.
#include "screens/moregames/MoreGameScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/moregames/GameOffer.h"
#include "data/moregames/MoreGamesManager.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Clip.h"
#include "platform/net/HttpClient.h"
#include "platform/services/OutsideServices.h"
#include "screens/ScreenManager.h"
#include "screens/main/MainScreen.h"
#include "screens/moregames/GameOfferCard.h"
#include "screens/moregames/GameOfferList.h"
#include "support/CatalogueFiles.h"
#include "support/GameFixture.h"
#include "support/LoopbackHttpServer.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "utils/helpers/HudText.h"

namespace pelloria::test {
namespace {

namespace fs = std::filesystem;
using Reply = LoopbackHttpServer::Reply;

// Collects the first argument of each journal line of the service whose call matches, in journal
// order. A line with empty or non-array args is skipped, so the result can be shorter than the
// number of calls.
std::vector<std::string> journal(const char* service, const char* call) {
  std::vector<std::string> out;
  for (const std::string& text : platform::OutsideServices::journal().lines(service)) {
    const auto line = nlohmann::json::parse(text);
    // The call name is tested first, so only matching lines need an args key. The const operator[]
    // requires that key to exist, and get throws if the first argument is not a string.
    if (line.value("call", "") == call && line["args"].is_array() && !line["args"].empty())
      out.push_back(line["args"][0].get<std::string>());
  }
  return out;
}

long clicks() {
  const auto events = journal("analytics", "logEvent");
  return std::count(events.begin(), events.end(), "MoreGames Click");
}

// Each test sets up the catalogue, then calls run() and open(), and drives the real game by taps
// and frames. The checks read the screen's card slots, where the first and last are the hidden
// ends of the scroll.
class MoreGameScreenTest : public ::testing::Test {
 protected:
  // Must come before run(): the game asks for both paths while it starts, and run() waits for
  // those requests to end.
  void serve(const std::vector<CatalogueGame>& games) {
    server.route("GET", MoreGamesManager::VERSION_PATH, Reply::bytes("1", "text/plain"));
    server.route("GET", MoreGamesManager::FILE_PATH, Reply::bytes(catalogueFile(games), "application/octet-stream"));
  }
  // Runs inside the initializer of the game member, so it may not touch members declared after the
  // server. It uses none and takes the address as a parameter.
  GameFixture::Options options(const std::string& baseURL) {
    GameFixture::Options o;
    o.renderer = true;
    o.services = {{"settings", {{"catalogueBaseURL", baseURL}}}};
    return o;
  }
  // Runs to Play with the catalogue's requests ended and its pictures decoded.
  void run() {
    game.start();
    // A failed ASSERT in a helper returns from the helper only; the test body goes on after it.
    ASSERT_TRUE(game.runToPlay());
    ASSERT_TRUE(game.stepUntil([] { return platform::HttpClient::instance()->pendingCount() == 0; }));
    game.step(3);
  }
  ScreenManager& screens() { return *game.screens(); }
  MoreGameScreen& screen() { return *screens().moreGameScreen; }
  void open() {
    // The main screen is passed along, and leaving by the done button or the back key is expected
    // to land on it.
    screens().showMoreGameScreen(screens().mainScreen);
    game.step(2);
  }
  // The titles of the cards in view, top to bottom (the slots between the hidden ends).
  std::vector<std::string> titlesInView() {
    std::vector<std::string> out;
    const auto& cards = screen().cards();
    // Written as i + 1 < size because size() - 1 would wrap round on an empty list. With five
    // slots it reads 1, 2 and 3.
    for (std::size_t i = 1; i + 1 < cards.size(); ++i) {
      if (!cards[i]->getViewComponent()->visible()) continue;
      out.push_back(HudText::find(cards[i]->viewComponent, "gameTitleText").text());
    }
    return out;
  }
  bool arrowUp() { return screen().arrowUp()->visible(); }
  // at() throws for a slot that does not exist, so a shorter card list fails the test instead of
  // reading out of range.
  bool endShown(std::size_t slot) { return screen().cards().at(slot)->getViewComponent()->visible(); }
  bool arrowDown() { return screen().arrowDown()->visible(); }
  void shot(const std::string& name) {
    const fs::path dir = fs::path(PELLORIA_BUILD_DIR) / "roads" / "more_games_game";
    fs::create_directories(dir);
    EXPECT_TRUE(game.screenshot((dir / (name + ".png")).string()));
  }

  // The server stays declared before the game: its address is read to build the game's options,
  // and members are destroyed in reverse order, so the server outlives the game.
  LoopbackHttpServer server;
  GameFixture game{options(server.url(""))};
};

TEST_F(MoreGameScreenTest, FourOffersScrollOneCardAtATimeWithTheArrowsShownWhereTheyLead) {
  serve(sampleGames());
  run();
  open();
  ASSERT_EQ(screens().currentScreen(), screens().moreGameScreen);
  EXPECT_EQ(titlesInView(), (std::vector<std::string>{"Starlight Garden", "Rocket Hamsters", "Deep Sea Quest"}));
  EXPECT_FALSE(arrowUp());
  EXPECT_TRUE(arrowDown());
  EXPECT_FALSE(endShown(0)) << "the hidden slots at rest";
  EXPECT_FALSE(endShown(4));
  shot("1-first-three");

  game.tapOn(screen().arrowDown()->skin());
  // Stops in the middle of the slide, when the incoming end slot is already visible. After the
  // full slide both end slots are hidden again.
  game.step(10);
  EXPECT_TRUE(endShown(4)) << "the fourth card slides in";
  game.step(30);  // the rest of the half-second slide
  EXPECT_FALSE(endShown(0)) << "the first card has slid out";
  EXPECT_EQ(titlesInView(), (std::vector<std::string>{"Rocket Hamsters", "Deep Sea Quest", "Puzzle Lab"}));
  EXPECT_TRUE(arrowUp());
  EXPECT_FALSE(arrowDown()) << "the last offer is in view";
  shot("2-the-fourth");
  // The arrow is hidden by now, yet its place is tapped all the same. With four offers and three
  // in view, 4 - 3 = 1 is the furthest index, so it has to stay 1.
  game.tapOn(screen().arrowDown()->skin());
  game.step(40);
  EXPECT_EQ(screen().list()->centralContentIndex(), 1) << "no scroll past the last offer";

  // Back to the map and in again: the same four offers, each once, where the list was left.
  game.tapOn(screen().doneButton()->skin());
  game.step(2);
  EXPECT_EQ(screens().currentScreen(), screens().mainScreen);
  open();
  EXPECT_EQ(screen().content().size(), 4u);
  EXPECT_EQ(titlesInView(), (std::vector<std::string>{"Rocket Hamsters", "Deep Sea Quest", "Puzzle Lab"}));

  // A drag downwards on the cards scrolls towards the first offer.
  const auto middle = game.centreOf(screen().cards()[2]->viewComponent);
  // The frames between press, move and release let the list follow the pointer before it lets go.
  // A pull of 60 takes the list back one card, from index 1 to 0, and the last 40 frames let it
  // settle.
  game.pointerDown(middle.x, middle.y);
  game.step(1);
  game.pointerMove(middle.x, middle.y + 60);
  game.step(2);
  game.pointerUp(middle.x, middle.y + 60);
  game.step(40);
  EXPECT_EQ(titlesInView(), (std::vector<std::string>{"Starlight Garden", "Rocket Hamsters", "Deep Sea Quest"}));
  EXPECT_FALSE(arrowUp());
  EXPECT_TRUE(arrowDown());

  // The back key leaves too.
  game.back();
  game.step(2);
  EXPECT_EQ(screens().currentScreen(), screens().mainScreen);
}

TEST_F(MoreGameScreenTest, AFirstRunWithoutTheServiceShowsNoCardAndNoArrow) {
  // A loopback port where nothing listens.
  int port = 0;
  {
    // The inner block ends this server's life before the game starts; only its port number is
    // kept.
    LoopbackHttpServer gone;
    port = gone.port();
  }
  game.options() = options("http://127.0.0.1:" + std::to_string(port));
  run();
  open();
  ASSERT_EQ(screens().currentScreen(), screens().moreGameScreen);
  EXPECT_TRUE(MoreGamesManager::games.empty());
  EXPECT_TRUE(titlesInView().empty());
  // titlesInView() leaves out the two end slots, so every slot is checked here.
  for (const auto& card : screen().cards()) EXPECT_FALSE(card->getViewComponent()->visible());
  EXPECT_FALSE(arrowUp());
  EXPECT_FALSE(arrowDown());
}

TEST_F(MoreGameScreenTest, APictureSitsFromMinusHalfItsSizeScaledAndOneThatDoesNotDecodeLeavesNone) {
  auto games = sampleGames();
  // Three offers fill the three slots in view without scrolling: games[i] is shown in cards[i +
  // 1].
  games.resize(3);
  games[0].picture = gameIcon(0x336699);
  // Starts with the real PNG signature, so the bytes look like a picture and fail only in
  // decoding.
  games[1].picture = "\x89PNG\r\n\x1a\n not a picture";
  games[2].picture = jpegPicture(40, 20);
  serve(games);
  run();
  ASSERT_EQ(MoreGamesManager::games.size(), 3u);
  const auto& png = MoreGamesManager::games[0]->bitmap;
  ASSERT_TRUE(png);
  EXPECT_EQ(png->x(), -64);
  EXPECT_EQ(png->y(), -64);
  EXPECT_DOUBLE_EQ(png->scaleX(), GameOffer::PICTURE_SCALE);
  EXPECT_DOUBLE_EQ(png->scaleY(), GameOffer::PICTURE_SCALE);
  EXPECT_TRUE(png->smoothing());
  EXPECT_FALSE(MoreGamesManager::games[1]->bitmap) << "bytes that do not decode";
  const auto& jpeg = MoreGamesManager::games[2]->bitmap;
  ASSERT_TRUE(jpeg);
  // Half of 40 by 20 gives -20 and -10: the offset comes from the unscaled size.
  EXPECT_EQ(jpeg->x(), -20);
  EXPECT_EQ(jpeg->y(), -10);

  open();
  const auto& cards = screen().cards();
  ASSERT_GE(cards.size(), 4u);
  ASSERT_EQ(cards[1]->pictureHolder()->numChildren(), 1);
  // Compares pointers: the card holds the offer's own bitmap object, not a copy.
  EXPECT_EQ(cards[1]->pictureHolder()->getChildAt(0), png);
  EXPECT_EQ(cards[2]->pictureHolder()->numChildren(), 0) << "no picture for bytes that do not decode";
  EXPECT_EQ(cards[3]->pictureHolder()->getChildAt(0), jpeg);
}

TEST_F(MoreGameScreenTest, TheDownloadButtonOpensOnlyWebPages) {
  auto games = sampleGames();
  games[0].marketLink = "https://market.example/apps/one";
  games[1].marketLink = "file:///etc/passwd";
  games[2].marketLink = "http://market.example/apps/three";
  games[3].marketLink = "javascript:alert(1)";
  serve(games);
  run();
  open();
  // The first round taps offers 0, 1 and 2, and the scroll then brings 1, 2 and 3 into the same
  // slots. Offer 2 is therefore tapped twice and its page stands twice in the journal, while the
  // file and javascript links add no line.
  for (int i = 0; i < 2; ++i) {
    for (std::size_t slot = 1; slot <= 3; ++slot) {
      const auto& button = screen().cards()[slot]->downloadButton();
      ASSERT_TRUE(button);
      if (!screen().cards()[slot]->getViewComponent()->visible()) continue;
      game.tapOn(button->skin());
      game.step(2);
    }
    game.tapOn(screen().arrowDown()->skin());
    game.step(40);
  }
  EXPECT_EQ(journal("pages", "open"),
            (std::vector<std::string>{"https://market.example/apps/one", "http://market.example/apps/three",
                                      "http://market.example/apps/three"}));
}

TEST_F(MoreGameScreenTest, TheVisitIsReportedOncePerInstallationAndNotWhileTheScreenIsNotBuilt) {
  serve(sampleGames());
  run();
  // This second owner keeps the screen alive through the reset, so the same object can be put
  // back.
  auto built = screens().moreGameScreen;
  screens().moreGameScreen.reset();
  screens().showMoreGameScreen(screens().mainScreen);
  game.step(2);
  EXPECT_NE(screens().currentScreen(), built);
  EXPECT_EQ(clicks(), 0);
  // Has to be restored before open() and screen(), which use the pointer.
  screens().moreGameScreen = built;

  open();
  game.tapOn(screen().doneButton()->skin());
  game.step(2);
  open();
  game.restart();
  ASSERT_TRUE(game.runToPlay());
  open();
  ASSERT_EQ(screens().currentScreen(), screens().moreGameScreen);
  // A report for each showing would give 3 and one for each run 2.
  EXPECT_EQ(clicks(), 1) << "two showings in the first run, one in the second";
}

}  // namespace
}  // namespace pelloria::test
