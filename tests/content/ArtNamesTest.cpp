// Every name the code asks for exists in the art, and every listed text fits its field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "data/EmbeddedFiles.h"
#include "fonts/FontsManager.h"
#include "platform/timeline/ClassRegistry.h"
#include "resources/TranslationStrings.h"
#include "support/ArtCheck.h"
#include "ztBitmapFont/ZtBitmapFont.h"

namespace pelloria {
namespace {

namespace fs = std::filesystem;

struct NamesFile {
  std::string file;
  nlohmann::json json;
};

std::vector<NamesFile> namesFiles() {
  std::vector<NamesFile> out;
  const fs::path dir = fs::path(PELLORIA_SOURCE_DIR) / "assets/artnames";
  if (!fs::is_directory(dir)) return out;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    out.push_back({entry.path().filename().string(), nlohmann::json::parse(ss.str(), nullptr, false)});
  }
  return out;
}

struct ArtNames : ::testing::Test {
  void SetUp() override {
    failed = test::ArtCheck::loadAll(registry, fs::path(PELLORIA_BUILD_DIR) / "assets");
  }
  platform::ClassRegistry registry;
  std::vector<std::string> failed;
};

TEST_F(ArtNames, EveryClassChildLabelAndTextPathTheCodeAsksForExists) {
  for (const auto& names : namesFiles()) {
    ASSERT_TRUE(names.json.is_object() && names.json.contains("classes")) << names.file << " is not a names file";
    for (const auto& library : test::ArtCheck::librariesOf(names.json))
      EXPECT_EQ(std::count(failed.begin(), failed.end(), library), 0)
          << names.file << " asks for the library " << library << ", which does not load";
    for (const auto& entry : names.json["classes"])
      for (const auto& problem : test::ArtCheck::check(registry, entry)) ADD_FAILURE() << names.file << ": " << problem;
  }
}

// Every text of every list applied to art, in every language, laid out in its bitmap field.
TEST_F(ArtNames, EveryListedTextFitsItsFieldInEveryLanguage) {
  ZtBitmapFont::clearStore();
  FontsManager fonts;
  fonts.init();
  const std::vector<std::string> tables = {TranslationStrings::stringsEng, TranslationStrings::stringsRu,
                                           TranslationStrings::stringsEsp, TranslationStrings::stringsUa,
                                           TranslationStrings::stringsPt};
  for (const auto& names : namesFiles()) {
    if (!names.json.is_object() || !names.json.contains("classes")) continue;
    for (const auto& entry : names.json["classes"]) {
      if (!entry.contains("class") || !entry.contains("textLists")) continue;
      for (const auto& listName : entry["textLists"])
        for (const auto& problem : test::ArtCheck::fitProblems(registry, entry["class"].get<std::string>(),
                                                               listName.get<std::string>(), fonts, tables))
          ADD_FAILURE() << names.file << ": " << problem;
    }
  }
  ZtBitmapFont::clearStore();
}

}  // namespace
}  // namespace pelloria
