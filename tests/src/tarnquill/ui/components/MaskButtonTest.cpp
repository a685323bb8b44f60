// The shaped tap area: drawn pixels take the tap, empty ones and the outside let it through.
#include "tarnquill/ui/components/MaskButton.h"

#include <gtest/gtest.h>

#include "platform/display/Clip.h"
#include "platform/display/Shape.h"
#include "platform/events/Event.h"
#include "support/UiFixture.h"

namespace tarnquill {
namespace {

using platform::Event;

class MaskButtonTest : public pelloria::test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // A screen at (50, 20) with a picture under the area and the area's clip on top of it.
    screen = std::make_shared<platform::Clip>();
    screen->setX(50);
    screen->setY(20);
    stage->addChild(screen);
    below = screen->addChild(std::make_shared<platform::Clip>());
    below->addChild(rectShape(0, 0, 400, 400, 0xFF336699));
    below->addEventListener(Event::CLICK, platform::ListenerId{this, "below"}, [this](Event&) { ++belowClicks; });
    // The area: a 100 x 100 clip at (100, 100) whose right half is drawn, plus a white square.
    auto clip = std::make_shared<platform::Clip>();
    clip->setX(100);
    clip->setY(100);
    clip->addChild(rectShape(50, 0, 50, 100, 0xFFCC3300));
    clip->addChild(rectShape(0, 0, 20, 20, 0xFFFFFFFF));
    clip->addChild(rectShape(0, 80, 1, 20, 0x00000000));  // inside the bounds, drawn as nothing
    screen->addChild(clip);
    area = std::make_shared<MaskButton>(clip);
    area->addEventListener(MaskButton::EVENT_CLICK, ListenerId{this, "area"}, [this](const EventArgs& a) {
      ++areaClicks;
      EXPECT_EQ(a.dispatcher(), area.get());
    });
  }
  static std::shared_ptr<platform::Shape> rectShape(double x, double y, double w, double h, uint32_t argb) {
    auto s = std::make_shared<platform::Shape>();
    s->graphics().beginFill(argb & 0xFFFFFF, ((argb >> 24) & 0xFF) / 255.0);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
  }

  std::shared_ptr<platform::Clip> screen;
  std::shared_ptr<platform::Clip> below;
  std::shared_ptr<MaskButton> area;
  int belowClicks = 0;
  int areaClicks = 0;
};

TEST_F(MaskButtonTest, TheClipIsTakenOffAndItsPictureKept) {
  EXPECT_EQ(screen->numChildren(), 1);
  EXPECT_EQ(area->bounds(), (platform::Rect{100, 100, 100, 100}));
  EXPECT_EQ(area->parent(), screen);
}

TEST_F(MaskButtonTest, TapsOnDrawnPixelsStopThereOthersReachWhatLiesBelow) {
  struct Row {
    const char* what;
    double x, y;  // in the screen's space
    bool enabled;
    bool inside;  // insideArea
  };
  const Row rows[] = {
      {"a drawn pixel", 175, 150, true, true},
      {"the drawn part's left edge", 150, 150, true, true},
      {"an empty pixel inside the bounds", 125, 150, true, false},
      {"a pixel drawn opaque white counts as empty", 110, 110, true, false},
      {"a shape at alpha 0 draws nothing", 100, 190, true, false},
      {"left of the bounds", 90, 150, true, false},
      {"below the bounds", 175, 205, true, false},
      {"a drawn pixel while taps are off", 175, 150, false, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    belowClicks = areaClicks = 0;
    area->setMouseEnabled(row.enabled);
    EXPECT_EQ(area->insideArea(row.x, row.y), row.inside);
    tap(row.x + 50, row.y + 20);
    const bool taken = row.enabled && row.inside;
    EXPECT_EQ(areaClicks, taken ? 1 : 0);
    EXPECT_EQ(belowClicks, taken ? 0 : 1);
  }
}

TEST_F(MaskButtonTest, ATapOnTheContainersOwnDrawingIsTestedToo) {
  // A shape right in the container makes the container itself the tap's target.
  screen->addChildAt(rectShape(0, 0, 800, 800, 0xFF000000), 0);
  below->setVisible(false);
  tap(175 + 50, 150 + 20);
  EXPECT_EQ(areaClicks, 1);
  tap(125 + 50, 150 + 20);
  EXPECT_EQ(areaClicks, 1);
}

}  // namespace
}  // namespace tarnquill
