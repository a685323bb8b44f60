// The layout check's looks of the shop, on its first page and past it, and of the sale popup.
#include "content/layout/LayoutScene.h"

#include "screens/ScreenManager.h"
#include "screens/main/MainScreen.h"
#include "screens/shop/SalePopup.h"
#include "screens/shop/ShopScreen.h"
#include "tarnquill/utils/view/PixelListScrollView.h"

namespace pelloria::test {

PELLORIA_LAYOUT_SCENE(shop) {
  auto& screens = run.screens();
  screens.showShopScreen(screens.mainScreen);
  run.settle();
  // The cards' live values at their widest: the largest package and a store price.
  run.widest("cheeseNumber", "5000");
  run.widest("bonusCheeseNumber", "2500");
  run.widest("boosterPriceText", "59.00RUB");
  run.look("shop-first-page");
  screens.shopScreen->list()->showContent(2);
  run.settle();
  run.look("shop-second-page");
  screens.shopScreen->list()->showContent(0);
  run.clearWidest();

  screens.showSalePopup();
  run.settle();
  run.widest("timeLeftCounter", "99 d 23 h 59 min");
  run.look("sale-popup");
  run.clearWidest();
  screens.salePopup->hide();
  run.settle();
  screens.showMainScreen(false);
}

}  // namespace pelloria::test
