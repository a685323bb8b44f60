// The upgrade-look view: which picture is attached for each level, and where.
#include "utils/viewmanagers/UpgradableViewManager.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/display/Clip.h"

namespace pelloria {
namespace {

// Drives the upgrade view through its levels on a small clip and reads the result back from the
// clip's child list, visibility and current picture. Each test builds its own clip, since the view
// detaches pictures from the one it is given.
std::shared_ptr<platform::Clip> gadget() {
  auto clip = std::make_shared<platform::Clip>();
  for (const char* name : {"base", "upgrade0", "upgrade1", "upgrade2", "upgrade3", "lamp"}) {
    auto child = std::make_shared<platform::Clip>();
    child->setName(name);
    clip->addChild(child);
  }
  return clip;
}

// The clip's children by name, bottom first.
std::string children(const platform::Clip& clip) {
  std::string out;
  for (const auto& c : clip.children()) out += (out.empty() ? "" : " ") + c->name();
  return out;
}

TEST(UpgradableViewManager, EachLevelAttachesItsPictureOrHidesTheView) {
  struct Row {
    int level;
    const char* children;  // after setUpgrade
    bool visible;
    const char* current;
  };
  // Level n attaches "upgrade" followed by n + 1, so -1 gives upgrade0 and 2 gives upgrade3.
  // Levels 3 and -2 have no picture. The steps run on one view in this order, so a row after a
  // hidden one also checks that the view is shown again.
  const Row steps[] = {
      {2, "base lamp upgrade3", true, "upgrade3"},  {3, "base lamp", false, ""},
      {-1, "base lamp upgrade0", true, "upgrade0"}, {-2, "base lamp", false, ""},
      {0, "base lamp upgrade1", true, "upgrade1"},  {1, "base lamp upgrade2", true, "upgrade2"},
  };
  auto clip = gadget();
  UpgradableViewManager view(clip);  // level 0 at construction
  EXPECT_EQ(children(*clip), "base lamp upgrade1");
  for (const auto& step : steps) {
    SCOPED_TRACE(step.level);
    view.setUpgrade(step.level);
    EXPECT_EQ(view.upgrade, step.level);
    EXPECT_EQ(children(*clip), step.children);
    EXPECT_EQ(clip->visible(), step.visible);
    EXPECT_EQ(view.getCurrentUpgradeClip() ? view.getCurrentUpgradeClip()->name() : "", step.current);
  }
}

TEST(UpgradableViewManager, APositionPutsThePictureAtThatIndex) {
  auto clip = gadget();
  // The third argument is a child index: 0 puts the picture below "base", and the next level's
  // picture goes there too.
  UpgradableViewManager view(clip, -1, 0);
  EXPECT_EQ(children(*clip), "upgrade0 base lamp");
  view.setUpgrade(2);
  EXPECT_EQ(children(*clip), "upgrade3 base lamp");
}

TEST(UpgradableViewManager, MissingPicturesCountAsNone) {
  auto clip = std::make_shared<platform::Clip>();
  auto only = std::make_shared<platform::Clip>();
  only->setName("upgrade1");
  clip->addChild(only);
  UpgradableViewManager view(clip, 0);
  EXPECT_TRUE(clip->visible());
  // Level 1 needs upgrade2, which is absent; upgrade1 is still detached, so no child remains.
  view.setUpgrade(1);
  EXPECT_FALSE(clip->visible());
  EXPECT_EQ(clip->numChildren(), 0);
}

}  // namespace
}  // namespace pelloria
