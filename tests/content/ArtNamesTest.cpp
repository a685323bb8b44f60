// Every name the code asks for exists in the art, and every listed text fits its field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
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

// The class names the code asks the art and the sound libraries for: the literal names given to
// the creating calls, and the names of the constants they are given (a literal joined to others
// with "+" is a prefix of names built at run time, which the names files list themselves).
std::map<std::string, std::string> classesTheCodeAsksFor() {
  std::map<std::string, std::set<std::string>> constants;  // NAME -> values
  std::vector<std::pair<std::string, std::string>> arguments;  // file, the call's argument text
  const std::regex constant(R"re(constexpr const char\s*\*\s*([A-Z][A-Z0-9_]*)\s*=\s*"([^"]+)")re");
  const std::regex call(R"re(\b(createClipByName|createDisplayObjectByName|createClassByName|createClip|Sound::create|playSound)\s*\()re");
  const fs::path root = fs::path(PELLORIA_SOURCE_DIR) / "src";
  for (const auto& file : fs::recursive_directory_iterator(root)) {
    const auto ext = file.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(file.path(), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string code = ss.str();
    for (std::sregex_iterator it(code.begin(), code.end(), constant), end; it != end; ++it)
      constants[(*it)[1].str()].insert((*it)[2].str());
    for (std::sregex_iterator it(code.begin(), code.end(), call), end; it != end; ++it) {
      std::size_t i = static_cast<std::size_t>(it->position() + it->length()), depth = 1, j = i;
      for (; j < code.size() && depth; ++j) depth += code[j] == '(' ? 1 : code[j] == ')' ? -1 : 0;
      arguments.emplace_back(fs::relative(file.path(), root).string(), code.substr(i, j - i - 1));
    }
  }
  std::map<std::string, std::string> names;  // name -> a file asking for it
  const std::regex literal(R"re("([^"]*)")re"), identifier(R"re(\b([A-Z][A-Z0-9_][A-Z0-9_]+)\b)re");
  for (const auto& [file, argument] : arguments) {
    for (std::sregex_iterator it(argument.begin(), argument.end(), literal), end; it != end; ++it) {
      const std::string before = argument.substr(0, static_cast<std::size_t>(it->position()));
      const std::string after = argument.substr(static_cast<std::size_t>(it->position() + it->length()));
      const auto lastBefore = before.find_last_not_of(" \t\n");
      const auto firstAfter = after.find_first_not_of(" \t\n");
      if ((lastBefore != std::string::npos && before[lastBefore] == '+') ||
          (firstAfter != std::string::npos && after[firstAfter] == '+'))
        continue;
      names.emplace((*it)[1].str(), file);
    }
    for (std::sregex_iterator it(argument.begin(), argument.end(), identifier), end; it != end; ++it)
      for (const auto& value : constants[(*it)[1].str()]) names.emplace(value, file);
  }
  return names;
}

TEST(ArtNamesScan, EveryClassTheCodeAsksForIsInANamesFile) {
  std::set<std::string> listed;
  for (const auto& names : namesFiles())
    if (names.json.is_object() && names.json.contains("classes"))
      for (const auto& entry : names.json["classes"])
        if (entry.is_object() && entry.contains("class") && entry["class"].is_string())
          listed.insert(entry["class"].get<std::string>());
  const auto asked = classesTheCodeAsksFor();
  EXPECT_GT(asked.size(), 50u) << "the scan of the code's art lookups found almost nothing";
  for (const auto& [name, file] : asked)
    EXPECT_TRUE(listed.count(name)) << name << " (asked for by " << file << ") is in no file of assets/artnames";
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
