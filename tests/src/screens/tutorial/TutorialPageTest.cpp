// The tutorials' art pages: made from the record's class, given the texts of its list, and
// given them again at the first read in another language.
#include "screens/tutorial/TutorialPage.h"

#include <gtest/gtest.h>

#include "data/EmbeddedFiles.h"
#include "data/tutorial/TutorialStartLevelCustom.h"
#include "platform/display/Container.h"
#include "platform/display/TextField.h"
#include "platform/store/LocalStore.h"
#include "platform/timeline/ClassRegistry.h"
#include "resources/StringsLibrary.h"
#include "resources/TranslationStrings.h"
#include "support/TempDir.h"

namespace pelloria {
namespace {

// Runs the page code on two small art classes and string tables supplied as overrides, without
// starting the game. SetUp puts the store directory, string tables, text list and art in place
// before it builds the string service, and TearDown drops that service before it removes them. The
// tests then create pages from a tutorial record and read their title fields, which show which
// language was applied and when.
struct TutorialPages : ::testing::Test {
  void SetUp() override {
    platform::LocalStore::setDataDirectory(dir.path());
    StringsLibrary::reset();
    EmbeddedFiles::setOverride("strings_eng_config", R"([{"id":"title","value":"hello"}])");
    EmbeddedFiles::setOverride("strings_rus_config", R"([{"id":"title","value":"привет"}])");
    // The remaining languages get empty tables, so only English and Russian can supply a title
    // here.
    for (const char* other : {"strings_es_config", "strings_ua_config", "strings_pt_config"})
      EmbeddedFiles::setOverride(other, "[]");
    EmbeddedFiles::setOverride("page_list", R"([{"textField": "title"}])");
    // Both classes carry the placeholder "art" in their title, so a later "hello" can only come
    // from the text list. The expected 2 is one per class.
    ASSERT_EQ(art.registerSymbols("test", R"({"classes": [
        {"name": "page", "children": [{"name": "title", "text": {"text": "art"}}]},
        {"name": "levelPage", "children": [{"name": "title", "text": {"text": "art"}}]}]})",
                                  {}),
              2);
    strings = std::make_unique<TranslationStrings>();
    strings->setUp();
  }
  // Also runs when an assertion in SetUp has failed; strings may then still be null, which reset()
  // accepts.
  void TearDown() override {
    strings.reset();
    platform::LocalStore::closeAll();
    platform::LocalStore::setDataDirectory("");
    EmbeddedFiles::clearOverrides();
    StringsLibrary::reset();
  }
  // A null page or a missing field gives "(none)", so a comparison fails with a readable value
  // instead of crashing.
  static std::string title(const std::shared_ptr<platform::Container>& page) {
    auto field = page ? page->getChildByNameAs<platform::TextField>("title") : nullptr;
    return field ? field->text() : "(none)";
  }
  static void setTitle(const std::shared_ptr<platform::Container>& page, const std::string& text) {
    page->getChildByNameAs<platform::TextField>("title")->setText(text);
  }

  // Declared first and so destroyed last, after the other members are gone.
  test::TempDir dir;
  platform::ClassRegistry art;
  std::unique_ptr<TranslationStrings> strings;
};

TEST_F(TutorialPages, APageTakesItsTextsAgainOnlyAtTheFirstReadInAnotherLanguage) {
  TutorialStartLevelCustom tutorial(7, std::string("page"), "page_list", 0, 0, std::string("levelPage"), "page_list", 1,
                                    false, std::nullopt);
  TutorialPage::init(tutorial);
  const auto page = TutorialPage::clip(tutorial);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(title(page), "hello");
  const auto levelPage = TutorialPage::levelClip(tutorial);
  ASSERT_NE(levelPage, nullptr);
  EXPECT_EQ(title(levelPage), "hello");

  // A text changed since shows that nothing is applied again in the same language.
  setTitle(page, "kept");
  // Applying the list again would have turned "kept" back into "hello".
  EXPECT_EQ(title(TutorialPage::clip(tutorial)), "kept");

  strings->setLocale("rus");
  EXPECT_EQ(TutorialPage::clip(tutorial), page) << "the same page";
  // Read after the clip() call above, since that read is what brings in the new language.
  EXPECT_EQ(title(page), "привет");
  setTitle(page, "kept");
  EXPECT_EQ(title(TutorialPage::clip(tutorial)), "kept") << "once, at the first read in the new language";
  EXPECT_EQ(TutorialPage::levelClip(tutorial), levelPage);
  EXPECT_EQ(title(levelPage), "hello") << "the in-level page keeps the language it was made in";

  // Made again, the page is a new clip in the language in force.
  TutorialPage::init(tutorial);
  // The test still holds the old page, so its address cannot be reused and the inequality proves a
  // new object.
  EXPECT_NE(TutorialPage::clip(tutorial), page);
  EXPECT_EQ(title(TutorialPage::clip(tutorial)), "привет");
}

TEST_F(TutorialPages, NoClassOfThatNameGivesNoPage) {
  // Covers two ways to have no page: a name that is not registered, and no level class at all.
  TutorialStartLevelCustom missing(7, std::string("nothing"), "page_list", 0, 0, std::nullopt, "page_list", 1, false,
                                   std::nullopt);
  TutorialPage::init(missing);
  EXPECT_EQ(TutorialPage::clip(missing), nullptr);
  EXPECT_EQ(TutorialPage::levelClip(missing), nullptr);
  EXPECT_TRUE(missing.page().locale.empty()) << "nothing applied";
}

}  // namespace
}  // namespace pelloria
