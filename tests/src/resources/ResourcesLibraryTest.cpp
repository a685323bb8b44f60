// Loading the asset libraries: one request at a time in order, the weighted progress and its
// exact values, the version query, a library that fails, and a retry.
#include <gtest/gtest.h>

#include "platform/core/Trace.h"
#include "platform/display/Ticker.h"
#include "platform/library/LibraryLoader.h"
#include "platform/time/Clock.h"
#include "platform/timeline/ClassRegistry.h"
#include "resources/GameResources.h"
#include "resources/ResourcesConfigAndroid.h"
#include "resources/ResourcesLibrary.h"
#include "support/TempDir.h"
#include "support/TestArchives.h"

using namespace pelloria;
using pelloria::test::TempDir;

namespace {

// A library of one graphic class named after it, with about that many bytes more (bytes
// that do not compress).
std::string archive(const std::string& name, std::size_t padding) {
  std::string noise(padding, '\0');
  uint32_t x = 2463534242u;
  for (char& c : noise) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x);
  }
  return pelloria::test::zipArchive(
      {{"symbols.json", R"({"classes": [{"name": "class_)" + name + R"(", "graphic": "a.svg"}]})"},
       {"a.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)"},
       {"padding.bin", noise}});
}

class ResourcesLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Trace::startCapture();
    platform::Clock::useManualTime(0);
    platform::Ticker::reset();
    platform::LibraryLoader::setAssetDirectory(dir.path());
    platform::LibraryLoader::setChunkBytes(1000);
    // Byte sizes that have nothing to do with the weights.
    const std::pair<const char*, std::size_t> libs[] = {
        {"level_screen", 500}, {"menu_screens", 9000}, {"sounds", 2500}, {"intro", 100}, {"cutscenes", 4000}};
    for (auto [name, size] : libs) TempDir::write(dir / (std::string(name) + ".zip"), archive(name, size));
  }
  void TearDown() override {
    platform::LibraryLoader::setAssetDirectory({});
    platform::LibraryLoader::setChunkBytes(0);
    platform::Trace::stopCapture();
  }
  struct Seen {
    int index;
    std::string request;
    double percent;
    double currentProgress;
  };
  // Listens to the loader and runs frames until it is done, failed, or 500 frames passed.
  void run(ResourcesLibrary& loader) {
    loader.addEventListener(ResourcesLibrary::EVENT_PROGRESS, ListenerId{this, "progress"},
                            [&](const tarnquill::EventArgs& args) {
                              EXPECT_EQ(args.dispatcher(), &loader);
                              seen.push_back({loader.currentLoadingResourceIndex, loader.currentRequest(),
                                              loader.loadedPercent(), loader.currentResourceProgress});
                            });
    loader.addEventListener(ResourcesLibrary::EVENT_LOADED, ListenerId{this, "loaded"},
                            [&](const tarnquill::EventArgs&) { ++loadedEvents; });
    loader.addEventListener(ResourcesLibrary::EVENT_LOAD_ERROR, ListenerId{this, "error"},
                            [&](const tarnquill::EventArgs& args) { errors.push_back(args.get<std::string>(1)); });
    for (int i = 0; i < 500 && loadedEvents == 0 && errors.empty(); ++i) platform::Ticker::tick();
  }
  using ListenerId = tarnquill::ListenerId;

  TempDir dir;
  platform::ClassRegistry registry;
  std::vector<Seen> seen;
  int loadedEvents = 0;
  std::vector<std::string> errors;
};

TEST_F(ResourcesLibraryTest, LibrariesLoadInOrderWithTheirWeights) {
  GameResources resources(ResourcesConfigAndroid::resourcesConfig);
  EXPECT_EQ(GameResources::instance, &resources);
  auto& loader = *resources.resourcesLibrary();
  EXPECT_EQ(loader.baseURL, "");
  ASSERT_EQ(loader.resources.size(), 5u);
  loader.loadResources();
  EXPECT_DOUBLE_EQ(loader.totalSize, 24);
  EXPECT_TRUE(seen.empty());
  run(loader);
  ASSERT_EQ(loadedEvents, 1);
  EXPECT_TRUE(errors.empty());

  // The requests, one after another in the listed order, each with the version query.
  const char* names[] = {"level_screen", "menu_screens", "sounds", "intro", "cutscenes"};
  std::vector<std::string> requests;
  for (const auto& s : seen) {
    if (requests.empty() || requests.back() != s.request) requests.push_back(s.request);
  }
  ASSERT_EQ(requests.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(requests[i], std::string(names[i]) + "?ver=1.1.4");
  // A library's request is made only after the one before it has completed.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i].index, seen[i - 1].index);

  // As each library completes the bar stands exactly at its weights' share.
  std::vector<double> atCompletion;
  for (const auto& s : seen) {
    if (s.currentProgress == 0) atCompletion.push_back(s.percent);
  }
  EXPECT_EQ(atCompletion, (std::vector<double>{10.0 / 24, 13.5 / 24, 17.5 / 24, 20.5 / 24, 1.0}));
  EXPECT_EQ(loader.loadedPercent(), 1.0);
  // Within a library the bar moves by its bytes; the bar never goes back.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i].percent, seen[i - 1].percent);
  const auto menuFirst = std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.index == 1; });
  ASSERT_NE(menuFirst, seen.end());
  EXPECT_GT(menuFirst->currentProgress, 0.0);
  EXPECT_LT(menuFirst->currentProgress, 0.2);  // the first 1000 of about 9600 bytes
  EXPECT_NEAR(menuFirst->percent, (10 + 3.5 * menuFirst->currentProgress) / 24, 1e-12);

  // The classes of every library are in the game's class space.
  for (const char* name : names) EXPECT_TRUE(registry.hasClass(std::string("class_") + name)) << name;
}

TEST_F(ResourcesLibraryTest, AFailingLibraryStopsTheLoadingUntilARetry) {
  std::filesystem::remove(dir / "sounds.zip");
  GameResources resources(ResourcesConfigAndroid::resourcesConfig);
  auto& loader = *resources.resourcesLibrary();
  loader.loadResources();
  run(loader);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(loadedEvents, 0);
  EXPECT_TRUE(loader.failed());
  EXPECT_EQ(loader.currentLoadingResourceIndex, 2);
  EXPECT_TRUE(platform::Trace::capturedContains("sounds?ver=1.1.4 failed to load"));
  // Nothing further is requested while it waits.
  const size_t reports = seen.size();
  for (int i = 0; i < 50; ++i) platform::Ticker::tick();
  EXPECT_EQ(seen.size(), reports);
  EXPECT_FALSE(registry.hasClass("class_intro"));
  EXPECT_DOUBLE_EQ(loader.loadedPercent(), 13.5 / 24);

  // The file is back (the player chose to retry): loading goes on from the failed library.
  TempDir::write(dir / "sounds.zip", archive("sounds", 10));
  errors.clear();
  loader.retryLoading();
  for (int i = 0; i < 500 && loadedEvents == 0; ++i) platform::Ticker::tick();
  EXPECT_EQ(loadedEvents, 1);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(loader.loadedPercent(), 1.0);
  EXPECT_TRUE(registry.hasClass("class_cutscenes"));
}

TEST_F(ResourcesLibraryTest, AnArchiveThatIsNotOneFailsToo) {
  TempDir::write(dir / "intro.zip", "<html>404</html>");
  GameResources resources(std::vector<ResourceRecord>{{"intro", "3"}});
  resources.resourcesLibrary()->loadResources();
  run(*resources.resourcesLibrary());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("not a library archive"), std::string::npos);
  EXPECT_EQ(loadedEvents, 0);
}

TEST(GameResources, RecordsBecomeLibrariesWithWeights) {
  platform::Trace::startCapture();
  GameResources resources({{"a", "2.5"}, {"b", "bad"}, {"c", ""}});
  resources.addResourcesFromConfig({{"d", "4"}});
  const auto& list = resources.resourcesLibrary()->resources;
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0]->url(), "a");
  EXPECT_DOUBLE_EQ(list[0]->size(), 2.5);
  EXPECT_DOUBLE_EQ(list[1]->size(), 1);  // an unreadable weight counts 1, traced
  EXPECT_DOUBLE_EQ(list[2]->size(), 1);
  EXPECT_EQ(list[3]->url(), "d");
  EXPECT_TRUE(platform::Trace::capturedContains("no usable weight"));
  platform::Trace::stopCapture();
}

TEST(ResourcesLibraryEmpty, NothingToLoadIsLoadedAtOnce) {
  platform::Trace::startCapture();
  ResourcesLibrary loader;
  int loaded = 0;
  loader.addEventListener(ResourcesLibrary::EVENT_LOADED, tarnquill::ListenerId{&loaded, "l"},
                          [&](const tarnquill::EventArgs&) { ++loaded; });
  loader.loadResources();
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(loader.loadedPercent(), 1.0);
  platform::Trace::stopCapture();
}

}  // namespace
