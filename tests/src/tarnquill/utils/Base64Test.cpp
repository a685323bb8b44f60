// Base64 text of bytes and back.
#include "tarnquill/utils/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnquill {
namespace {

TEST(Base64, EncodesAndDecodesEveryPaddingLength) {
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
      {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {std::string("\x00\xff\xfe\x80", 4), "AP/+gA=="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Base64::encode(c.bytes), c.text);
    auto back = Base64::decode(c.text);
    ASSERT_TRUE(back) << c.text;
    EXPECT_EQ(*back, c.bytes) << c.text;
  }
}

TEST(Base64, EveryByteValueSurvivesTheRoundTrip) {
  std::string bytes;
  // Seven shares no factor with 256, so 256 steps in a row visit every byte value. The three
  // rounds put each value at all three positions of a three-byte group, since 256 leaves 1 when
  // divided by 3. The extra byte makes 769, so the text also ends in padding.
  for (int i = 0; i < 256 * 3 + 1; ++i) bytes += static_cast<char>(i * 7 % 256);
  EXPECT_EQ(Base64::decode(Base64::encode(bytes)), bytes);
}

TEST(Base64, RefusesWhatIsNoBase64Text) {
  for (const char* text : {"Zg=", "Zg", "Z===", "Zm9v!A==", "Zg==Zm9v", "Zm=v", "Zm9v\n", "====", "Z g="})
    EXPECT_FALSE(Base64::decode(text)) << text;
}

}  // namespace
}  // namespace tarnquill
