// Fonts manager: native font names to bitmap fonts, and native text fields replaced in place.
#include "fonts/FontsManager.h"

#include <gtest/gtest.h>

#include "../ztBitmapFont/TestFont.h"
#include "platform/core/Trace.h"
#include "platform/display/Container.h"
#include "platform/display/TextField.h"
#include "ztBitmapFont/ZtBitmapFont.h"
#include "ztBitmapFont/ZtTextAlign.h"
#include "ztBitmapFont/ZtTextField.h"

namespace pelloria {
namespace {

// Checks how a fonts manager turns a native font name, weight and size into a shared bitmap font,
// and how a bitmap field built from a native one takes over its settings and its place among its
// siblings. Loaded fonts sit in a static store looked up by key, so the fixture empties it on both
// sides of a test; otherwise a "k" loaded by one test could still be there for the next. The first
// test runs the table of FontsManager itself, the others a few entries of their own through
// TableFonts. Each test calls init() before its first lookup.
struct FontsManagerFixture : ::testing::Test {
  void SetUp() override { ZtBitmapFont::clearStore(); }
  void TearDown() override { ZtBitmapFont::clearStore(); }
};

using Names = FontsManagerFixture;

TEST_F(Names, NativeFontsMapToTheirBitmapFonts) {
  FontsManager fonts;
  fonts.init();
  struct Case {
    const char* font;
    bool bold;
    double size;
    const char* key;  // none: stays native
  } cases[] = {
      {"Tekton Pro", true, 40, "text40"},
      {"Tekton Pro Bold", true, 40, "text40"},
      {"Tekton Pro Bold", false, 40, "text40"},  // forms the same name as "Tekton Pro" in bold
      {"Tekton Pro", false, 30, "text30"},
      {"TEKTON PRO", false, 50, "text50"},  // any case
      {"tekton pro bold", true, 30, "text30"},
      {"Fry Pro", false, 50, "headersOutline50"},
      {"Fry", false, 50, "headers50"},
      {"Fry Pro", false, 38, "headersOutline38"},
      {"Fry Pro", false, 66, "headersOutline66"},
      {"Fry Pro", false, 30, "headers30"},
      {"Fry Pro", false, 40, "headers40"},
      {"Fry Pro", false, 60, "headerNumbers60"},
      {"Fry Pro", false, 40.9, "headers40"},  // the size is cut to a whole number
      {"Fry Pro", false, 45, nullptr},
      {"Fry Pro", true, 38, nullptr},
      {"Fry", false, 38, nullptr},
      {"DejaVu Sans", false, 30, nullptr},
  };
  // Capturing starts ahead of the loop because the misses are reported while the rows run; the
  // field is named "label" so that the message can be checked for it.
  platform::Trace::startCapture();
  for (const auto& c : cases) {
    platform::TextFieldSettings s;
    s.font = c.font;
    s.bold = c.bold;
    s.size = c.size;
    s.text = "Ab";
    platform::TextField native(s);
    native.setName("label");
    auto field = fonts.createBitmapTextField(native);
    if (!c.key) {
      EXPECT_EQ(field, nullptr) << c.font << " " << c.size;
      continue;
    }
    ASSERT_NE(field, nullptr) << c.font << " " << c.size;
    // Compares pointers: the field has to hold the stored font itself, not an equal copy.
    EXPECT_EQ(field->font(), ZtBitmapFont::fetch(c.key)) << c.font << " " << c.size;
  }
  EXPECT_TRUE(platform::Trace::capturedContains("Can't find BitmapFont <Fry Pro 45>\nin TF:label"));
  // The name looked up is the font, then "bold" if set, then the size. Plain "Fry Pro" at 38 has a
  // font, yet bold at 38 has none: a miss does not fall back to the plain weight.
  EXPECT_TRUE(platform::Trace::capturedContains("Can't find BitmapFont <Fry Pro bold 38>\nin TF:label"));
  platform::Trace::stopCapture();
  // Each font is loaded once, with its atlas and glyphs.
  auto text40 = ZtBitmapFont::fetch("text40");
  ASSERT_NE(text40, nullptr);
  // Here the weight is already part of the name. Both spellings must lead to the object fetched
  // above.
  EXPECT_EQ(fonts.getBitmapFont("Tekton Pro bold", 40), text40);
  EXPECT_EQ(fonts.getBitmapFont("tekton pro", 40), text40);
  EXPECT_TRUE(text40->hasAtlas());
  // Its glyphs are white: the atlas is kept as its alpha alone.
  EXPECT_EQ(text40->fontImage(), nullptr);
  // A letter outside ASCII: glyphs are looked up by code point, and the font covers Cyrillic too.
  EXPECT_NE(text40->glyph(U'ї'), nullptr);
  EXPECT_GT(text40->getFontHeight(), 40);
}

// A table of its own over the test font.
struct TableFonts : AbstractFontsManager {
  // The table has to be in place before init() is called, so the constructor fills it.
  explicit TableFonts(std::vector<FontEntry> table) { fontsConfig = std::move(table); }
  // Both overrides ignore the name they are given, so all keys share one atlas and one glyph file.
  // Fonts of this manager differ by object and by letter space offset, not by their glyphs.
  std::shared_ptr<platform::BitmapData> fontImage(const std::string&) const override { return test::testAtlas(); }
  std::string fontGlyphFile(const std::string&) const override { return test::testGlyphFile(); }
};

using Replacing = FontsManagerFixture;

TEST_F(Replacing, TheFirstEntryOfAKeyFixesItsLetterSpaceOffset) {
  // Two names share the key "k". The entry that comes first gives the offset 3, and the 7 of the
  // second is dropped. An entry without an offset, such as "j", counts as 0.
  TableFonts fonts({{"k", "Alpha 10", 3}, {"k", "Beta 10", 7}, {"j", "Gamma 10", std::nullopt}});
  fonts.init();
  EXPECT_EQ(fonts.getBitmapFont("Beta", 10), fonts.getBitmapFont("Alpha", 10));
  EXPECT_EQ(ZtBitmapFont::fetch("k")->letterSpaceOffset(), 3);
  EXPECT_EQ(ZtBitmapFont::fetch("j")->letterSpaceOffset(), 0);
  platform::TextFieldSettings s;
  s.font = "Beta";
  s.size = 10;
  s.letterSpacing = 2.7;
  platform::TextField native(s);
  EXPECT_EQ(fonts.createBitmapTextField(native)->letterSpacing(), 5);  // 2 + 3
  // The fraction is cut towards zero, not rounded down: -1.5 becomes -1 and gives 2, where
  // rounding down would give -2 + 3 = 1.
  s.letterSpacing = -1.5;
  platform::TextField negative(s);
  EXPECT_EQ(fonts.createBitmapTextField(negative)->letterSpacing(), 2);  // -1 + 3
}

TEST_F(Replacing, TheBitmapFieldTakesTheNativeFieldsPlaceAndSettings) {
  TableFonts fonts({{"k", "Tekton Pro 30", std::nullopt}});
  fonts.init();
  auto parent = std::make_shared<platform::Container>();
  // Siblings stand on both sides of the native field, so index 1 proves that the new field takes
  // over the old position; one merely added at the end would stand at 2.
  parent->addChild(std::make_shared<platform::Container>())->setName("a");
  platform::TextFieldSettings s;
  s.font = "Tekton Pro";
  s.size = 30;
  s.text = "ab cd";
  s.color = 0xFF8000;
  s.align = platform::TextAlign::Center;
  s.width = 140;
  s.multiline = true;
  s.wordWrap = true;
  auto native = parent->addChild(std::make_shared<platform::TextField>(s));
  native->setName("title");
  native->setX(11);
  native->setY(22);
  native->setRotation(15);
  native->setAlpha(0.5);
  native->setVisible(false);
  parent->addChild(std::make_shared<platform::Container>())->setName("b");

  auto field = fonts.replaceNativeTextField(native);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(parent->numChildren(), 3);
  EXPECT_EQ(parent->getChildAt(1), field);
  EXPECT_EQ(native->parent(), nullptr);
  // The name moves along with the place, so code that finds the field by name gets the bitmap one.
  EXPECT_EQ(parent->getChildByName("title"), field);
  EXPECT_EQ(field->x(), 11);
  EXPECT_EQ(field->y(), 22);
  EXPECT_NEAR(field->rotation(), 15, 1e-9);
  EXPECT_EQ(field->fieldWidth(), 140);
  EXPECT_TRUE(field->fixedWidth());
  EXPECT_TRUE(field->multiLine());
  EXPECT_TRUE(field->wordWrap());
  EXPECT_EQ(field->color(), 0xFF8000u);
  EXPECT_EQ(field->alignment(), ZtTextAlign::CENTER);
  EXPECT_EQ(field->text(), "ab cd");
  EXPECT_EQ(field->drawCount(), 1);  // the text comes last: one layout
  EXPECT_EQ(field->alpha(), 1);      // transparency and visibility stay behind
  EXPECT_TRUE(field->visible());

  // The layout takes the art's box, whatever scale the field stands at when it is replaced (a
  // badge inside an appear animation starts at scale 0, and a 1 px field would show nothing).
  s.height = 44;
  for (double scale : {0.0, 0.5}) {
    platform::TextField scaled(s);
    scaled.setScaleX(scale);
    auto bitmap = fonts.createBitmapTextField(scaled);
    // A size measured through the scale would come out as 0 wide at scale 0 and 70 at 0.5; the
    // unscaled 140 by 44 is expected both times.
    EXPECT_EQ(bitmap->fieldWidth(), 140) << scale;
    EXPECT_EQ(bitmap->boxHeight(), 44) << scale;
  }
  // A title the art lets shrink takes that along.
  EXPECT_FALSE(field->shrinkToFit());
  s.shrinkToFit = true;
  platform::TextField title(s);
  EXPECT_TRUE(fonts.createBitmapTextField(title)->shrinkToFit());

  struct Align {
    platform::TextAlign native;
    int bitmap;
  } aligns[] = {{platform::TextAlign::Left, ZtTextAlign::LEFT},
                {platform::TextAlign::Right, ZtTextAlign::RIGHT},
                {platform::TextAlign::Justify, ZtTextAlign::LEFT}};
  // Justify has no alignment of its own on the bitmap side and falls back to left. Center was
  // checked on the replaced field above.
  for (const auto& a : aligns) {
    s.align = a.native;
    platform::TextField other(s);
    EXPECT_EQ(fonts.createBitmapTextField(other)->alignment(), a.bitmap);
  }
}

TEST_F(Replacing, AFieldWithoutParentOrFontIsHandled) {
  TableFonts fonts({{"k", "Tekton Pro 30", std::nullopt}});
  fonts.init();
  platform::TextFieldSettings s;
  s.font = "Tekton Pro";
  s.size = 30;
  auto loose = std::make_shared<platform::TextField>(s);
  // With no parent there is nowhere to put the new field, so it is only returned, and the caller
  // has to add it to a container.
  auto field = fonts.replaceNativeTextField(loose);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->parent(), nullptr);

  auto parent = std::make_shared<platform::Container>();
  // The table has "Tekton Pro 30" alone, so size 45 finds nothing. The result is null and the
  // native field stays where it was, still usable.
  s.size = 45;
  auto unknown = parent->addChild(std::make_shared<platform::TextField>(s));
  platform::Trace::startCapture();
  EXPECT_EQ(fonts.replaceNativeTextField(unknown), nullptr);
  platform::Trace::stopCapture();
  EXPECT_EQ(parent->getChildAt(0), unknown);
  // The static pointer leads to the manager made in this test, not to one left from an earlier
  // test.
  EXPECT_EQ(AbstractFontsManager::instance, &fonts);
}

}  // namespace
}  // namespace pelloria
