// Font baker: text decoding, the character set, packing and the baked glyphs.
#include "FontBaker.h"

#include <gtest/gtest.h>

#include <random>

namespace fontbaker {
namespace {

// Checks the font baker step by step: decoding UTF-8, collecting the characters to bake, reading
// the font list, packing rectangles, and then whole bakes of real faces from PELLORIA_FONT_DIR.
// The bake tests read the result through two helpers, one unpacking a pixel of the atlas and one
// finding a glyph by its code. No test keeps state for another, so they can run in any order.
TEST(FontBakerUtf8, DecodesAndSkipsMalformedSequences) {
  struct Case {
    const char* text;
    std::vector<char32_t> codes;
  } cases[] = {
      {"Ab", {U'A', U'b'}},
      {"\xC3\xA9\xC3\xB1", {0xE9, 0xF1}},    // é ñ
      {"\xD2\x91\xD1\x97", {0x491, 0x457}},  // ґ ї
      {"\xE2\x80\xA6", {0x2026}},            // …
      {"\xF0\x9F\x98\x80", {0x1F600}},       // four bytes
      {"a\xC3", {U'a'}},                     // cut off at the end
      {"\xC3(z", {U'(', U'z'}},              // bad continuation
      {"\xC0\xAFx", {U'x'}},                 // overlong '/'
      {"\xED\xA0\x80y", {U'y'}},             // a surrogate
      {"\xFF", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeUtf8(c.text), c.codes) << c.text;
  // The round trip covers each encoded length: 0x41 takes one byte, 0xE9 and 0x491 two, 0x2116
  // three and 0x1F600 four.
  for (char32_t code : {0x41u, 0xE9u, 0x491u, 0x2116u, 0x1F600u})
    EXPECT_EQ(decodeUtf8(encodeUtf8(code)), std::vector<char32_t>{code});
}

TEST(FontBakerCharset, TakesPrintableValueCharactersOnly) {
  std::set<char32_t> chars;
  std::string error;
  ASSERT_TRUE(
      addTableCharacters(R"([{"id":"\u0416id","value":"\u0490a\nb"},{"id":"x"},{"id":"y","value":3}])", chars, error));
  // An entry without a value, or with a number as its value, adds nothing but does not make the
  // call fail. Only a root that is no array, or broken JSON, does that below.
  EXPECT_EQ(chars, (std::set<char32_t>{0x490, U'a', U'b'}));  // not the id's letters, not the break
  EXPECT_FALSE(addTableCharacters("{\"id\":\"a\"}", chars, error));
  EXPECT_FALSE(addTableCharacters("[{\"id\":", chars, error));
  auto base = baseCharset();
  for (char32_t c : {U'Z', U'~', char32_t(0xBF), char32_t(0xE3), char32_t(0x404), char32_t(0x456), char32_t(0x457),
                     char32_t(0x491), char32_t(0x2014)})
    EXPECT_TRUE(base.count(c)) << static_cast<unsigned>(c);
}

TEST(FontBakerFontList, ParsesLinesAndNamesTheBadOne) {
  std::vector<FontDesc> descs;
  std::string error;
  ASSERT_TRUE(parseFontList("# fonts\n\nhead  Bold.ttf 38 3 1C1C2A  # outlined\ntext Sans.ttf 30 0 -\n", descs, error));
  ASSERT_EQ(descs.size(), 2u);
  EXPECT_EQ(descs[0].key, "head");
  EXPECT_EQ(descs[0].size, 38);
  EXPECT_EQ(descs[0].outline, 3);
  EXPECT_EQ(descs[0].outlineColor, 0x1C1C2Au);
  EXPECT_EQ(descs[1].outline, 0);
  for (const char* bad : {"a b 30\n", "a b 0 0 -\n", "a b 30 -1 -\n", "a b 30 2 12345G\n"}) {
    descs.clear();
    EXPECT_FALSE(parseFontList(std::string("ok f 10 0 -\n") + bad, descs, error)) << bad;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  }
}

TEST(FontBakerPack, RectanglesNeverOverlapAndStayInside) {
  std::mt19937 random(7);
  std::vector<Rect> rects;
  // The fixed seed gives the same rectangles on each run. Widths run from 0 to 59, so some have no
  // pixels, as the space glyph does; heights run from 1 to 70.
  for (int i = 0; i < 300; ++i) rects.push_back({0, 0, int(random() % 60), int(1 + random() % 70)});
  const int width = 512;
  int height = packRects(rects, width, 1);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const Rect& a = rects[i];
    if (a.width == 0) continue;
    EXPECT_GE(a.x, 1);
    EXPECT_GE(a.y, 1);
    EXPECT_LE(a.x + a.width + 1, width);
    EXPECT_LE(a.y + a.height + 1, height);
    for (std::size_t j = i + 1; j < rects.size(); ++j) {
      const Rect& b = rects[j];
      if (b.width == 0) continue;
      // The padding of 1 must lie between neighbours too: a rectangle at x 1 with width 10 needs
      // the next one beside it to start at x 12 or later.
      bool apart = a.x + a.width + 1 <= b.x || b.x + b.width + 1 <= a.x || a.y + a.height + 1 <= b.y ||
                   b.y + b.height + 1 <= a.y;
      ASSERT_TRUE(apart) << i << " and " << j;
    }
  }
}

struct Pixel {
  unsigned a, r, g, b;
};
Pixel at(const BakedFont& f, int x, int y) {
  // Pixels are stored row by row, each with alpha in the top byte, then red, green and blue.
  std::uint32_t p = f.pixels[static_cast<std::size_t>(y) * f.width + x];
  return {p >> 24, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
}
const Glyph* glyphOf(const BakedFont& f, char32_t code) {
  for (const auto& g : f.glyphs)
    if (g.code == code) return &g;
  return nullptr;
}

TEST(FontBakerBake, PlainGlyphsAreWhiteAndSitInsideTheLine) {
  FontDesc desc{"text30", "DejaVuSans.ttf", 30, 0, 0};
  BakedFont font;
  std::string error;
  std::set<char32_t> chars = baseCharset();
  chars.insert(0x4E2D);  // a CJK letter the face lacks
  ASSERT_TRUE(bakeFont(desc, std::string(PELLORIA_FONT_DIR) + "/DejaVuSans.ttf", chars, font, error)) << error;
  EXPECT_EQ(font.missing, std::vector<char32_t>{0x4E2D});
  // The one character without a glyph is the CJK letter, which is listed as missing instead and
  // does not make the bake fail.
  EXPECT_EQ(font.glyphs.size(), chars.size() - 1);
  for (int y = 0; y < font.height; ++y)
    for (int x = 0; x < font.width; ++x) {
      Pixel p = at(font, x, y);
      ASSERT_TRUE(p.r == p.a && p.g == p.a && p.b == p.a) << x << "," << y;  // premultiplied white
    }
  for (const auto& g : font.glyphs) {
    EXPECT_GE(g.yoffset, 0) << static_cast<unsigned>(g.code);
    EXPECT_LE(g.yoffset + g.rect.height, font.lineHeight) << static_cast<unsigned>(g.code);
    EXPECT_GT(g.xadvance, 0) << static_cast<unsigned>(g.code);
  }
  const Glyph* space = glyphOf(font, U' ');
  ASSERT_NE(space, nullptr);
  // The space has no pixels, yet it keeps its glyph record, because its advance still moves the
  // pen.
  EXPECT_EQ(space->rect.width, 0);

  std::string xml = toXml(font, "text30_0.png");
  // The XML writes codes in decimal: 1169 is 0x491, which the base character set holds.
  for (const char* part : {"<info face=\"DejaVu Sans\"", "<common lineHeight=", "<page id=\"0\" file=\"text30_0.png\"",
                           "<char id=\"1169\"", "<kernings"})
    EXPECT_NE(xml.find(part), std::string::npos) << part;
}

TEST(FontBakerBake, OutlinedGlyphsHaveADarkBorderAroundAWhiteFill) {
  FontDesc desc{"headersOutline50", "DejaVuSans-Bold.ttf", 50, 3, 0x1C1C2A};
  BakedFont font;
  std::string error;
  ASSERT_TRUE(bakeFont(desc, std::string(PELLORIA_FONT_DIR) + "/DejaVuSans-Bold.ttf", {U'I', U'l'}, font, error))
      << error;
  const Glyph* g = glyphOf(font, U'I');
  ASSERT_NE(g, nullptr);
  int midY = g->rect.y + g->rect.height / 2;
  Pixel centre = at(font, g->rect.x + g->rect.width / 2, midY);
  EXPECT_EQ(centre.a, 255u);
  EXPECT_EQ(centre.r, 255u);
  // Walking in from the left edge: the first opaque pixel is the border colour.
  Pixel border{};
  for (int x = g->rect.x; x < g->rect.x + g->rect.width; ++x) {
    border = at(font, x, midY);
    if (border.a == 255) break;
  }
  EXPECT_EQ(border.a, 255u);
  EXPECT_EQ(border.r, 0x1Cu);
  EXPECT_EQ(border.b, 0x2Au);
  EXPECT_GE(g->xoffset, 0);
  EXPECT_GE(g->yoffset, 0);
}

TEST(FontBakerBake, AMissingFaceIsAnError) {
  BakedFont font;
  std::string error;
  EXPECT_FALSE(bakeFont({"x", "none.ttf", 30, 0, 0}, "/nonexistent/none.ttf", baseCharset(), font, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace fontbaker
