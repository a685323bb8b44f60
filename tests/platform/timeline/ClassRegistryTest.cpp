// The class space: libraries registered from their files, instances by name, first wins.
#include <gtest/gtest.h>

#include "platform/display/Clip.h"
#include "platform/display/Graphic.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"
#include "platform/timeline/ClassRegistry.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/platform/timeline/FixtureLibrary.h"

namespace platform {
namespace {

using testing::FixtureLibrary;
using testing::PlatformTest;

TEST_F(PlatformTest, RegistersALibraryAndCreatesItsClassesByName) {
  ClassRegistry registry;
  EXPECT_EQ(ClassRegistry::instance, &registry);
  FixtureLibrary lib("panels");
  EXPECT_EQ(registry.registerLibrary("panels", lib.files()), 10);
  EXPECT_EQ(registry.kindOf("panel"), ClassRegistry::Kind::Clip);
  EXPECT_EQ(registry.kindOf("star"), ClassRegistry::Kind::Graphic);
  EXPECT_EQ(registry.kindOf("sfx_tap"), ClassRegistry::Kind::Sound);
  EXPECT_EQ(registry.kindOf("nothing"), ClassRegistry::Kind::None);
  EXPECT_EQ(registry.create("nothing"), nullptr);
  EXPECT_EQ(registry.create("sfx_tap"), nullptr);  // a sound is no display object

  // The art file is read at the first instance only, and shared by all instances.
  const int readsBefore = *lib.reads;
  auto star = registry.createAs<Graphic>("star");
  auto star2 = registry.createAs<Graphic>("star");
  ASSERT_TRUE(star && star->source());
  EXPECT_EQ(*lib.reads, readsBefore + 1);
  EXPECT_EQ(star->source(), star2->source());
  EXPECT_DOUBLE_EQ(star->source()->width(), 40);
  EXPECT_DOUBLE_EQ(star->source()->height(), 20);
  // The registration point sits at the graphic's origin.
  const Rect b = star->getBounds(star.get());
  EXPECT_DOUBLE_EQ(b.x, -20);
  EXPECT_DOUBLE_EQ(b.y, -10);
  EXPECT_TRUE(star->hitTestPoint(19, 9, true));
  EXPECT_FALSE(star->hitTestPoint(21, 0, true));

  auto sound = registry.sound("sfx_tap");
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->file, "sounds/tap.ogg");
  EXPECT_FALSE(sound->bytes());  // the fixture has no such file

  // A clip's children are made from the same registry.
  auto panel = registry.createAs<Clip>("panel");
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->className(), "panel");
  EXPECT_TRUE(panel->getChildByNameAs<Shape>("bg"));
  auto title = panel->getChildByNameAs<TextField>("title");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), "Hello");
  EXPECT_EQ(title->font(), "Tekton Pro");
  EXPECT_DOUBLE_EQ(title->size(), 30);
  EXPECT_TRUE(title->bold());
  EXPECT_EQ(title->align(), TextAlign::Center);
  EXPECT_EQ(title->color(), 0xFFFFFFu);
  EXPECT_DOUBLE_EQ(title->boxWidth(), 100);
  EXPECT_DOUBLE_EQ(title->letterSpacing(), 2);
  EXPECT_TRUE(title->settings().shrinkToFit);
  EXPECT_DOUBLE_EQ(title->y(), 5);
  EXPECT_FALSE(title->movedByCode());
}

TEST_F(PlatformTest, BrokenArtFallsBackQuietlyWithATrace) {
  ClassRegistry registry;
  FixtureLibrary lib("panels");
  registry.registerLibrary("panels", lib.files());
  // A graphic whose file is missing: an empty graphic.
  auto ghost = registry.createAs<Graphic>("ghost");
  ASSERT_TRUE(ghost);
  EXPECT_EQ(ghost->source(), nullptr);
  EXPECT_TRUE(Trace::capturedContains("art/missing.svg"));
  // A child of an unknown class: an empty placeholder of the same name.
  auto orphan = registry.createAs<Clip>("orphan");
  ASSERT_TRUE(orphan);
  EXPECT_TRUE(orphan->getChildByNameAs<Clip>("lost"));
  EXPECT_TRUE(Trace::capturedContains("noSuchClass"));
  // A class that contains itself stops nesting.
  auto selfish = registry.createAs<Clip>("selfish");
  EXPECT_TRUE(selfish);
  EXPECT_TRUE(Trace::capturedContains("nests too deep"));
  // Frame actions that jump back and forth stop.
  auto pingpong = registry.createAs<Clip>("pingpong");
  ASSERT_TRUE(pingpong);
  EXPECT_TRUE(Trace::capturedContains("keep jumping"));
  ticks(3);
  // A library without its symbols file.
  EXPECT_EQ(registry.registerLibrary("empty", [](const std::string&) { return std::optional<std::string>(); }), -1);
  EXPECT_TRUE(Trace::capturedContains("no symbols.json"));
  EXPECT_EQ(registry.registerSymbols("junk", "{ not json", {}), -1);
  EXPECT_TRUE(Trace::capturedContains("unreadable"));
}

TEST_F(PlatformTest, TheFirstDefinitionOfAClassWins) {
  ClassRegistry registry;
  EXPECT_EQ(registry.registerSymbols("first", R"({"classes": [{"name": "a", "frames": 2}]})", {}), 1);
  EXPECT_EQ(registry.registerSymbols("second", R"({"classes": [{"name": "a", "frames": 7},
                                                             {"name": "b", "sound": "b.ogg"},
                                                             {"name": "b", "sound": "c.ogg"}]})",
                                     {}),
            1);
  EXPECT_EQ(registry.clipDefinition("a")->totalFrames, 2);
  EXPECT_EQ(registry.sound("b")->file, "b.ogg");
  EXPECT_TRUE(Trace::capturedContains("class a of second is defined already by first"));
  EXPECT_FALSE(registry.defineSound({"b", "code", "d.ogg", {}}));
  EXPECT_EQ(registry.classNames(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(PlatformTest, TheRegistryInstanceEndsWithIt) {
  {
    ClassRegistry registry;
    EXPECT_EQ(ClassRegistry::instance, &registry);
  }
  EXPECT_EQ(ClassRegistry::instance, nullptr);
}

}  // namespace
}  // namespace platform
