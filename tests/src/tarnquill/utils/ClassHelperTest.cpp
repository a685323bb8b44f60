// Class helper: art created by class name from the class space.
#include "tarnquill/utils/ClassHelper.h"

#include <gtest/gtest.h>

#include "platform/display/Clip.h"
#include "platform/timeline/ClassRegistry.h"

namespace tarnquill {
namespace {

TEST(ClassHelper, CreatesKnownClassesAndGivesNoneForOthers) {
  EXPECT_EQ(ClassHelper::createDisplayObjectByName("panel"), nullptr);  // no class space yet
  {
    platform::ClassRegistry registry;
    ASSERT_EQ(registry.registerSymbols("test", R"({"classes": [
        {"name": "panel", "frames": 2, "labels": {"start": 1, "end": 2}},
        {"name": "tap", "sound": "tap.ogg"}]})",
                                       {}),
              2);
    auto panel = std::dynamic_pointer_cast<platform::Clip>(ClassHelper::createDisplayObjectByName("panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->totalFrames(), 2);
    EXPECT_NE(ClassHelper::createDisplayObjectByName("panel"), panel);  // a new instance each time
    EXPECT_EQ(ClassHelper::createDisplayObjectByName("nothing"), nullptr);
    EXPECT_EQ(ClassHelper::createDisplayObjectByName("tap"), nullptr);  // a sound is no art

    auto cls = ClassHelper::createClassByName("panel");
    ASSERT_TRUE(cls);
    EXPECT_NE(ClassHelper::createClip(*cls), nullptr);
    EXPECT_FALSE(ClassHelper::createClassByName("nothing"));
    EXPECT_FALSE(ClassHelper::createClassByName("tap"));
  }
  EXPECT_FALSE(ClassHelper::createClassByName("panel"));
}

}  // namespace
}  // namespace tarnquill
