// The paged list: which content each slot shows, swipes measured from the press point, slides.
#include "tarnquill/utils/view/ListScrollView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Clip.h"
#include "platform/display/Shape.h"
#include "platform/events/Event.h"
#include "support/UiFixture.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/view/PixelListScrollView.h"

namespace tarnquill {
namespace {

// Keeps the last content and slot number it was handed. The item stays -1 until the first update,
// which tells a card that was never filled from one showing item 0.
struct Card : IListItem {
  std::shared_ptr<platform::Clip> view = std::make_shared<platform::Clip>();
  int item = -1;
  int slot = 0;
  int swipeStarts = 0;
  std::shared_ptr<platform::DisplayObject> getViewComponent() override { return view; }
  void updateContent(const std::any& content, int s) override {
    item = std::any_cast<int>(content);
    slot = s;
  }
  void onSwipeStarted() override { ++swipeStarts; }
};

// Each entry equals its own index, so the text from shown() can be read directly as content
// indices.
ListScrollView::Content numbers(int n) {
  ListScrollView::Content out;
  for (int i = 0; i < n; ++i) out.emplace_back(i);
  return out;
}

class ListScrollViewTest : public pelloria::test::UiTest {
 protected:
  // n cards side by side, 100 apart, inside a 600 x 200 swipe clip at (100, 500).
  ListScrollView::Items makeCards(int n) {
    // Every call builds a new clip and new cards. Tests that loop over rows take the old clip off
    // the stage first, or it would lie under the next one.
    swipe = std::make_shared<platform::Clip>();
    swipe->setX(100);
    swipe->setY(500);
    auto back = std::make_shared<platform::Shape>();
    // The backing drawing gives the clip something to press. On the stage it covers x 100 to 700
    // and y 500 to 700, so a press at y 600 hits it and a release at y 900 does not.
    back->graphics().beginFill(0x223344);
    back->graphics().drawRect(0, 0, 600, 200);
    swipe->addChild(back);
    stage->addChild(swipe);
    cards.clear();
    ListScrollView::Items items;
    for (int i = 0; i < n; ++i) {
      auto card = std::make_shared<Card>();
      card->view->setX(100.0 * i);
      swipe->addChild(card->view);
      cards.push_back(card);
      items.push_back(card);
    }
    return items;
  }
  // What each slot shows: the item, or "-" for a hidden slot.
  std::string shown() const {
    std::string out;
    // A hidden card may still hold an old item, so visibility is asked first.
    for (const auto& c : cards) out += (out.empty() ? "" : " ") + (c->view->visible() ? std::to_string(c->item) : "-");
    return out;
  }
  void listen(ListScrollView& list) {
    list.addEventListener(ListScrollView::EVENT_SCROLL_FINISHED, ListenerId{this, "finished"},
                          [this, &list](const EventArgs& a) {
                            ++finished;
                            EXPECT_EQ(a.dispatcher(), &list);
                          });
  }
  void press(double x, double y) { stage->pointerDown(x, y); }
  void moveTo(double x, double y) {
    stage->pointerMove(x, y);
    ticks(1);
  }

  std::shared_ptr<platform::Clip> swipe;
  std::vector<std::shared_ptr<Card>> cards;
  int finished = 0;
};

// In a centred list slot i shows central + i - middle: five slots at index 4 run from 2 to 6. With
// an even count the middle is the lower one, slot 1 of 4. In a list that is not centred the
// central item sits in the first visible slot, so with 2 invisible slots and index 6 slot 0 shows
// item 4. Slots outside the content are hidden.
TEST_F(ListScrollViewTest, SlotsShowTheContentAroundTheCentralIndex) {
  struct Row {
    const char* what;
    int slots;
    int contentSize;
    bool centered;
    int invisible;
    int central;
    const char* shown;
    int activeSlot;  // the middle slot's index
  };
  const Row rows[] = {
      {"centred, first item in the middle", 5, 9, true, 1, 0, "- - 0 1 2", 2},
      {"centred, further on", 5, 9, true, 1, 4, "2 3 4 5 6", 2},
      {"centred, at the end", 5, 9, true, 1, 8, "6 7 8 - -", 2},
      {"content shorter than the slots", 5, 2, true, 1, 0, "- - 0 1 -", 2},
      {"even slot count", 4, 9, true, 1, 0, "- 0 1 2", 1},
      {"not centred: first visible slot", 8, 9, false, 2, 0, "- - 0 1 2 3 4 5", 3},
      {"not centred, last page", 8, 9, false, 2, 6, "4 5 6 7 8 - - -", 3},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    auto items = makeCards(row.slots);
    ListScrollView list(items, numbers(row.contentSize), swipe);
    list.setCentered(row.centered);
    list.setInvisibleSlots(row.invisible);
    list.showContent(row.central);
    EXPECT_EQ(shown(), row.shown);
    EXPECT_EQ(list.activeItem(), cards[row.activeSlot]);
    // Slot numbers are counted from the middle, so the active card is told 0, whatever its index
    // in the list.
    EXPECT_EQ(cards[row.activeSlot]->slot, 0);
    stage->removeChild(swipe);
  }
}

TEST_F(ListScrollViewTest, PagesOfANonCentredListEndAtItsLastPage) {
  auto items = makeCards(8);
  ListScrollView list(items, numbers(9), swipe);
  list.setCentered(false);
  list.setInvisibleSlots(2);
  list.setSwipeAmount(2);
  listen(list);
  // The invisible slots count at both ends: 8 - 2 * 2 = 4.
  EXPECT_EQ(list.visibleSlots(), 4);
  std::vector<int> pages{list.centralContentIndex()};
  // More swipes than there are pages. At index 4 the visible items are 4 to 7, so item 8 still
  // allows a step. At 6 it is in view and further swipes are refused.
  for (int i = 0; i < 6; ++i) {
    list.swipeRight();
    if (list.centralContentIndex() != pages.back()) pages.push_back(list.centralContentIndex());
  }
  EXPECT_EQ(pages, (std::vector<int>{0, 2, 4, 6}));
  EXPECT_TRUE(list.isLastItemShown());
  // Three pages turned and three swipes refused: a refused swipe sends no finish event.
  EXPECT_EQ(finished, 3);
  for (int i = 0; i < 6; ++i) list.swipeLeft();
  EXPECT_EQ(list.centralContentIndex(), 0);
  EXPECT_TRUE(list.isFirstItemShown());
  EXPECT_EQ(finished, 6);
}

TEST_F(ListScrollViewTest, SwipesAreMeasuredFromThePressPoint) {
  // Steps: "d" press at x, "m" move to x (one frame), "u" release at x; y is 600 unless "u!"
  // releases below the clip. The press point is x 400.
  struct Row {
    const char* what;
    int startIndex;
    std::vector<std::pair<std::string, double>> steps;
    int endIndex;
    int endState;
  };
  // The threshold is 10 px, inclusive. A turned page ends the gesture, so moving on to 300 adds
  // nothing. A refused turn keeps both the press and its starting point: after 415, the move to
  // 395 is 20 px back but just 5 from 400, and the page turns at 390.
  const Row rows[] = {
      {"9 px and release: nothing", 3, {{"d", 400}, {"m", 391}, {"u", 391}}, 3, ListScrollView::STATE_NONE},
      {"10 px to the left pages forward", 3, {{"d", 400}, {"m", 390}}, 4, ListScrollView::STATE_NONE},
      {"10 px to the right pages back", 3, {{"d", 400}, {"m", 410}}, 2, ListScrollView::STATE_NONE},
      {"a page per gesture only", 3, {{"d", 400}, {"m", 380}, {"m", 300}}, 4, ListScrollView::STATE_NONE},
      {"back at the first page: refused, the press goes on",
       0,
       {{"d", 400}, {"m", 415}},
       0,
       ListScrollView::STATE_PRESSED},
      {"then 10 px the other way from the press point",
       0,
       {{"d", 400}, {"m", 415}, {"m", 395}, {"m", 390}},
       1,
       ListScrollView::STATE_NONE},
      {"a release outside the clip ends the press",
       3,
       {{"d", 400}, {"m", 405}, {"u!", 405}, {"m", 300}},
       3,
       ListScrollView::STATE_NONE},
      {"a release on the clip ends it too", 3, {{"d", 400}, {"u", 400}, {"m", 300}}, 3, ListScrollView::STATE_NONE},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    finished = 0;
    auto items = makeCards(5);
    // Built inside the loop, so no press state carries over from the row before.
    ListScrollView list(items, numbers(9), swipe);
    listen(list);
    list.showContent(row.startIndex);
    for (const auto& [step, x] : row.steps) {
      if (step == "d") press(x, 600);
      if (step == "m") moveTo(x, 600);
      if (step == "u") stage->pointerUp(x, 600);
      if (step == "u!") stage->pointerUp(x, 900);
    }
    EXPECT_EQ(list.centralContentIndex(), row.endIndex);
    EXPECT_EQ(list.state, row.endState);
    EXPECT_EQ(finished, row.endIndex != row.startIndex ? 1 : 0);
    // Some rows end with the pointer still down. Releasing it here keeps the next row's press a
    // new one.
    stage->pointerUp(0, 0);
    stage->removeChild(swipe);
  }
}

TEST_F(ListScrollViewTest, AVerticalListReadsThePointersY) {
  auto items = makeCards(5);
  // The last argument makes the list vertical. From the press at y 600, 605 is within the
  // threshold even though x moved by 100, while 589 is 11 px up and pages forward.
  ListScrollView list(items, numbers(9), swipe, false);
  list.showContent(3);
  press(400, 600);
  moveTo(300, 605);  // far along x, little along y
  EXPECT_EQ(list.centralContentIndex(), 3);
  moveTo(300, 589);
  EXPECT_EQ(list.centralContentIndex(), 4);
}

TEST_F(ListScrollViewTest, APressOnAnActiveButtonInACardStartsNoSwipe) {
  for (const bool active : {true, false}) {
    SCOPED_TRACE(active ? "active button" : "inactive button");
    auto items = makeCards(5);
    ListScrollView list(items, numbers(9), swipe);
    list.showContent(3);
    auto skin = make("testButton");
    skin->setX(200);
    swipe->addChild(skin);  // at stage (300, 500)
    CustomButton button(skin, false, active);
    press(350, 520);
    // A move of 50 px, well past the threshold, so a list that stays at 3 can be put down to the
    // button alone.
    moveTo(300, 520);
    EXPECT_EQ(list.centralContentIndex(), active ? 3 : 4);
    stage->pointerUp(300, 520);
    stage->removeChild(swipe);
  }
}

TEST_F(ListScrollViewTest, SlidingListSlidesHalfASecondThenRefillsInPlace) {
  auto items = makeCards(5);
  PixelListScrollView list(items, numbers(9), swipe);
  listen(list);
  list.showContent(3);
  // The distance is the spacing of the cards times the swipe amount: 100 for one, 200 for two.
  EXPECT_EQ(list.scrollDistance(), 100);
  list.setSwipeAmount(2);
  EXPECT_EQ(list.scrollDistance(), 200);
  list.setSwipeAmount(1);

  list.swipeRight();
  EXPECT_TRUE(list.isScrolling());
  list.swipeRight();  // refused while the slide runs
  ticks(15);
  // The clip rests at 100 and slides left towards 0. The index and the finish event wait for the
  // end, so in mid-slide the cards still show the old content.
  EXPECT_LT(swipe->x(), 100);
  EXPECT_GT(swipe->x(), 0);
  EXPECT_EQ(list.centralContentIndex(), 3);
  EXPECT_EQ(finished, 0);
  // Together 31 frames, just past the half second, where 15 fell short of it.
  ticks(16);
  EXPECT_EQ(list.centralContentIndex(), 4);
  // One event and one step forward: the swipe made during the slide was dropped, not queued.
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(swipe->x(), 100);  // back where it rests, the shifted content in its place
  EXPECT_EQ(shown(), "2 3 4 5 6");
  EXPECT_FALSE(list.isScrolling());
}

}  // namespace
}  // namespace tarnquill
