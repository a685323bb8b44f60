// The games screen with three cards in view, and the rate-the-game popup.
#include "content/layout/LayoutScene.h"
#include "data/moregames/GameOffer.h"
#include "data/moregames/MoreGamesManager.h"
#include "screens/AbstractPopupScreen.h"
#include "screens/ScreenManager.h"
#include "screens/main/MainScreen.h"
#include "screens/moregames/MoreGameScreen.h"
#include "support/CatalogueFiles.h"

namespace pelloria::test {
namespace {

// The road's games: titles of a line, descriptions of two, as a card takes them.
std::vector<std::shared_ptr<GameOffer>> sampleOffers() {
  std::vector<std::shared_ptr<GameOffer>> out;
  for (const auto& game : sampleGames()) out.push_back(std::make_shared<GameOffer>(catalogueRecord(game)));
  return out;
}

}  // namespace

PELLORIA_LAYOUT_SCENE(moregames) {
  auto& screens = run.screens();
  const auto kept = MoreGamesManager::games;
  MoreGamesManager::games = sampleOffers();
  run.settle(2);  // the pictures
  screens.showMoreGameScreen(screens.mainScreen);
  run.settle(10);
  run.look("more-games");
  run.clearWidest();
  MoreGamesManager::games = kept;
  screens.showMainScreen(false);
}

PELLORIA_LAYOUT_SCENE(ratepopup) {
  auto& screens = run.screens();
  auto popup = screens.showRatePopup();
  run.settle();
  run.look("rate-popup");
  if (popup) popup->removeFromParent();
  run.settle(2);
}

}  // namespace pelloria::test
