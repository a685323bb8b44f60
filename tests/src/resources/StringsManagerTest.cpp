// Localisation: the language restored from its store, switching, and the lookup table.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/EmbeddedFiles.h"
#include "support/TempDir.h"
#include "platform/core/Trace.h"
#include "platform/store/LocalStore.h"
#include "resources/GameLocales.h"
#include "resources/StringsLibrary.h"
#include "resources/TranslationStrings.h"

namespace pelloria {
namespace {

// Each test has its own data directory and five small language tables in place of the embedded
// ones; start() plays the part of launching the game again.
class Localisation : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::LocalStore::setDataDirectory(dir.path());
    // The table is shared by all tests, and texts from an earlier language stay in it, so without
    // a reset one test could answer for another.
    StringsLibrary::reset();
    // onlyEng exists in no other table and dup appears twice here; the tests on kept texts and
    // equal ids rest on that.
    EmbeddedFiles::setOverride("strings_eng_config",
                               R"([{"id":"ok","value":"OK"},{"id":"onlyEng","value":"English only"},
                                   {"id":"dup","value":"first"},{"id":"dup","value":"second"}])");
    EmbeddedFiles::setOverride("strings_rus_config", R"([{"id":"ok","value":"ОК"},{"id":"dup","value":"дубль"}])");
    EmbeddedFiles::setOverride("strings_es_config", R"([{"id":"ok","value":"Vale"}])");
    EmbeddedFiles::setOverride("strings_ua_config", R"([{"id":"ok","value":"Гаразд"}])");
    EmbeddedFiles::setOverride("strings_pt_config", R"([{"id":"ok","value":"Certo"}])");
  }
  void TearDown() override {
    manager.reset();
    platform::LocalStore::closeAll();
    platform::LocalStore::setDataDirectory("");
    EmbeddedFiles::clearOverrides();
    StringsLibrary::reset();
  }
  // A new run: stores read again from disk, a new manager.
  void start() {
    // The old manager must be gone before the new one is built, as only the first living one
    // becomes StringsManager::instance. The assignment below would release it too late.
    manager.reset();
    platform::LocalStore::closeAll();
    manager = std::make_unique<TranslationStrings>();
    manager->setUp();
  }
  std::filesystem::path storeFile() const { return dir / "userLocale.json"; }
  std::string stored() const {
    auto text = test::TempDir::read(storeFile());
    auto json = nlohmann::json::parse(text, nullptr, false);
    return json.is_object() && json.contains("locale") ? json["locale"].dump() : "<none>";
  }
  // Writes past the manager, so that values setLocale() would refuse can be put in the store.
  void storeRaw(const nlohmann::json& value) {
    auto store = platform::LocalStore::getLocal("userLocale");
    store->set("locale", value);
    store->flush();
  }

  test::TempDir dir;
  std::unique_ptr<TranslationStrings> manager;
};

TEST_F(Localisation, FirstRunStoresEnglishAndConfirmingItWritesNothingMore) {
  start();
  EXPECT_EQ(manager->currentLocale(), "eng");
  // The flag tells what start-up found, not what it wrote: the file already holds "eng" here.
  EXPECT_FALSE(manager->isLanguageStored());
  EXPECT_EQ(stored(), "\"eng\"");
  EXPECT_EQ(StringsLibrary::getString("ok"), "OK");

  manager->setIsLanguageStored(true);  // the start screen, as it offers the language popup
  // With the file gone, any write by setLocale() would show as a new file.
  std::filesystem::remove(storeFile());
  manager->setLocale("eng");
  EXPECT_FALSE(std::filesystem::exists(storeFile()));

  manager->setLocale("rus");
  EXPECT_EQ(manager->currentLocale(), "rus");
  EXPECT_EQ(stored(), "\"rus\"");
  EXPECT_EQ(StringsLibrary::getString("ok"), "ОК");
  // An id the new table lacks keeps the earlier language's text.
  EXPECT_EQ(StringsLibrary::getString("onlyEng"), "English only");
  EXPECT_EQ(StringsLibrary::getString("absent"), std::nullopt);
}

TEST_F(Localisation, ANextRunRestoresTheStoredLanguageWithoutAsking) {
  // The "eng" written by the first run counts as a stored language in the second, although nobody
  // chose it.
  start();  // left before confirming: "eng" was stored during start-up
  start();
  EXPECT_TRUE(manager->isLanguageStored());
  EXPECT_EQ(manager->currentLocale(), "eng");
  manager->setLocale("ua");
  start();
  EXPECT_TRUE(manager->isLanguageStored());
  EXPECT_EQ(manager->currentLocale(), "ua");
  EXPECT_EQ(StringsLibrary::getString("ok"), "Гаразд");
}

TEST_F(Localisation, AStoredCodeThatIsNoLanguageIsNotAppliedAndStays) {
  // An unknown code, a number and a null: each counts as stored, since the key is there, but none
  // is applied.
  for (const nlohmann::json& bad : {nlohmann::json("de"), nlohmann::json(5), nlohmann::json(nullptr)}) {
    // Closes the store of the previous round, so that the bad value is written through a newly
    // opened one.
    platform::LocalStore::closeAll();
    storeRaw(bad);
    start();
    EXPECT_EQ(manager->currentLocale(), "eng") << bad;
    EXPECT_TRUE(manager->isLanguageStored()) << bad;
    EXPECT_EQ(stored(), bad.dump());
    EXPECT_EQ(StringsLibrary::getString("ok"), "OK");
  }
}

TEST_F(Localisation, UnknownOrMissingCodesChangeNothing) {
  start();
  // An unknown code, no code at all and an empty one.
  for (std::optional<std::string> code :
       {std::optional<std::string>("xx"), std::optional<std::string>(), std::optional<std::string>("")}) {
    manager->setLocale(code);
    EXPECT_EQ(manager->currentLocale(), "eng");
  }
}

TEST_F(Localisation, TheLaterOfTwoEqualIdsWins) {
  start();
  EXPECT_EQ(StringsLibrary::getString("dup"), "second");
}

TEST_F(Localisation, TheTableInForceIsNotReadAgain) {
  start();
  EmbeddedFiles::setOverride("strings_eng_config", R"([{"id":"ok","value":"changed"}])");
  manager->setLocale("eng");
  EXPECT_EQ(StringsLibrary::getString("ok"), "OK");
  // Going through another language puts a different table in force, so the return to English has
  // to read its table again.
  manager->setLocale("pt");
  manager->setLocale("eng");
  EXPECT_EQ(StringsLibrary::getString("ok"), "changed");
}

TEST_F(Localisation, ABrokenTableIsTracedAndKeepsTheTextsHeld) {
  start();
  EmbeddedFiles::setOverride("strings_es_config", "[{\"id\": ");
  platform::Trace::startCapture();
  manager->setLocale("es");
  EXPECT_TRUE(platform::Trace::capturedContains("strings_es_config"));
  platform::Trace::stopCapture();
  // The language changes even though its table could not be read, so the English text is shown
  // under "es".
  EXPECT_EQ(manager->currentLocale(), "es");
  EXPECT_EQ(StringsLibrary::getString("ok"), "OK");
}

TEST_F(Localisation, OnlyTheFirstManagerIsTheInstance) {
  start();
  TranslationStrings second;
  second.setUp();
  EXPECT_EQ(StringsManager::instance, manager.get());
  // The instance becomes null and does not pass to the second manager, which is still alive here.
  manager.reset();
  EXPECT_EQ(StringsManager::instance, nullptr);
}

}  // namespace
}  // namespace pelloria
