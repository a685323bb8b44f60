// Applying screen text lists to art, and the pictures that carry words.
#include "configs/ScreenConfigs.h"

#include <gtest/gtest.h>

#include "../ztBitmapFont/TestFont.h"
#include "data/EmbeddedFiles.h"
#include "fonts/AbstractFontsManager.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/display/TextField.h"
#include "platform/store/LocalStore.h"
#include "platform/timeline/ClassRegistry.h"
#include "resources/StringsLibrary.h"
#include "resources/TranslationStrings.h"
#include "support/TempDir.h"
#include "ztBitmapFont/ZtBitmapFont.h"
#include "ztBitmapFont/ZtTextField.h"

namespace pelloria {
namespace {

using platform::Clip;
using platform::Container;
using platform::TextField;

// Runs ScreenConfigs over a small tree of native text fields and checks which of them become
// bitmap fields, with which text. TestFonts offers a single bitmap font, so a field of another
// size has nothing to change into. The TextLists fixture embeds its own string tables and list,
// starts the translations and then builds the tree. The tests apply the list by file name or as
// parsed JSON, switch the locale and apply it again. String tables, embedded files and the font
// store are shared by the whole process, so they are cleared around each test.
struct TestFonts : AbstractFontsManager {
  TestFonts() { fontsConfig = {{"t", "Tekton Pro 30", std::nullopt}}; }
  std::shared_ptr<platform::BitmapData> fontImage(const std::string&) const override { return test::testAtlas(); }
  std::string fontGlyphFile(const std::string&) const override { return test::testGlyphFile(); }
};

// The default size of 30 matches the "Tekton Pro 30" entry of TestFonts. A test that wants a field
// without a bitmap font passes another size, as "nativeOnly" does with 45.
std::shared_ptr<TextField> nativeField(const std::string& name, const std::string& art, double size = 30) {
  platform::TextFieldSettings s;
  s.font = "Tekton Pro";
  s.size = size;
  s.width = 200;
  s.text = art;
  auto f = std::make_shared<TextField>(s);
  f->setName(name);
  return f;
}

template <class T = Container>
std::shared_ptr<T> named(const std::shared_ptr<Container>& parent, const std::string& name) {
  auto c = parent->addChild(std::make_shared<T>());
  c->setName(name);
  return c;
}

// The order in SetUp matters: the overrides have to be in place before TranslationStrings is set
// up, or it would work from other tables than the ones the tests expect.
struct TextLists : ::testing::Test {
  void SetUp() override {
    platform::LocalStore::setDataDirectory(dir.path());
    StringsLibrary::reset();
    ZtBitmapFont::clearStore();
    // There is no entry for "noText", which leaves that field with the words of the art.
    EmbeddedFiles::setOverride("strings_eng_config", R"([{"id":"title","value":"hello"},{"id":"label","value":"play"},
        {"id":"wrapped","value":"inside"},{"id":"panelText","value":"linked"},{"id":"later","value":"later"},
        {"id":"nativeOnly","value":"plain"}])");
    // Only two ids are translated, so after a switch to Russian the other fields show what happens
    // to an id the table lacks.
    EmbeddedFiles::setOverride("strings_rus_config",
                               R"([{"id":"title","value":"привет"},{"id":"label","value":"играть"}])");
    for (const char* other : {"strings_es_config", "strings_ua_config", "strings_pt_config"})
      EmbeddedFiles::setOverride(other, "[]");
    // The list member is initialised when the fixture is constructed, before SetUp runs, so it can
    // already be dumped here. The same content is thus reachable as a file and as JSON.
    EmbeddedFiles::setOverride("test_list_config", list.dump());
    strings = std::make_unique<TranslationStrings>();
    strings->setUp();
    fonts.init();

    art = std::make_shared<Container>();
    art->addChild(nativeField("title", "art title"));
    auto btn = named(art, "btn");
    named(btn, "btnName")->addChild(nativeField("label", "art label"));
    named(art, "wrapped")->addChild(nativeField("wrapped", "art wrapped"));  // a clip of the field's name
    // An animation wrapper that took the name of the clip it wraps.
    panel = std::make_shared<Container>();
    panel->setName("panel");
    panel->addChild(nativeField("panelText", "art panel"));
    auto wrapper = named<Clip>(art, "panel");
    named(wrapper, "holder")->addChild(panel);
    // The path "panel.panelText" finds the wrapper first, whose direct child is only "holder". The
    // link is what leads on to the inner panel that holds the field.
    wrapper->setLinkToClip(panel);
    art->addChild(nativeField("noText", "art kept"));
    art->addChild(nativeField("nativeOnly", "art native", 45));
    art->addChild(nativeField("later", "art later"));
  }
  void TearDown() override {
    strings.reset();
    // The store is closed while its directory still exists, since the fixture's members, the
    // temporary directory among them, are destroyed only after TearDown.
    platform::LocalStore::closeAll();
    platform::LocalStore::setDataDirectory("");
    EmbeddedFiles::clearOverrides();
    StringsLibrary::reset();
    ZtBitmapFont::clearStore();
  }
  std::shared_ptr<ZtTextField> bitmapAt(const std::shared_ptr<Container>& c, const std::string& name) {
    return c->getChildByNameAs<ZtTextField>(name);
  }

  // The paths break at each possible place: "nope.label" at the first step, "btn.nope.label" in
  // the middle, "btn.btnName.nope" at the field itself. "later" stands after them to show that the
  // walk goes on. The last two entries have no "textField" key or a number in it, and must be
  // passed over without an exception.
  const nlohmann::json list = nlohmann::json::parse(R"([
      {"textField": "title"}, {"textField": "btn.btnName.label"}, {"textField": "wrapped"},
      {"textField": "panel.panelText"}, {"textField": "nope.label"}, {"textField": "btn.nope.label"},
      {"textField": "btn.btnName.nope"}, {"textField": "noText"}, {"textField": "nativeOnly"},
      {"textField": "later"}, {"other": "x"}, {"textField": 5}])");
  test::TempDir dir;
  std::unique_ptr<TranslationStrings> strings;
  TestFonts fonts;
  std::shared_ptr<Container> art, panel;
};

TEST_F(TextLists, EveryFoundFieldGetsItsTextAsABitmapField) {
  platform::Trace::startCapture();
  ScreenConfigs::changeAllTextFields(art, "test_list_config");
  platform::Trace::stopCapture();
  auto title = bitmapAt(art, "title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "hello");
  // The bitmap field takes the child index of the field it replaces, so the drawing order of the
  // art is kept.
  EXPECT_EQ(art->getChildIndex(title.get()), 0);
  auto label = bitmapAt(art->getChildByNameAs<Container>("btn")->getChildByNameAs<Container>("btnName"), "label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "play");
  // The field inside a clip of its own name, and the field inside the wrapped clip.
  auto wrapped = bitmapAt(art->getChildByNameAs<Container>("wrapped"), "wrapped");
  ASSERT_NE(wrapped, nullptr);
  EXPECT_EQ(wrapped->text(), "inside");
  auto linked = bitmapAt(panel, "panelText");
  ASSERT_NE(linked, nullptr);
  EXPECT_EQ(linked->text(), "linked");
  // No text for the id: the art's text stays, still in a bitmap field.
  ASSERT_NE(bitmapAt(art, "noText"), nullptr);
  EXPECT_EQ(bitmapAt(art, "noText")->text(), "art kept");
  // No bitmap font: the native field keeps the text.
  auto native = art->getChildByNameAs<TextField>("nativeOnly");
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(native->text(), "plain");
  // Missing steps skipped only their own entries.
  ASSERT_NE(bitmapAt(art, "later"), nullptr);
  EXPECT_EQ(bitmapAt(art, "later")->text(), "later");
}

TEST_F(TextLists, ReapplyingAfterALanguageChangeOnlySetsTexts) {
  ScreenConfigs::changeAllTextFieldsByConfig(art, list);
  auto title = bitmapAt(art, "title");
  auto later = bitmapAt(art, "later");
  // The draw count tells a skipped update from a repeated one: setting the same text must not draw
  // the field again.
  int draws = title->drawCount();
  ScreenConfigs::changeAllTextFieldsByConfig(art, list);  // the same language: the same texts
  EXPECT_EQ(bitmapAt(art, "title"), title);
  EXPECT_EQ(title->drawCount(), draws);
  strings->setLocale("rus");
  ScreenConfigs::changeAllTextFieldsByConfig(art, list);
  EXPECT_EQ(bitmapAt(art, "title"), title);  // not replaced again
  EXPECT_EQ(title->text(), "привет");
  EXPECT_EQ(later->text(), "later");  // an id the Russian table lacks keeps the English text
}

TEST_F(TextLists, NoListOrAMissingFileChangesNothing) {
  ScreenConfigs::changeAllTextFields(art, {});
  // Both lookups return an empty name, for a hamster without comics and for an index past the last
  // experiment. Callers may hand such a result straight on.
  ScreenConfigs::changeAllTextFields(art, ScreenConfigs::getHamsterComicsConfig(0));
  ScreenConfigs::changeAllTextFields(art, ScreenConfigs::getExperimentComicsStartConfig(9));
  platform::Trace::startCapture();
  ScreenConfigs::changeAllTextFields(art, "absent_config");
  // An empty name means there is nothing to do, while a named file that can't be found leaves its
  // name in the trace.
  EXPECT_TRUE(platform::Trace::capturedContains("absent_config"));
  platform::Trace::stopCapture();
  ScreenConfigs::changeAllTextFields(nullptr, "test_list_config");
  EXPECT_NE(art->getChildByNameAs<TextField>("title"), nullptr);
  EXPECT_EQ(art->getChildByNameAs<TextField>("title")->text(), "art title");
}

TEST_F(TextLists, PicturesThatCarryWordsFollowTheLanguage) {
  platform::ClassRegistry registry;
  // Only the English and Russian pictures are registered, under the base name plus a locale
  // suffix. The registry is a local object that has to outlive the translatePicture calls below.
  registry.registerSymbols("test", R"({"classes": [{"name": "ready_eng"}, {"name": "ready_rus"}]})", {});
  auto holder = std::make_shared<Container>();
  holder->addChild(std::make_shared<Container>())->setName("default");
  ScreenConfigs::translatePicture(holder, "ready");
  // The count stays at one because the new picture takes the place of the "default" child instead
  // of being laid over it.
  ASSERT_EQ(holder->numChildren(), 1);
  auto english = std::dynamic_pointer_cast<Clip>(holder->getChildAt(0));
  ASSERT_NE(english, nullptr);
  EXPECT_EQ(english->className(), "ready_eng");
  strings->setLocale("rus");
  ScreenConfigs::translatePicture(holder, "ready");
  ASSERT_EQ(holder->numChildren(), 1);
  EXPECT_EQ(std::dynamic_pointer_cast<Clip>(holder->getChildAt(0))->className(), "ready_rus");
  strings->setLocale("es");  // no Spanish picture: the shown one stays
  ScreenConfigs::translatePicture(holder, "ready");
  ASSERT_EQ(holder->numChildren(), 1);
  EXPECT_EQ(std::dynamic_pointer_cast<Clip>(holder->getChildAt(0))->className(), "ready_rus");
  platform::Trace::startCapture();
  ScreenConfigs::translatePicture(nullptr, "ready");
  EXPECT_TRUE(platform::Trace::capturedContains("no picture container"));
  platform::Trace::stopCapture();
}

}  // namespace
}  // namespace pelloria
