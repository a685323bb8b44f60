// Bitmap font: reading the glyph file, measuring and drawing glyphs.
#include "ztBitmapFont/ZtBitmapFont.h"

#include <gtest/gtest.h>

#include "TestFont.h"
#include "platform/display/BitmapData.h"

namespace pelloria {
namespace {

TEST(ZtBitmapFont, ReadsLineHeightAndGlyphsWithTheLaterOfTwoEqualIdsWinning) {
  ZtBitmapFont font;
  font.loadAngelCode(test::testAtlas(), R"(<font><common lineHeight="33"/><chars>
      <char id="65" x="1" y="2" width="3" height="4" xoffset="-1" yoffset="5" xadvance="6"/>
      <char id="1169" x="0" y="0" width="1" height="1" xoffset="0" yoffset="0" xadvance="9"/>
      <char id="65" x="7" y="8" width="9" height="10" xoffset="11" yoffset="12" xadvance="13"/>
      <char id="-4" xadvance="1"/></chars></font>)");
  EXPECT_EQ(font.getFontHeight(), 33);
  EXPECT_EQ(font.numLetters(), 1170);
  const GlyphParams* a = font.glyph(U'A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->rect.x, 7);
  EXPECT_EQ(a->rect.height, 10);
  EXPECT_EQ(a->xOffset, 11);
  EXPECT_EQ(a->xAdvance, 13);
  EXPECT_EQ(font.glyph(U'B'), nullptr);

  // Loading again starts from an empty table; no image leaves the font empty.
  font.loadAngelCode(nullptr, test::testGlyphFile());
  EXPECT_EQ(font.glyph(U'a'), nullptr);
  EXPECT_EQ(font.getFontHeight(), 0);
  EXPECT_EQ(font.fontImage(), nullptr);
}

TEST(ZtBitmapFont, MeasuresAdvancesScaledAndRoundedPlusLetterSpacing) {
  auto font = test::makeTestFont();
  struct Case {
    std::u32string text;
    int spacing;
    double scale;
    int width;
  } cases[] = {
      {U"", 4, 1, 0},     {U"a", 4, 1, 10},                                             // one character: no spacing
      {U"ab", 3, 1, 23},  {U"a b", 0, 1, 25}, {U"aB", 0, 0.5, 11}, {U"a", 0, 0.25, 3},  // 2.5 rounds up
      {U"a€b", 2, 1, 24},  // no glyph: no advance, but spacing counts it
      {U"бБ", 0, 1, 22},
  };
  for (const auto& c : cases) EXPECT_EQ(font->getTextWidth(c.text, c.spacing, c.scale), c.width);
}

TEST(ZtBitmapFont, RenderCopiesGlyphsAtTheirOffsetsAndSkipsMissingOnes) {
  auto font = test::makeTestFont();
  platform::BitmapData drawing(60, 20, true, 0);
  font->render(drawing, U"a€b", 0xFFFFFF, 3, 1, 2, 0);
  // "a" at pen 3 -> 4..11, "€" skipped without moving, "b" at pen 3 + 10 + 2 = 15 -> 16..23.
  EXPECT_EQ(drawing.getPixel32(4, 3), 0xFFFFFFFFu);
  EXPECT_EQ(drawing.getPixel32(11, 10), 0xFFFFFFFFu);
  EXPECT_EQ(drawing.getPixel32(12, 3), 0u);
  EXPECT_EQ(drawing.getPixel32(15, 3), 0u);
  EXPECT_EQ(drawing.getPixel32(16, 3), 0xFFFFFFFFu);
  EXPECT_EQ(drawing.getPixel32(23, 3), 0xFFFFFFFFu);
  EXPECT_EQ(drawing.getPixel32(24, 3), 0u);
  EXPECT_EQ(drawing.getPixel32(4, 2), 0u);
}

// An atlas of white glyphs is kept as its alpha alone and draws the very pixels its image
// would; one with any other colour keeps its image.
TEST(ZtBitmapFont, AWhiteAtlasIsKeptAsItsAlphaAndDrawsTheSame) {
  const char* glyphs = R"(<font><common lineHeight="12"/><chars>
      <char id="97" x="0" y="0" width="8" height="8" xoffset="1" yoffset="2" xadvance="7"/>
      <char id="98" x="8" y="0" width="8" height="8" xoffset="-2" yoffset="-3" xadvance="9"/></chars></font>)";
  // Soft edges at every alpha, on a drawing that is not clear where the glyphs land.
  auto atlas = [](uint32_t rgb) {
    auto image = std::make_shared<platform::BitmapData>(16, 8, true, 0);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x)
        image->setPixel32(x, y, (static_cast<uint32_t>((x * 16 + y * 37) % 256) << 24) | rgb);
    return image;
  };
  auto drawn = [&](ZtBitmapFont& font) {
    platform::BitmapData drawing(30, 14, true, 0);
    drawing.fillRect(0, 0, 30, 7, 0x80336699);
    font.render(drawing, U"abab", 0xFFFFFF, 1, 1, 1);
    return drawing.clone();
  };
  ZtBitmapFont white, plain;
  white.loadAngelCode(atlas(0xFFFFFF), glyphs);
  EXPECT_TRUE(white.hasAtlas());
  EXPECT_EQ(white.fontImage(), nullptr);
  // The same glyphs through copyPixels: an image the font keeps as it is.
  auto image = atlas(0xFFFFFF);
  auto reference = std::make_shared<platform::BitmapData>(30, 14, true, 0);
  reference->fillRect(0, 0, 30, 7, 0x80336699);
  int pen = 1;
  for (char32_t c : std::u32string(U"abab")) {
    const GlyphParams* g = white.glyph(c);
    reference->copyPixels(*image, g->rect.x, g->rect.y, g->rect.width, g->rect.height, pen + g->xOffset,
                          1 + g->yOffset);
    pen += g->xAdvance + 1;
  }
  auto fromAlpha = drawn(white);
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(fromAlpha->getPixel32(x, y), reference->getPixel32(x, y)) << x << "," << y;

  plain.loadAngelCode(atlas(0xFFEE00), glyphs);
  EXPECT_NE(plain.fontImage(), nullptr);
}

TEST(ZtBitmapFont, TheStoreFindsFontsByHandle) {
  ZtBitmapFont::clearStore();
  auto font = test::makeTestFont(3);
  ZtBitmapFont::store("text30", font);
  EXPECT_EQ(ZtBitmapFont::fetch("text30"), font);
  EXPECT_EQ(ZtBitmapFont::fetch("text40"), nullptr);
  EXPECT_EQ(font->letterSpaceOffset(), 3);
  ZtBitmapFont::clearStore();
  EXPECT_EQ(ZtBitmapFont::fetch("text30"), nullptr);
}

}  // namespace
}  // namespace pelloria
