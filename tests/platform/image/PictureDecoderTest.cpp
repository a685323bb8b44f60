// Outside pictures: only PNG and JPEG, only within the limits, and the pixels come out right.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/Trace.h"
#include "platform/image/PictureDecoder.h"
#include "platform/net/RemotePicture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestPictures.h"

using namespace platform;
using pelloria::test::jpegPicture;
using pelloria::test::pngPicture;

namespace {

// A PNG keeps its width and height as big-endian 32-bit values at offsets 16 and 20, after the
// 8-byte signature and the length and type of the IHDR chunk. The chunk's checksum is left as it
// was, so rows built with this expect "too large" only because the size limit is applied before a
// checksum error could be reported. The string must hold at least 24 bytes.
std::string withPngSize(std::string png, uint32_t w, uint32_t h) {
  for (int i = 0; i < 4; ++i) {
    // The highest byte goes first: 100000 is 0x000186A0 and is stored as 00 01 86 A0.
    png[16 + i] = static_cast<char>(w >> (24 - 8 * i));
    png[20 + i] = static_cast<char>(h >> (24 - 8 * i));
  }
  return png;
}

TEST(PictureDecoder, DecodesPngPixelsExactly) {
  const std::string png = pngPicture(3, 2);
  ASSERT_FALSE(png.empty());
  auto picture = PictureDecoder::decode(png);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 3);
  EXPECT_EQ(picture->height, 2);
  // Rows are packed without padding, four bytes a pixel in the order red, green, blue, alpha: row
  // 1 times width 3 plus column 2 is pixel 5, at byte 20.
  const uint8_t* p = picture->pixels.data() + (1 * 3 + 2) * 4;  // pixel (2, 1)
  EXPECT_EQ(p[0], 80);
  EXPECT_EQ(p[1], 40);
  EXPECT_EQ(p[2], 200);
  EXPECT_EQ(p[3], 255);
}

TEST(PictureDecoder, RefusesWhatIsNotASmallPngOrJpeg) {
  const std::string png = pngPicture(8, 8);
  const std::string jpeg = jpegPicture(16, 8);
  PictureLimits small;
  small.maxBytes = 64;
  struct Row {
    const char* what;
    std::string bytes;
    PictureLimits limits;
    bool ok;
    const char* reason;
  };
  const Row rows[] = {
      {"png", png, {}, true, ""},
      {"jpeg", jpeg, {}, true, ""},
      {"gif", "GIF89a\x01\x00\x01\x00", {}, false, "not a PNG or JPEG"},
      {"svg", "<svg xmlns='http://www.w3.org/2000/svg'/>", {}, false, "not a PNG or JPEG"},
      {"html", "<html>404</html>", {}, false, "not a PNG or JPEG"},
      {"empty", "", {}, false, "not a PNG or JPEG"},
      {"claims to be huge", withPngSize(png, 100000, 100000), {}, false, "too large"},
      {"wider than allowed", withPngSize(png, 5000, 1), {}, false, "too large"},
      {"too many bytes", png, small, false, "bytes"},
      {"cut short", png.substr(0, png.size() / 2), {}, false, "cannot decode"},
      {"only the signature", png.substr(0, 8), {}, false, "header"},
      {"jpeg without a frame", std::string("\xFF\xD8\xFF\xD9", 4), {}, false, "header"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    std::string why;
    auto picture = PictureDecoder::decode(r.bytes, r.limits, &why);
    EXPECT_EQ(picture.has_value(), r.ok);
    // Searching for an empty reason finds it at position 0, so the accepted rows pass here
    // whatever the text holds.
    EXPECT_NE(why.find(r.reason), std::string::npos) << why;
  }
  // The sides differ, so a swapped width and height would show.
  EXPECT_EQ(PictureDecoder::headerSize(jpeg), std::make_pair(16, 8));
}

TEST(RemotePicture, LoadsFromTheWebAndRefusesTheRest) {
  Trace::startCapture();
  pelloria::test::LoopbackHttpServer server;
  using Reply = pelloria::test::LoopbackHttpServer::Reply;
  server.route("GET", "/photo.png", Reply::bytes(pngPicture(4, 4), "image/png"));
  // The reply is declared as image/png, so the refusal has to come from the bytes and not from the
  // content type.
  server.route("GET", "/photo.html", Reply::bytes("<html>login</html>", "image/png"));
  HttpClient client;
  struct Row {
    const char* what;
    std::string url;
    bool ok;
  };
  const Row rows[] = {
      {"a photo", server.url("/photo.png"), true},
      {"a page posing as a photo", server.url("/photo.html"), false},
      {"missing", server.url("/none.png"), false},
      {"a local file", "file:///etc/hostname", false},
      {"another scheme", "ftp://127.0.0.1/photo.png", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    bool done = false;
    std::optional<RgbaPicture> got;
    RemotePicture::load(client, r.url, [&](std::optional<RgbaPicture> p, const std::string&) {
      got = std::move(p);
      done = true;
    });
    // Replies arrive through poll, so the test has to drive the client itself. The wait gives up
    // after 5000 rounds of at least a millisecond each, and a load that reports at once skips it
    // entirely.
    for (int i = 0; i < 5000 && !done; ++i) {
      client.poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(got.has_value(), r.ok);
    if (got) {
      EXPECT_EQ(got->width, 4);
    }
  }
  Trace::stopCapture();
}

}  // namespace
