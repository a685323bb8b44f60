// Remote pictures: a photo arrives as bitmap pixels; a bad address, a failed transfer or what is
// not a picture reports the failure once and keeps the bitmap empty.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/Trace.h"
#include "platform/display/BitmapData.h"
#include "platform/net/HttpClient.h"
#include "resources/ImageLoader.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestPictures.h"

using namespace pelloria;
using Reply = pelloria::test::LoopbackHttpServer::Reply;

namespace {

// Every test gets a server with one PNG, one JPEG and one impostor, and a client that moves only
// when polled.
class ImageLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Trace::startCapture();
    server.route("GET", "/photo.png", Reply::bytes(pelloria::test::pngPicture(5, 3), "image/png"));
    server.route("GET", "/photo.jpg", Reply::bytes(pelloria::test::jpegPicture(8, 8), "image/jpeg"));
    // The reply claims to be a PNG but carries HTML, so the failure has to come from the content
    // and not from the header.
    server.route("GET", "/login", Reply::bytes("<html>please log in</html>", "image/png"));
  }
  void TearDown() override { platform::Trace::stopCapture(); }
  // Loads and lets the frames pass until it is answered (or a second has gone); the loaded
  // reports, and the failed ones in `failures`.
  int load(ImageLoader& loader, const std::string& url, int* failures = nullptr) {
    // The listeners keep references to this call's locals, so a loader must not report again after
    // load() returns. Each call in the tests therefore gets a new loader.
    int events = 0;
    loader.addEventListener(ImageLoader::EVENT_LOADED, tarnquill::ListenerId{this, "loaded"},
                            [&](const tarnquill::EventArgs& args) {
                              EXPECT_EQ(args.get<ImageLoader*>(0), &loader);
                              ++events;
                            });
    if (failures) {
      loader.addEventListener(ImageLoader::EVENT_LOAD_FAILED, tarnquill::ListenerId{this, "failed"},
                              [&](const tarnquill::EventArgs& args) {
                                EXPECT_EQ(args.get<ImageLoader*>(0), &loader);
                                ++*failures;
                              });
    }
    // The listeners are attached before this call because a failure can be reported inside it.
    loader.loadPicture(url);
    // The wait ends as soon as nothing is pending, so an address that never becomes a request
    // costs no time.
    for (int i = 0; i < 1000 && client && client->pendingCount() > 0; ++i) {
      client->poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One more poll lets a repeated report arrive before the count is returned.
    if (client) client->poll();
    return events;
  }
  pelloria::test::LoopbackHttpServer server;
  // Declared after the server, so it is destroyed first. A test may reset it to play without a
  // network, which is why load() checks it for null.
  std::unique_ptr<platform::HttpClient> client = std::make_unique<platform::HttpClient>();
};

TEST_F(ImageLoaderTest, APhotoBecomesBitmapPixels) {
  ImageLoader loader;
  EXPECT_EQ(load(loader, server.url("/photo.png")), 1);
  ASSERT_TRUE(loader.bitmapData);
  EXPECT_EQ(loader.bitmapData->width(), 5);
  EXPECT_EQ(loader.bitmapData->height(), 3);
  EXPECT_EQ(loader.bitmapData->getPixel32(2, 1), 0xFF5028C8u);  // (80, 40, 200), opaque
  ImageLoader jpeg;
  EXPECT_EQ(load(jpeg, server.url("/photo.jpg")), 1);
  ASSERT_TRUE(jpeg.bitmapData);
  EXPECT_EQ(jpeg.bitmapData->width(), 8);
}

TEST_F(ImageLoaderTest, EveryRoadThatGetsNoPictureReportsTheFailureOnce) {
  std::string png = pelloria::test::pngPicture(4, 4);
  // This reply is complete but holds half a picture, while cut.png has the full picture and a
  // transfer that breaks off.
  server.route("GET", "/broken.png", Reply::bytes(png.substr(0, png.size() / 2), "image/png"));
  server.route("GET", "/cut.png", Reply::cutOff(png));
  server.route("GET", "/error.png", Reply::error(503));
  // Besides the bad replies there are a path with no route, two addresses that are not HTTP, and
  // an empty one.
  const std::string urls[] = {
      server.url("/login"),   server.url("/none.png"), server.url("/error.png"),    server.url("/broken.png"),
      server.url("/cut.png"), "file:///etc/hostname",  "ftp://127.0.0.1/photo.png", ""};
  for (const auto& url : urls) {
    SCOPED_TRACE(url);
    ImageLoader loader;
    int failures = 0;
    EXPECT_EQ(load(loader, url, &failures), 0);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(loader.bitmapData, nullptr);
  }
}

TEST_F(ImageLoaderTest, WithoutANetworkTheFailureComesWithinTheCall) {
  // The server stays up, so the failure comes from the absent client alone. Nothing is polled
  // afterwards, so the report must come from within loadPicture().
  client.reset();
  ImageLoader loader;
  int failures = 0;
  loader.addEventListener(ImageLoader::EVENT_LOAD_FAILED, tarnquill::ListenerId{this, "failed"},
                          [&](const tarnquill::EventArgs&) { ++failures; });
  loader.loadPicture(server.url("/photo.png"));
  EXPECT_EQ(failures, 1);
}

TEST_F(ImageLoaderTest, ALoaderDroppedBeforeItsPictureHearsNothing) {
  server.route("GET", "/slow.png", Reply{200, pelloria::test::pngPicture(2, 2), "image/png", Reply::Kind::Normal, 100});
  {
    ImageLoader loader;
    // No poll runs before the block ends, so the loader is destroyed with its request still open.
    loader.loadPicture(server.url("/slow.png"));
  }
  // Destroying the loader has to withdraw its request at once, before the next poll.
  EXPECT_EQ(client->pendingCount(), 0u);
  // A callback left behind would reach the destroyed loader during these polls.
  for (int i = 0; i < 200; ++i) client->poll();
}

}  // namespace
