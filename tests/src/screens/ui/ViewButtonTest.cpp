// A view's plain buttons: made on its named child clips, their taps run the action while the
// view lives.
#include "screens/ui/ViewButton.h"

#include <gtest/gtest.h>

#include "platform/display/Clip.h"
#include "support/UiFixture.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {
namespace {

// "testPopup" holds the 100 x 50 button clip "btnOk" at (100, 300).
constexpr double kOkX = 150, kOkY = 325;

class ViewButtonTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    clip = make("testPopup");
    stage->addChild(clip);
    view = AbstractViewManager::create<AbstractViewManager>(clip);
  }
  std::shared_ptr<platform::Clip> clip;
  std::shared_ptr<AbstractViewManager> view;
  int taps = 0;
};

TEST_F(ViewButtonTest, ATapOnTheNamedClipRunsTheAction) {
  auto button = makeViewButton(*view, "btnOk", [this] { ++taps; });
  ASSERT_TRUE(button);
  EXPECT_EQ(button->skin(), clip->getChildByName("btnOk"));
  tap(kOkX, kOkY);
  EXPECT_EQ(taps, 1);
  tap(kOkX - 100, kOkY);
  EXPECT_EQ(taps, 1) << "a tap beside the clip";
}

TEST_F(ViewButtonTest, NoButtonWithoutTheClip) {
  EXPECT_FALSE(makeViewButton(*view, "btnMissing", [this] { ++taps; }));
  AbstractViewManager bare(nullptr);
  EXPECT_FALSE(makeViewButton(bare, "btnOk", [this] { ++taps; }));
}

TEST_F(ViewButtonTest, TheActionGoesWithTheView) {
  auto button = makeViewButton(*view, "btnOk", [this] { ++taps; });
  ASSERT_TRUE(button);
  view.reset();
  tap(kOkX, kOkY);
  EXPECT_EQ(taps, 0);
}

}  // namespace
}  // namespace pelloria
