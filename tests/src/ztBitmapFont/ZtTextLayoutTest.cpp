// Line breaking of the bitmap text field.
#include "ztBitmapFont/ZtTextLayout.h"

#include <gtest/gtest.h>

#include "TestFont.h"

namespace pelloria {
namespace {

using Lines = std::vector<std::u32string>;

// Checks how a text is broken into lines, with each row giving a text, the field's settings and
// the exact lines expected. The layout is a plain function of font, text and settings, so no field
// or drawing is needed. Trailing blanks are part of the expected lines, because they count towards
// a line's width when it is aligned.
struct Case {
  const char* name;
  std::u32string text;
  bool multiLine;
  bool wordWrap;
  bool fixedWidth;
  Lines lines;
  // Last in the struct so that rows can leave it out; only text without a fixed width gives
  // another base than the field's 100.
  int baseWidth = 100;
};

// In the first row "aaaa bbbb" takes 40 + 5 + 40 = 85, and a blank with "cccc" would make it 130,
// so "cccc" opens the next line. Wrapping drops a word that is too wide for any line, whereas
// cutting keeps the part that fits.
TEST(ZtTextLayout, BreaksParagraphsIntoLinesByTheFieldsSettings) {
  auto font = test::makeTestFont();
  // Letters are 10 wide, the blank 5; the field is 100 wide.
  const Case cases[] = {
      {"wrap: closed lines lose the trailing blank, the last keeps it",
       U"aaaa bbbb cccc dddd",
       true,
       true,
       true,
       {U"aaaa bbbb", U"cccc dddd "}},
      {"wrap, single line: the words that fit", U"aaaa bbbb cccc dddd", false, true, true, {U"aaaa bbbb"}},
      {"wrap, single line: an overlong word shows nothing", U"aaaaaaaaaaaa bb", false, true, true, {}},
      {"wrap: an overlong word vanishes, the rest goes on", U"aaaaaaaaaaaa bb", true, true, true, {U"bb "}},
      {"wrap: a dropped last word closes no further line", U"bb aaaaaaaaaaaa", true, true, true, {U"bb"}},
      {"wrap: two blanks make an empty word", U"a  b", true, true, true, {U"a  b "}},
      {"line breaks: an empty paragraph is one blank", U"a\n\nb", true, true, true, {U"a ", U" ", U"b "}},
      {"line breaks: a single-line field keeps the first", U"a\n\nb", false, true, true, {U"a "}},
      {"carriage returns split when there is no line feed", U"a\rb", true, true, true, {U"a ", U"b "}},
      {"cut: ends one before the overflowing character", U"aaaaaaaaaaaa", false, false, true, {U"aaaaaaaaa"}},
      {"cut: inside the second word", U"aaaa bbbbbbbb", false, false, true, {U"aaaa bbbb"}},
      {"cut: the blank goes when the word's first character overflows",
       U"aaaaaaaaa bbb",
       false,
       false,
       true,
       {U"aaaaaaaaa"}},
      {"cut: a fitting text keeps its trailing blank", U"ab cd", false, false, true, {U"ab cd "}},
      {"cut: every paragraph is one line", U"ab\ncd", true, false, true, {U"ab ", U"cd "}},
      {"no fixed width: one line per paragraph, the widest sets the base",
       U"aaaaaaaaaaaaaaa\nb",
       true,
       true,
       false,
       {U"aaaaaaaaaaaaaaa", U"b"},
       150},
      {"no fixed width: tabs become blanks", U"a\tb", false, true, false, {U"a b"}},
  };
  for (const auto& c : cases) {
    // Fresh settings for each row, so nothing carries over from the one before.
    ZtTextLayout::Settings s;
    s.fieldWidth = 100;
    s.multiLine = c.multiLine;
    s.wordWrap = c.wordWrap;
    s.fixedWidth = c.fixedWidth;
    auto layout = ZtTextLayout::make(*font, c.text, s);
    EXPECT_EQ(layout.lines, c.lines) << c.name;
    EXPECT_EQ(layout.baseWidth, c.baseWidth) << c.name;
  }
}

TEST(ZtTextLayout, MeasuresWithLetterSpacingAndTheFontScale) {
  auto font = test::makeTestFont();
  ZtTextLayout::Settings s;
  s.fieldWidth = 100;
  s.multiLine = true;
  // With 5 px spacing "aaaa bbbb" is 45 + 40 + 8 * 5 = 125: "bbbb" moves down.
  s.letterSpacing = 5;
  EXPECT_EQ(ZtTextLayout::make(*font, U"aaaa bbbb", s).lines, (Lines{U"aaaa", U"bbbb "}));
  // At half scale twenty letters measure 100 and fit.
  s.letterSpacing = 0;
  s.fontScale = 0.5;
  EXPECT_EQ(ZtTextLayout::make(*font, U"aaaaaaaaaaaaaaaaaaa", s).lines, (Lines{U"aaaaaaaaaaaaaaaaaaa "}));
  // Characters without glyphs measure nothing.
  s.fontScale = 1;
  // The signs still belong to the line although they take no room; only the "a" and the blanks
  // count.
  EXPECT_EQ(ZtTextLayout::make(*font, U"€€€€€€€€€€€€€€ a", s).lines, (Lines{U"€€€€€€€€€€€€€€ a "}));
}

TEST(ZtTextLayout, TabsAndUpperCase) {
  auto font = test::makeTestFont();
  ZtTextLayout::Settings s;
  s.fieldWidth = 100;
  s.multiLine = true;
  s.numSpacesInTab = 2;
  // A tab is its own word: its blanks and itself, and no blank beside it.
  EXPECT_EQ(ZtTextLayout::make(*font, U"ab\tcd", s).lines, (Lines{U"ab  \tcd"}));
  s.wordWrap = false;
  // Without wrapping the tab is replaced by its blanks, and the line ends in the usual trailing
  // blank.
  EXPECT_EQ(ZtTextLayout::make(*font, U"ab\tcd", s).lines, (Lines{U"ab  cd "}));
  s.autoUpperCase = true;
  // Upper case must reach beyond ASCII, to Cyrillic and accented letters.
  EXPECT_EQ(ZtTextLayout::make(*font, U"aб é", s).lines, (Lines{U"AБ É "}));
}

TEST(ZtTextLayout, DecodesUtf8AndKeepsStrayBytes) {
  EXPECT_EQ(ZtTextLayout::decode("a\xD2\x91\xE2\x80\xA6"), U"aґ…");
  // A lead byte with nothing after it is no valid UTF-8; it becomes the character with the byte's
  // own value and is not dropped.
  EXPECT_EQ(ZtTextLayout::decode("a\xC3"), std::u32string(U"a") + char32_t(0xC3));
  // The expected literal is split before "a" because a hex escape takes in every hex digit that
  // follows, and "a" is one.
  EXPECT_EQ(ZtTextLayout::encode(U"ґ…a"),
            "\xD2\x91\xE2\x80\xA6"
            "a");
}

}  // namespace
}  // namespace pelloria
