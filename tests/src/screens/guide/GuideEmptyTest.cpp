// The guide before any tutorial has been met says so in a line, and offers no swipe.
#include "src/screens/upgrades/MetaScreensFixture.h"
#include "utils/helpers/HudText.h"

namespace pelloria::test {
namespace {

class GuideEmptyTest : public MetaScreensTest {};

TEST_F(GuideEmptyTest, AGuideWithoutPagesSaysSoUntilAPageComes) {
  screens->showGuideScreen(false);
  auto& guide = *screens->guideScreen;
  ASSERT_TRUE(guide.content().empty());
  const auto empty = HudText::find(guide.viewComponent, "guideEmptyText");
  const auto hint = HudText::find(guide.viewComponent, "swipeHintText");
  ASSERT_TRUE(empty && hint);
  EXPECT_TRUE(empty.visible());
  EXPECT_EQ(empty.text(), StringsLibrary::getString("guideEmptyText").value_or("?"));
  EXPECT_FALSE(hint.visible());

  TutorialManager::instance->getTutorial(2)->setActive(true);
  frames(8);
  guide.updateView();
  ASSERT_EQ(guide.content().size(), 1u);
  EXPECT_FALSE(empty.visible());
  EXPECT_TRUE(hint.visible());
}

}  // namespace
}  // namespace pelloria::test
