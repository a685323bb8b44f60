// The friends' photos at a spot of the map: three stacked while closed, three by three open.
#include <gtest/gtest.h>

#include "MapFixture.h"
#include "data/user/Friend.h"
#include "platform/events/Event.h"
#include "screens/main/FriendsGrid.h"

namespace pelloria::test {
namespace {

// Gives the grid on the first level card a list of friends and checks which photos are on the page
// and where they lie. friends() makes the friends, tapPhoto() or showFriendAnimation() opens and
// closes the grid, and seconds() lets the slide finish before a place is read. The friends stay in
// held while the grid shows them.
class FriendsGridTest : public MapTest {
 protected:
  std::vector<std::shared_ptr<Friend>> friends(int n) {
    std::vector<std::shared_ptr<Friend>> out;
    for (int i = 0; i < n; ++i) out.push_back(std::make_shared<Friend>(nlohmann::json("f" + std::to_string(i))));
    return out;
  }
  FriendsGrid& grid() { return card(0, 0).friendsGrid(); }
  // photosAmount() also counts the photos a closed grid keeps off the page, so those with a parent
  // are counted here.
  int onPage() {
    int n = 0;
    for (int i = 0; i < grid().photosAmount(); ++i)
      if (grid().photoClip(i)->parent()) ++n;
    return n;
  }
  // The click goes straight to the photo, so one lying under another in the stack can be tapped
  // too.
  void tapPhoto(int i) {
    platform::Event click(platform::Event::CLICK, true);
    grid().photoClip(i)->dispatchEvent(click);
  }
  std::vector<std::shared_ptr<Friend>> held;
};

TEST_F(FriendsGridTest, TwoFriendsStackThreeUnitsApartAndATapLaysThemSideBySide) {
  held = friends(2);
  grid().setFriends(held);
  const auto first = grid().firstPlace();
  ASSERT_EQ(onPage(), 2);
  EXPECT_DOUBLE_EQ(grid().photoClip(0)->x(), first.x);
  EXPECT_DOUBLE_EQ(grid().photoClip(1)->x(), first.x + 3);
  tapPhoto(1);
  seconds(0.3);
  EXPECT_TRUE(grid().isOpen());
  // An open grid sets the second photo one photo's width to the right. The tolerance allows for
  // the end of an animated move.
  EXPECT_NEAR(grid().photoClip(1)->x(), first.x + grid().photoClip(1)->width(), 0.01);
  tapPhoto(0);
  seconds(0.3);
  EXPECT_FALSE(grid().isOpen());
  EXPECT_DOUBLE_EQ(grid().photoClip(1)->x(), first.x + 3);
}

TEST_F(FriendsGridTest, ElevenFriendsShowNineOpenThreeClosedAndComeBackAtTheSamePlace) {
  held = friends(11);
  grid().setFriends(held);
  EXPECT_EQ(grid().photosAmount(), 9);
  EXPECT_EQ(onPage(), 3);
  grid().showFriendAnimation(true, true);
  EXPECT_EQ(onPage(), 9);
  // Photo 8 is the last of nine; with three to a row it stands in the third, two heights below the
  // first place.
  const auto& last = grid().photoClip(8);
  EXPECT_DOUBLE_EQ(last->y(), grid().firstPlace().y + 2 * last->height());
  // Dragging the map closes an open grid at once.
  mainScreen().scrollingStarted();
  EXPECT_FALSE(grid().isOpen());
  EXPECT_EQ(onPage(), 3);
  mainScreen().scrollingStopped();

  // Emptying the grid must leave no offset behind: the next single friend is expected exactly at
  // the first place.
  grid().setFriends({});
  EXPECT_EQ(grid().photosAmount(), 0);
  held = friends(1);
  grid().setFriends(held);
  ASSERT_EQ(onPage(), 1);
  EXPECT_DOUBLE_EQ(grid().photoClip(0)->x(), grid().firstPlace().x);
  EXPECT_DOUBLE_EQ(grid().photoClip(0)->y(), grid().firstPlace().y);
}

}  // namespace
}  // namespace pelloria::test
