// The layout check on small trees: cut texts, texts out of their box or off the screen,
// overlapping texts, pictures over texts, and what a backdrop or a shade leaves alone.
#include "support/LayoutCheck.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "src/ztBitmapFont/TestFont.h"
#include "ztBitmapFont/ZtTextField.h"

namespace pelloria::test {
namespace {

// Test font: letters 10 wide, line height 20, each glyph an 8x8 square 1 right of and 2 below
// the pen.
std::shared_ptr<ZtTextField> text(platform::Container& parent, const char* name, double x, double y, int width,
                                  const char* value, int boxHeight = 24, bool multiLine = false) {
  // The text goes in last, once the width, box height and line mode stand. A case that needs
  // another setting first passes an empty value here and sets the text itself, as the cut price
  // does.
  auto field = std::make_shared<ZtTextField>(makeTestFont());
  field->setName(name);
  field->setX(x);
  field->setY(y);
  field->setWidth(width);
  field->setBoxHeight(boxHeight);
  field->setMultiLine(multiLine);
  field->setText(value);
  // Later children are drawn over earlier ones, so the order of the calls in a case decides what
  // lies on top.
  parent.addChild(field);
  return field;
}

void picture(platform::Container& parent, const char* name, double x, double y, double w, double h, double alpha = 1) {
  auto shape = std::make_shared<platform::Shape>();
  shape->setName(name);
  shape->graphics().beginFill(0xFF0000, alpha);
  // The position goes into the drawn rectangle while the shape's own x and y are left alone, so
  // the check has to go by what is drawn.
  shape->graphics().drawRect(x, y, w, h);
  parent.addChild(shape);
}

TEST(LayoutCheck, NamesEachTextThatIsCutOutOfPlaceOverlappedOrCovered) {
  struct Case {
    const char* what;
    std::function<void(platform::Container&)> build;
    const char* problem;  // a part of the one problem expected; none: no problem
  } cases[] = {
      {"a text that fits", [](auto& r) { text(r, "price", 10, 10, 100, "abc"); }, nullptr},
      {"a price cut to its first digits",
       [](auto& r) {
         // Four letters of 10 need 40 and the field has 30. With wrapping off the text is cut
         // letter by letter; the wrapped title in the next case loses its whole word instead.
         auto f = text(r, "price", 10, 10, 30, "");
         f->setWordWrap(false);
         f->setText("abcd");
       },
       "price \"abcd\" shows only \"ab\" (30 px wide)"},
      {"a long word dropped from a wrapped field", [](auto& r) { text(r, "title", 10, 10, 50, "abcdefgh"); },
       "title \"abcdefgh\" shows only \"\""},
      {"a second line below a one-line box", [](auto& r) { text(r, "hint", 10, 10, 60, "abcd efgh", 24, true); },
       "hint \"abcd efgh\" runs out of its 60x24 box"},
      {"two lines in a two-line box", [](auto& r) { text(r, "hint", 10, 10, 60, "abcd efgh", 44, true); }, nullptr},
      {"a text off the right edge of the screen", [](auto& r) { text(r, "tip", 760, 10, 100, "abcde"); },
       "tip \"abcde\" runs off the screen"},
      {"a text wholly off the screen is not seen", [](auto& r) { text(r, "card", 900, 10, 100, "abcde"); }, nullptr},
      {"two texts on one another",
       [](auto& r) {
         // Three letters span 30 and the second text starts only 20 further right, so the last
         // letter of one shares its column with the first letter of the other. The 2 px step down
         // doesn't part them.
         text(r, "keys", 10, 10, 100, "abc");
         text(r, "target", 30, 12, 100, "abc");
       },
       "keys \"abc\" overlaps target \"abc\""},
      {"two texts side by side",
       [](auto& r) {
         // The boxes touch at x 50 but the letters take only 30 of each 40, so touching boxes must
         // not count as an overlap.
         text(r, "keys", 10, 10, 40, "abc");
         text(r, "target", 50, 10, 40, "abc");
       },
       nullptr},
      {"an icon drawn over a digit",
       [](auto& r) {
         text(r, "count", 10, 10, 100, "abc");
         picture(r, "keyIcon", 25, 10, 20, 20);
       },
       "count \"abc\" is covered by keyIcon"},
      {"an icon under the text",
       [](auto& r) {
         picture(r, "plate", 0, 0, 200, 60);
         text(r, "count", 10, 10, 100, "abc");
       },
       nullptr},
      {"an icon beside the text",
       [](auto& r) {
         // The picture starts at 45, inside the 100 wide box but past the letters, which take 30.
         // Covering is judged by the letters, not by the box.
         text(r, "count", 10, 10, 100, "abc");
         picture(r, "cheese", 45, 10, 20, 20);
       },
       nullptr},
      {"a popup's panel over the screen's text",
       [](auto& r) {
         text(r, "mapText", 10, 10, 100, "abc");
         picture(r, "panel", 0, 0, 600, 800);
         text(r, "title", 100, 100, 100, "abc");
       },
       nullptr},
      {"a shade over the text",
       [](auto& r) {
         // The same kind of rectangle as the icon that covers a digit, but at alpha 0.4 the text
         // still shows through.
         text(r, "count", 10, 10, 100, "abc");
         picture(r, "shade", 0, 0, 100, 40, 0.4);
       },
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::Container root;
    c.build(root);
    LayoutCheck::Options options;
    // The tip's five letters from x 760 reach 810, past the right edge at 800; the card at 900
    // lies wholly outside.
    options.screen = {0, 0, 800, 1280};
    const auto problems = LayoutCheck::problems(root, options);
    if (!c.problem) {
      // The streamed message is evaluated only on failure, so front() is not called on an empty
      // list.
      EXPECT_TRUE(problems.empty()) << problems.front();
      continue;
    }
    // Exactly one problem is asked for, so a case also fails when its fault is reported twice or
    // brings a second one along. The assertion also guards front() below.
    ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? std::string("none") : problems.back());
    EXPECT_NE(problems.front().find(c.problem), std::string::npos) << problems.front();
  }
}

// A title that shrinks into its field shows whole and inside its box.
TEST(LayoutCheck, ATitleScaledIntoItsFieldPasses) {
  platform::Container root;
  auto title = text(root, "title", 10, 10, 60, "");
  // Twelve letters of 10 need 120, twice the field's width, so the title has to shrink to about
  // half to pass.
  title->setShrinkToFit(true);
  title->setText("abcdefghijkl");
  EXPECT_TRUE(LayoutCheck::problems(root).empty());
}

}  // namespace
}  // namespace pelloria::test
