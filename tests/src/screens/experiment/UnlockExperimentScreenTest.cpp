// The unlock popup of a safe: keys, friends' tickets or cheese, and what follows each.
#include <gtest/gtest.h>

#include <functional>

#include "analytics/ExperimentUnlockWays.h"
#include "screens/ui/AnimatedCustomButton.h"
#include "screens/ui/AnimatedViewManager.h"
#include "src/screens/main/MapFixture.h"
#include "support/AnalyticsRecorder.h"
#include "utils/helpers/TextHelper.h"

namespace pelloria::test {
namespace {

// Works on the safe of the second experiment, index 1. The tests set keys and tickets first and
// open the popup afterwards, so that it is built from that state.
class UnlockPopupTest : public MapTest {
 protected:
  // Every level of the first experiment passed with that many keys (level 1 holds 3, level 2
  // holds 2; the second experiment needs 4).
  void passFirstExperiment(int keys) {
    // Spreads the keys over two levels, the first three on level 1 and the rest on level 2: 5 keys
    // become 3 and 2, 4 become 3 and 1, 3 become 3 and 0. More than 5 would exceed what the two
    // levels hold.
    win(0, 0, 1);
    win(0, 1, 1, std::min(keys, 3));
    win(0, 2, 1, std::max(0, keys - 3));
  }
  UnlockExperimentScreen& popup() { return *screens->unlockExperimentScreen; }
  // Looks the progress up on every call, so no reference is carried over a SetUpAgain.
  ExperimentProgress& second() { return *user().getExperimentProgress(1); }
  void open() {
    screens->showUnlockExperimentScreen(map().page(1)->safeView());
    settle();
  }
  // The popup has appeared with every part it shows.
  void settle() {
    // Runs frames until the popup and each visible part have finished appearing, at most 240.
    // Running out of frames does not fail here; the checks that follow would.
    for (int i = 0; i < 240; ++i) {
      bool done = popup().shown();
      for (const auto& part : popup().getAnimatedViewObjects())
        if (part->visible() && !part->isShown()) done = false;
      if (done) break;
      frames(1);
    }
    // A few more frames, because a button does not take taps at once after it has appeared.
    frames(8);
  }
  // Sends a real pointer press and release to the middle of the button's skin, in stage
  // coordinates, so hit testing is part of the test. A failed assertion leaves only this helper,
  // not the test that called it.
  void press(const std::shared_ptr<AnimatedCustomButton>& button) {
    ASSERT_TRUE(button && button->visible());
    const auto b = button->button()->skin()->getBounds(stage.get());
    stage->pointerDown(b.x + b.width / 2, b.y + b.height / 2);
    stage->pointerUp(b.x + b.width / 2, b.y + b.height / 2);
  }
  std::string keysText() { return TextHelper::getText(popup().part("keysNumber")); }
  std::string priceText() {
    // The price sits in a container inside the button's skin, so it is looked up in two steps; a
    // missing container hands a null field on to the text helper.
    auto name = popup().buyButton()->button()->skin()->getChildByNameAs<platform::Container>("btnName");
    return TextHelper::getText(name ? name->getChildByName("boosterPriceText") : nullptr);
  }
  bool partShown(const char* name) { return shown(popup().part(name)); }
  // Runs up to 120 frames while the popup is on stage and returns whether it has gone, so it both
  // waits and checks.
  bool closed() {
    for (int i = 0; i < 120 && popup().popupView()->stage(); ++i) frames(1);
    return !popup().popupView()->stage();
  }
};

TEST_F(UnlockPopupTest, MissingKeysArePricedAtFiveCheeseEach) {
  struct Row {
    int keys;
    const char* text;
    const char* price;
  };
  // With 3 of 4 keys one is missing and costs 5; with none, four are missing and cost 20.
  for (const Row& row : {Row{3, "3/4", "5"}, Row{0, "0/4", "20"}}) {
    SCOPED_TRACE(row.keys);
    // Rebuilds the game for each row, since keys already won would otherwise add to the next
    // row's.
    SetUpAgain();
    passFirstExperiment(row.keys);
    open();
    EXPECT_EQ(keysText(), row.text);
    EXPECT_EQ(priceText(), row.price);
    EXPECT_FALSE(popup().isReady());
    EXPECT_TRUE(popup().buyButton()->visible());
    EXPECT_TRUE(popup().askFriendsButton()->visible());
    EXPECT_FALSE(popup().unlockButton()->visible());
    EXPECT_TRUE(partShown("experimentLocked"));
  }
}

TEST_F(UnlockPopupTest, CheeseOneShortOpensTheNoCheesePopupAndTheExactPriceOpensTheSafe) {
  passFirstExperiment(3);
  // One key is missing, so the price is 5 and 4 cheese fall one short.
  user().setCheeseEarned(4);
  open();
  press(popup().buyButton());
  frames(2);
  EXPECT_EQ(screens->count("noCheese"), 1);
  EXPECT_FALSE(second().unlocked());
  // The refused purchase must take nothing, not even the part that was there.
  EXPECT_EQ(user().cheeseAmount(), 4);
  EXPECT_TRUE(popup().popupView()->stage()) << "the popup stays";

  // Exactly the price must be enough, which leaves 0; this covers the boundary from the other
  // side.
  user().setCheeseEarned(5);
  frames(10);
  // Fetched before the purchase, so the same field can be read while the popup is on its way out.
  const auto keysField = popup().part("keysNumber");
  press(popup().buyButton());
  frames(1);
  // The experiment opens and the cheese goes in the frame after the press, while the safe and the
  // comics wait for the popup to close.
  EXPECT_TRUE(second().unlocked());
  EXPECT_EQ(user().cheeseAmount(), 0);
  EXPECT_EQ(TextHelper::getText(keysField), "4/4") << "the keys read as all collected while the popup closes";
  EXPECT_EQ(screens->count("comicsStart 1"), 0) << "the safe opens only once the popup has closed";
  ASSERT_TRUE(closed());
  EXPECT_EQ(safe(1).state(), SafeView::STATE_OPEN);
  seconds(1);
  EXPECT_EQ(screens->count("comicsStart 1"), 1);
  // Without comics the map plays the experiment's opening and ends on its first card.
  seconds(4);
  EXPECT_FALSE(map().isTransitionMode());
  EXPECT_FALSE(level(1, 0).locked());
  EXPECT_TRUE(card(1, 0).isPlayerIconShown());
}

// A way that is met is not always the way shown: with 5 keys and 3 tickets both are met, but the
// popup shows the keys state only.
TEST_F(UnlockPopupTest, EnoughKeysOrThreeTicketsMakeItReadyAndTheKeysComeFirst) {
  struct Row {
    int keys;
    int tickets;
    // Which collected state the popup shows, not which condition is met; the last row has three
    // tickets and still false for them.
    bool byKeys, byTickets;
    int slots;  // friend slots shown
  };
  const Row rows[] = {
      {5, 0, true, false, 0},   // 5 of 4 keys read 4/4
      {1, 2, false, false, 2},  // two tickets: two slots with checkmarks, not ready
      {1, 3, false, true, 3},
      {5, 3, true, false, 0},  // both ways open: the keys state
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.keys) + " keys, " + std::to_string(row.tickets) + " tickets");
    SetUpAgain();
    passFirstExperiment(row.keys);
    // Each ticket comes from a different friend name, so the number of tickets equals the number
    // of friends.
    for (int t = 0; t < row.tickets; ++t) second().addTicked("friend" + std::to_string(t));
    open();
    EXPECT_EQ(popup().isReady(), row.byKeys || row.byTickets);
    if (row.byKeys) {
      EXPECT_EQ(keysText(), "4/4");
    }
    EXPECT_EQ(partShown("keysCollected"), row.byKeys);
    EXPECT_EQ(partShown("ticketsCollected"), row.byTickets);
    // The backgrounds of the friend slots remain in every state but the keys state, even when the
    // three tickets are complete.
    EXPECT_EQ(partShown("friendiconBgs"), !row.byKeys);
    // Slots count from 1 and fill from the left: with two tickets, slots 1 and 2 show an icon and
    // a checkmark and slot 3 shows neither.
    for (int slot = 1; slot <= 3; ++slot) {
      EXPECT_EQ(partShown(("friendIcon" + std::to_string(slot)).c_str()), slot <= row.slots) << slot;
      EXPECT_EQ(partShown(("checkmark" + std::to_string(slot)).c_str()), slot <= row.slots) << slot;
    }
    EXPECT_EQ(popup().unlockButton()->visible(), popup().isReady());
  }
}

TEST_F(UnlockPopupTest, TheUnlockButtonOpensTheExperimentAfterTheCloseWithoutPayment) {
  passFirstExperiment(4);
  // Far more cheese than any price here, so a wrong charge would show as a lower amount below.
  user().setCheeseEarned(100);
  open();
  press(popup().unlockButton());
  ASSERT_TRUE(closed());
  EXPECT_TRUE(second().unlocked());
  EXPECT_EQ(user().cheeseAmount(), 100);
  EXPECT_EQ(safe(1).state(), SafeView::STATE_OPEN);
  // With no start comics to save it at their end, the opening keeps the record itself.
  seconds(1);
  EXPECT_EQ(screens->count("comicsStart 1"), 1);
  // Reads the stored record itself, because the progress in memory would be open whether or not
  // anything was saved.
  const auto stored = platform::LocalStore::getLocal(ProfileManager::STORE_NAME)->get(ProfileManager::PROFILE_KEY);
  // Every stored copy of the second experiment's progress is open.
  int copies = 0;
  // Walks through the whole stored tree, wherever progress is kept in it. An object counts as the
  // second experiment when its type is 1 and it has both levels and an unlocked field. It is a
  // std::function so that it can call itself.
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& v) {
    if (v.is_object() && v.value("type", -1) == 1 && v.contains("levels") && v.contains("unlocked")) {
      ++copies;
      EXPECT_TRUE(v["unlocked"].get<bool>());
    }
    if (v.is_structured())
      for (const auto& child : v) walk(child);
  };
  walk(stored);
  // Without this the test would pass on a record in which the walk found nothing to check.
  EXPECT_GE(copies, 1);
  EXPECT_FALSE(second().justUnlocked());
}

TEST_F(UnlockPopupTest, EachWayOfOpeningIsReportedByItsWord) {
  struct Row {
    const char* name;
    int keys;
    int tickets;
    bool buy;  // with cheese, else the unlock button
    // Null marks the row in which neither condition is met; it opens the experiment directly and
    // expects no event.
    const char* way;
  };
  const Row rows[] = {
      {"keys", 4, 0, false, ExperimentUnlockWays::KEYS},
      {"three tickets", 1, 3, false, ExperimentUnlockWays::FRIENDS},
      {"keys and tickets", 5, 3, false, ExperimentUnlockWays::KEYS},
      {"cheese", 3, 0, true, ExperimentUnlockWays::CHEESE},
      {"neither way", 1, 2, false, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetUpAgain();
    AnalyticsRecorder analytics;
    passFirstExperiment(row.keys);
    for (int t = 0; t < row.tickets; ++t) second().addTicked("friend" + std::to_string(t));
    // Every row has cheese to spare, so the reported way must follow from the button and the
    // state, not from what the player could afford.
    user().setCheeseEarned(100);
    open();
    // Winning levels and opening the popup may report events of their own; only those of the
    // unlocking are compared.
    analytics.clear();
    if (row.buy) {
      press(popup().buyButton());
    } else if (row.way) {
      press(popup().unlockButton());
    } else {
      // With 1 key and 2 tickets the popup is not ready and has no unlock button to press, so the
      // method is called directly.
      popup().unlockExperiment();
    }
    ASSERT_TRUE(row.way == nullptr || closed());
    EXPECT_TRUE(second().unlocked());
    std::vector<std::string> expected;
    // Events number experiments from 1, so the experiment of index 1 is reported as 2. The general
    // event comes first and the one for its way second, and the comparison keeps that order.
    if (row.way) expected.push_back(std::string(R"(Unlock Experiment 2|{"way":")") + row.way + R"("})");
    // Compares addresses, not letters; this works because the rows hold these same constants.
    if (row.way == ExperimentUnlockWays::KEYS) expected.push_back(R"(Unlock Experiment Keys Way|{"Experiment":"2"})");
    if (row.way == ExperimentUnlockWays::CHEESE)
      expected.push_back(R"(Unlock Experiment Cheese Way|{"Experiment":"2"})");
    if (row.way == ExperimentUnlockWays::FRIENDS)
      expected.push_back(R"(Unlock Experiment Friends Way|{"Experiment":"2","Number":1})");
    EXPECT_EQ(analytics.events(), expected);
  }
}

TEST_F(UnlockPopupTest, AskingWithoutASocialAccountOpensTheConnectPopupAndStays) {
  passFirstExperiment(1);
  open();
  press(popup().askFriendsButton());
  frames(2);
  EXPECT_EQ(screens->count("connect 3"), 1);
  EXPECT_TRUE(popup().popupView()->stage());
  // Asking for tickets must not open anything by itself; the experiment stays locked until the
  // tickets have come.
  EXPECT_FALSE(second().unlocked());
}

}  // namespace
}  // namespace pelloria::test
