// Asset libraries: archives opened from memory, classes registered once, and loading from the
// game's own folder a chunk a frame, with every outcome reported on a later frame.
#include <gtest/gtest.h>

#include "platform/core/Trace.h"
#include "platform/display/Ticker.h"
#include "platform/library/LibraryArchive.h"
#include "platform/library/LibraryLoader.h"
#include "platform/sound/Sound.h"
#include "platform/sound/SoundLibrary.h"
#include "platform/time/Clock.h"
#include "platform/timeline/ClassRegistry.h"
#include "support/RecordingAudioBackend.h"
#include "support/TempDir.h"
#include "support/TestArchives.h"

using namespace platform;
using pelloria::test::TempDir;
using pelloria::test::zipArchive;

namespace {

const char* kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)";

// Builds an archive with a symbols.json that names one graphic class and one sound class, plus the
// two files they refer to. The names are pasted into the JSON unescaped, so they must not contain
// quotes or backslashes.
std::string library(const std::string& graphic, const std::string& sound) {
  return zipArchive({{"symbols.json", R"({"classes": [{"name": ")" + graphic + R"(", "graphic": "a.svg"},
                                                      {"name": ")" +
                                          sound + R"(", "sound": "s.wav"}]})"},
                     {"a.svg", kSvg},
                     {"s.wav", pelloria::test::silentWav(100)}});
}

// The clock, ticker, trace, sound library and loader settings are shared by the whole process, so
// each test sets them up anew and the loader settings and sounds are put away afterwards. The
// folder and the registry are members, so they exist before SetUp and outlast TearDown.
class LibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Time starts at 0 and moves only as the test ticks, which lets the tests name the exact frame
    // of a report.
    Clock::useManualTime(0);
    Ticker::reset();
    Trace::startCapture();
    SoundLibrary::clear();
    LibraryLoader::setAssetDirectory(dir.path());
    // Chunks of 100 bytes spread even these small archives over several frames.
    LibraryLoader::setChunkBytes(100);
  }
  void TearDown() override {
    LibraryLoader::setAssetDirectory({});
    LibraryLoader::setChunkBytes(0);
    SoundLibrary::clear();
    Trace::stopCapture();
  }
  TempDir dir;
  ClassRegistry registry;
};

TEST_F(LibraryTest, AnArchiveRegistersItsClassesAndTheFirstDefinitionWins) {
  std::string error;
  auto first = LibraryArchive::open("level_screen", library("ball", "sfx_pop"), &error);
  ASSERT_TRUE(first) << error;
  auto second = LibraryArchive::open("menu_screens", library("ball", "sfx_other"), &error);
  ASSERT_TRUE(second) << error;
  // The return value counts the classes that were newly added: both of the first archive, but only
  // the sound of the second.
  EXPECT_EQ(first->registerInto(registry), 2);
  EXPECT_EQ(second->registerInto(registry), 1);  // "ball" was taken
  EXPECT_TRUE(Trace::capturedContains("class ball of menu_screens is defined already by level_screen"));
  EXPECT_EQ(registry.kindOf("ball"), ClassRegistry::Kind::Graphic);
  EXPECT_NE(registry.create("ball"), nullptr);
  // The archives stay open for the classes, even once the loader's copies are gone.
  first.reset();
  second.reset();
  EXPECT_NE(registry.graphicSource("ball"), nullptr);
  // The sound is found by its class name in the shared sound library, not through the registry
  // object, and still after both archive pointers were released.
  auto pop = Sound::create("sfx_pop");
  ASSERT_NE(pop, nullptr);
  EXPECT_NEAR(pop->length(), 100, 0.2);
  EXPECT_NE(Sound::create("sfx_other"), nullptr);
}

TEST_F(LibraryTest, WhatIsNotAnArchiveIsRefused) {
  struct Row {
    const char* what;
    std::string bytes;
  };
  const std::string good = library("a", "b");
  const Row rows[] = {
      {"empty", ""},
      {"text", "<html>not found</html>"},
      {"cut off", good.substr(0, good.size() / 2)},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    std::string error;
    EXPECT_EQ(LibraryArchive::open("x", r.bytes, &error), nullptr);
    EXPECT_FALSE(error.empty());
  }
  // A valid zip without a symbols.json can be opened; the lack of it shows only on registering, as
  // -1 instead of a count.
  auto noSymbols = LibraryArchive::open("x", zipArchive({{"a.svg", kSvg}}));
  ASSERT_TRUE(noSymbols);
  EXPECT_EQ(noSymbols->registerInto(registry), -1);
  EXPECT_TRUE(Trace::capturedContains("no symbols.json"));
}

TEST_F(LibraryTest, NamesResolveOnlyInsideTheAssetFolder) {
  struct Row {
    const char* request;
    const char* file;  // nullptr: refused
  };
  // Everything from the question mark on is dropped and ".zip" is added unless it is there
  // already. Subfolders are allowed, but schemes, absolute paths, "..", backslashes, names
  // starting with a dot, empty path parts and empty names are refused.
  const Row rows[] = {
      {"level_screen?ver=1.1.4", "level_screen.zip"},
      {"level_screen", "level_screen.zip"},
      {"cutscenes.zip?ver=2", "cutscenes.zip"},
      {"extra/more_art", "extra/more_art.zip"},
      {"http://example.com/level_screen", nullptr},
      {"file:level_screen", nullptr},
      {"/etc/level_screen", nullptr},
      {"../level_screen", nullptr},
      {"art/../../x", nullptr},
      {"a\\b", nullptr},
      {".hidden", nullptr},
      {"a//b", nullptr},
      {"", nullptr},
      {"?ver=1.1.4", nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.request);
    std::string error;
    auto path = LibraryLoader::resolve(r.request, &error);
    if (r.file) {
      ASSERT_TRUE(path) << error;
      EXPECT_EQ(*path, dir.path() / r.file);
    } else {
      EXPECT_FALSE(path);
      EXPECT_NE(error.find("refused"), std::string::npos);
    }
  }
}

TEST_F(LibraryTest, LoadingReadsAChunkAFrameAndReportsOnLaterFrames) {
  const std::string bytes = library("ball", "sfx_pop");
  TempDir::write(dir / "level_screen.zip", bytes);
  std::vector<std::pair<int64_t, uint64_t>> progress;  // frame, bytes
  int64_t completedAt = -1;
  std::shared_ptr<LibraryArchive> archive;
  LibraryLoader loader;
  loader.load(
      "level_screen?ver=1.1.4", [&](uint64_t loaded, uint64_t) { progress.emplace_back(Clock::frame(), loaded); },
      [&](std::shared_ptr<LibraryArchive> a) {
        completedAt = Clock::frame();
        archive = std::move(a);
      },
      [&](const std::string& e) { ADD_FAILURE() << e; });
  EXPECT_TRUE(progress.empty());  // nothing from load itself
  // The total is known as soon as load returns, before the first chunk is read.
  EXPECT_EQ(loader.bytesTotal(), bytes.size());
  // Rounded up, because a last partial chunk takes a frame of its own: 950 bytes would give (950 +
  // 99) / 100 = 10 frames.
  const int64_t frames = static_cast<int64_t>((bytes.size() + 99) / 100);
  // Three ticks more than needed, so that a report after the end would be noticed.
  for (int64_t i = 0; i < frames + 3; ++i) Ticker::tick();
  ASSERT_EQ(static_cast<int64_t>(progress.size()), frames);
  for (int64_t i = 0; i < frames; ++i) {
    EXPECT_EQ(progress[i].first, i + 1);
    // Progress is the running total and not the size of the chunk, and the last value stops at the
    // file size: with 950 bytes the tenth report says 950 and not 1000.
    EXPECT_EQ(progress[i].second, std::min<uint64_t>((i + 1) * 100, bytes.size()));
  }
  EXPECT_EQ(completedAt, frames);  // the frame of the last chunk
  ASSERT_TRUE(archive);
  // The archive is named after the request without its version query.
  EXPECT_EQ(archive->name(), "level_screen");
  EXPECT_EQ(archive->registerInto(registry), 2);
  EXPECT_FALSE(loader.loading());
}

TEST_F(LibraryTest, FailuresAreReportedOnTheNextFrames) {
  // At 100 bytes a frame, 250 bytes take three frames, and the contents are judged only once all
  // are read. That is why this row fails at frame 3 and the others at frame 1.
  TempDir::write(dir / "junk.zip", std::string(250, 'j'));
  TempDir::write(dir / "empty.zip", "");
  struct Row {
    const char* request;
    int64_t failsAt;
    const char* error;
  };
  const Row rows[] = {
      {"missing?ver=1.1.4", 1, "cannot read"},
      {"../outside", 1, "refused"},
      {"https://example.com/sounds", 1, "refused"},
      {"junk", 3, "not a library archive"},
      {"empty", 1, "empty file"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.request);
    // Set back for each row, since the expected frames are counted from 0.
    Clock::useManualTime(0);
    LibraryLoader loader;
    std::string error;
    int64_t failedAt = -1;
    // No progress callback is given, so the loader has to cope with an empty one while it reads
    // the junk file.
    loader.load(
        r.request, nullptr, [&](std::shared_ptr<LibraryArchive>) { ADD_FAILURE(); },
        [&](const std::string& e) {
          error = e;
          failedAt = Clock::frame();
        });
    // Even a refused name must not be reported from inside load, so a caller can finish its own
    // setup first.
    EXPECT_EQ(failedAt, -1);
    for (int i = 0; i < 5; ++i) Ticker::tick();
    EXPECT_EQ(failedAt, r.failsAt);
    EXPECT_NE(error.find(r.error), std::string::npos) << error;
  }
}

TEST_F(LibraryTest, ALoaderMayBeDroppedOrCancelledFromItsOwnReports) {
  TempDir::write(dir / "sounds.zip", library("a", "b"));
  // Held by pointer so that the callback can destroy the loader in the middle of its own report.
  // The loader must therefore not touch its members once such a callback has returned.
  auto loader = std::make_unique<LibraryLoader>();
  int reports = 0;
  loader->load(
      "sounds",
      [&](uint64_t, uint64_t) {
        ++reports;
        loader.reset();  // the start screen moves on and drops it
      },
      nullptr, nullptr);
  for (int i = 0; i < 20; ++i) Ticker::tick();
  EXPECT_EQ(reports, 1);

  LibraryLoader second;
  int more = 0;
  // Progress and completion share one counter, so a final value of 1 means that cancelling in the
  // first report held back both the later chunks and the finished archive.
  second.load(
      "sounds",
      [&](uint64_t, uint64_t) {
        ++more;
        second.cancel();
      },
      [&](std::shared_ptr<LibraryArchive>) { ++more; }, nullptr);
  for (int i = 0; i < 20; ++i) Ticker::tick();
  EXPECT_EQ(more, 1);
}

}  // namespace
