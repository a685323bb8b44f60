// The upgrade screen, the spending popups, the tutorial popup and the guide over the level
// popups' headless level: the screen manager runs them for real and records where they lead.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/tutorial/TutorialManager.h"
#include "data/user/RecordLinks.h"
#include "platform/display/Stage.h"
#include "screens/guide/GuidePage.h"
#include "screens/guide/GuideScreen.h"
#include "screens/main/MainScreen.h"
#include "screens/popups/BuyLivesScreen.h"
#include "screens/popups/InfoScreen.h"
#include "screens/popups/NoCheeseScreen.h"
#include "screens/tutorial/TutorialPage.h"
#include "screens/tutorial/TutorialPopup.h"
#include "screens/upgrades/HamsterCard.h"
#include "screens/upgrades/UpgradeCard.h"
#include "screens/upgrades/UpgradeScreen.h"
#include "src/screens/LevelPopupsFixture.h"

namespace pelloria::test {

// Records where the screens lead while the real ScreenManager runs them, so a test can check both
// the log in calls and the popups on the stage. Many overrides add a short text and then go on to
// ScreenManager; the shop, connect and friends screens stop at the text, and the map and its walk
// go on only with realMap set. MetaScreensTest swaps this manager in for the base fixture's,
// creates the screens on it and adds helpers for taps, cards and the cheese balance. Tests empty
// the log with clearCalls before a step whose calls they compare.
class MetaScreens : public RecordingScreens {
 public:
  using RecordingScreens::RecordingScreens;

  // Screens are matched by identity, with the casts bringing each pointer to the common base type.
  // A screen outside the three known ones gives "other", and a null one "none".
  std::string nameOf(const std::shared_ptr<AbstractViewManager>& screen) const {
    if (!screen) return "none";
    if (screen == std::static_pointer_cast<AbstractViewManager>(upgradeScreen)) return "upgrades";
    if (mainScreen && screen == std::static_pointer_cast<AbstractViewManager>(mainScreen)) return "map";
    if (screenStart && screen == std::static_pointer_cast<AbstractViewManager>(screenStart)) return "startPopup";
    return "other";
  }

  void showBuyLivesScreen() override {
    // Logged before the real call, so anything that call opens in turn appears later in the log.
    calls.push_back("buyLives");
    ScreenManager::showBuyLivesScreen();
  }
  std::shared_ptr<AbstractPopupScreen> showBoosterInfoScreen(const std::shared_ptr<Booster>& booster,
                                                             int offer) override {
    calls.push_back("boosterInfo " + std::to_string(offer));
    return ScreenManager::showBoosterInfoScreen(booster, offer);
  }
  // The qualified call goes directly to ScreenManager, past whatever RecordingScreens does here,
  // so the answer reflects a real purchase.
  bool isInfoBoosterBought() const override { return ScreenManager::isInfoBoosterBought(); }
  void showUpgradeInfoScreen(Upgrade* upgrade) override {
    calls.push_back("upgradeInfo");
    ScreenManager::showUpgradeInfoScreen(upgrade);
  }
  void showNoCheeseScreen(const std::shared_ptr<AbstractViewManager>& prevScreen) override {
    calls.push_back("noCheese " + nameOf(prevScreen));
    ScreenManager::showNoCheeseScreen(prevScreen);
  }
  void showShopScreen(const std::shared_ptr<AbstractViewManager>& previous) override {
    calls.push_back("shop " + nameOf(previous));
  }
  void showUpgradeScreen() override {
    calls.push_back("upgrades");
    ScreenManager::showUpgradeScreen();
  }
  void showHamsterUnlockAnimation(Hamster& hamster) override { ScreenManager::showHamsterUnlockAnimation(hamster); }
  void showGuideScreen(bool backToLevel) override {
    calls.push_back(std::string("guide ") + (backToLevel ? "level" : "map"));
    ScreenManager::showGuideScreen(backToLevel);
  }
  void showMainScreen(bool centre) override {
    calls.push_back("map");
    // Without realMap the request is only logged and the current screen stays as it was.
    if (realMap) ScreenManager::showMainScreen(centre);
  }
  void showLevelTransition(LevelProgress& level, bool autostart) override {
    // The first level started automatically reads "walk 0-0 next"; without autostart the last word
    // is left out.
    calls.push_back("walk " + levelName(level) + (autostart ? " next" : ""));
    if (realMap) ScreenManager::showLevelTransition(level, autostart);
  }
  void showConnectPopup(int type) override { calls.push_back("connect " + std::to_string(type)); }
  void showFriendScreen(int messageType, int itemId, std::optional<std::vector<std::string>>) override {
    calls.push_back("friends " + std::to_string(messageType) + " " + std::to_string(itemId));
  }

  // The map and its walk run for real (the guided first upgrade).
  bool realMap = false;
};

class MetaScreensTest : public LevelPopupsTest {
 protected:
  void SetUp() override {
    LevelPopupsTest::SetUp();
    // The English texts, for the screenshots (the libraries' check may have emptied the table).
    StringsLibrary::reset();
    StringsLibrary::setCurrentStrings("strings_eng_config");
    tutorials = &driver->enableTutorials();
    TutorialPage::initAll(*tutorials);  // the pages, as the start-up queue makes them
    TutorialManager::linkToRecord();
    // The base fixture's manager is destroyed before its successor is built, so the two never
    // share the stage.
    screens.reset();
    auto meta = std::make_unique<MetaScreens>(stage);
    // Keeps the derived type within reach after the ownership moves into screens, for settings
    // such as realMap.
    this->meta = meta.get();
    screens = std::move(meta);
    // The controller must be pointed at the new manager's level screens, since the ones of the
    // manager just destroyed are gone.
    driver->controller().setScreens(&screens->levelScreens());
    screens->init();
    screens->createStartScreen();
    screens->initStartScreen();
    if (withMap()) screens->createMainScreen();
    screens->createInfoScreen();
    screens->createNoCheeseScreen();
    screens->createBuyLivesScreen();
    screens->createUpgradeScreen();
    screens->createGuideScreen();
    screens->createTutorialScreen();
    if (withMap()) screens->createUnlockExperimentScreen();
    // Runs after all the create calls, so that every screen wanted by the fixture exists by then.
    screens->initScreens();
    // The first comics were seen: the map shows, not the intro.
    user().getExperimentProgress(0)->setComicsSeen(true);
  }

  void TearDown() override {
    // Undoes the link made in SetUp while the base fixture is still up, so its tear-down runs with
    // no tutorials attached to the record.
    RecordLinks::setTutorials(nullptr);
    LevelPopupsTest::TearDown();
  }

  // Asked from SetUp and not from a constructor, so an override in a derived fixture takes effect.
  // False leaves out the map and the unlock screen.
  virtual bool withMap() const { return true; }

  UpgradeScreen& upgrades() { return *screens->upgradeScreen; }
  std::shared_ptr<UpgradeCard> card(int id) { return screens->upgradeScreen->cardOf(id); }
  std::shared_ptr<HamsterCard> hamsterCard(int index) { return screens->upgradeScreen->hamsterCards().at(index); }
  // The result is dereferenced unchecked, so the index must belong to an existing hamster.
  Hamster& hamster(int index) { return *user().getHamsterByType(index); }
  bool onStage(const AbstractPopupScreen& popup) const { return popup.popupView()->stage() != nullptr; }
  bool onStage(const std::shared_ptr<platform::DisplayObject>& object) const { return object && object->stage(); }
  void tapOn(const std::shared_ptr<platform::DisplayObject>& object) {
    // A failed assertion leaves only this helper; the calling test goes on without the tap.
    ASSERT_TRUE(object);
    // Bounds are taken in stage coordinates, so nested clips work too: a box at (100, 300) of 100
    // x 50 is pressed at (150, 325).
    const auto b = object->getBounds(stage.get());
    stage->pointerDown(b.x + b.width / 2, b.y + b.height / 2);
    stage->pointerUp(b.x + b.width / 2, b.y + b.height / 2);
  }
  // The player's balance, as earned cheese with nothing spent.
  void cheese(int amount) {
    // Spent and purchased are cleared so that purchases made earlier in the same test do not shift
    // the new balance.
    user().setCheeseSpent(0);
    user().setCheesePurchased(0);
    user().setCheeseEarned(amount);
  }
  void clearCalls() { screens->calls.clear(); }

  // Neither pointer owns its object: tutorials comes from the driver, and meta is valid only while
  // screens holds the manager.
  TutorialManager* tutorials = nullptr;
  MetaScreens* meta = nullptr;
};

}  // namespace pelloria::test
