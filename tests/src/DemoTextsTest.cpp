// The demo's texts: every language in bitmap fields, and a language switch that re-texts in place.
#include "DemoTexts.h"

#include <gtest/gtest.h>

#include "platform/display/Container.h"
#include "platform/store/LocalStore.h"
#include "resources/StringsLibrary.h"
#include "resources/StringsManager.h"
#include "support/TempDir.h"
#include "ztBitmapFont/ZtBitmapFont.h"
#include "ztBitmapFont/ZtTextField.h"

namespace pelloria {
namespace {

// Builds the demo's texts inside a view and checks two things: five rows that each keep their own
// language, and a heading that follows the current language through a full round of switches. The
// data directory, string tables and font store are process-wide, so the test resets them before
// the texts are built and again once the texts are gone.
TEST(DemoTexts, ShowsEveryLanguageInBitmapFieldsAndSwitchesInPlace) {
  test::TempDir dir;
  platform::LocalStore::setDataDirectory(dir.path());
  StringsLibrary::reset();
  ZtBitmapFont::clearStore();
  {
    // The block ends the lives of the texts and the view before the checks and the cleanup below
    // it, which expect no strings manager to be left.
    platform::Container view;
    DemoTexts texts(view);
    const char* quit[] = {"Do you really want to quit?", "Вы правда хотите выйти?", "¿De verdad quieres salir?",
                          "Ви справді хочете вийти?", "Quer mesmo sair?"};
    ASSERT_EQ(texts.rows().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
      auto field = texts.rows()[i]->getChildByNameAs<ZtTextField>("confirmExitPopupTitle");
      ASSERT_NE(field, nullptr) << i;
      EXPECT_EQ(field->text(), quit[i]);
      // Nothing of the text was dropped by the layout.
      ASSERT_EQ(field->drawnLines().size(), 1u) << i;
    }
    auto title = texts.heading()->getChildByNameAs<ZtTextField>("titleTextLanguage");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Language");
    EXPECT_EQ(StringsLibrary::getString("ok"), "OK!");  // the language in force is English again

    texts.switchLanguage();
    EXPECT_EQ(StringsManager::instance()->currentLocale(), "rus");
    // The title was fetched before the switch, so equal pointers show that the same field took the
    // new text.
    EXPECT_EQ(texts.heading()->getChildByNameAs<ZtTextField>("titleTextLanguage"), title);  // not rebuilt
    EXPECT_EQ(title->text(), "Язык");
    // One switch is already done, so four more make five, one for each language, and the round
    // ends on English.
    for (int i = 0; i < 4; ++i) texts.switchLanguage();
    EXPECT_EQ(StringsManager::instance()->currentLocale(), "eng");
    EXPECT_EQ(title->text(), "Language");
  }
  EXPECT_EQ(StringsManager::instance(), nullptr);
  platform::LocalStore::closeAll();
  platform::LocalStore::setDataDirectory("");
  StringsLibrary::reset();
  ZtBitmapFont::clearStore();
}

}  // namespace
}  // namespace pelloria
