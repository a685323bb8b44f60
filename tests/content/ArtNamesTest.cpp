// Every name the code asks for exists in the art, and every listed text fits its field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "data/EmbeddedFiles.h"
#include "fonts/FontsManager.h"
#include "platform/timeline/ClassRegistry.h"
#include "resources/TranslationStrings.h"
#include "support/ArtCheck.h"
#include "ztBitmapFont/ZtBitmapFont.h"

namespace pelloria {
namespace {

namespace fs = std::filesystem;

// Compares three sources of names: the json files under assets/artnames, the built art libraries,
// and the calls in the source tree. The fixture loads the libraries into a registry, against which
// the listed classes, children, labels and text paths are checked. A separate scan reads the
// sources as plain text, collects the class names given to creating calls, and requires each to be
// in a names file. The two checks together tie code to art, so a new name in code has to be listed
// before it is checked. The last test lays out the listed texts in their fields.
struct NamesFile {
  std::string file;
  nlohmann::json json;
};

// A file that does not parse is kept as a discarded json, so the first art test can name it in its
// failure. Without the directory the list is empty, and the source scan then fails for each name
// it finds.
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
  // Keeps the names of the libraries that did not load, so that a test can blame the library
  // itself and not only the classes missing with it.
  void SetUp() override { failed = test::ArtCheck::loadAll(registry, fs::path(PELLORIA_BUILD_DIR) / "assets"); }
  platform::ClassRegistry registry;
  std::vector<std::string> failed;
};

TEST_F(ArtNames, EveryClassChildLabelAndTextPathTheCodeAsksForExists) {
  for (const auto& names : namesFiles()) {
    // Stops at the first file of the wrong shape, because the loops below index its classes.
    ASSERT_TRUE(names.json.is_object() && names.json.contains("classes")) << names.file << " is not a names file";
    for (const auto& library : test::ArtCheck::librariesOf(names.json))
      EXPECT_EQ(std::count(failed.begin(), failed.end(), library), 0)
          << names.file << " asks for the library " << library << ", which does not load";
    for (const auto& entry : names.json["classes"])
      for (const auto& problem : test::ArtCheck::check(registry, entry)) ADD_FAILURE() << names.file << ": " << problem;
  }
}

// The cast matters: the character functions are undefined for negative values, which a plain char
// can have for bytes above 127.
bool wordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool constantCharacter(char c) {
  return std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_';
}

// Returns code.size() when only spaces are left, so callers compare with the size before they read
// the character.
std::size_t skipSpaces(const std::string& code, std::size_t at) {
  while (at < code.size() && std::isspace(static_cast<unsigned char>(code[at]))) ++at;
  return at;
}

// The words of a piece of code spelled as constants: a capital, then two or more capitals,
// digits or underscores.
std::vector<std::string> constantNames(const std::string& code) {
  std::vector<std::string> found;
  for (std::size_t at = 0; at < code.size();) {
    if (!wordCharacter(code[at])) {
      ++at;
      continue;
    }
    // Takes the whole word before judging it, so a run of capitals inside a mixed word such as
    // getURLName is not picked out.
    std::size_t end = at;
    while (end < code.size() && wordCharacter(code[end])) ++end;
    const std::string word = code.substr(at, end - at);
    // SND_POP passes; OK is too short, and Sound has small letters.
    if (word.size() >= 3 && std::isupper(static_cast<unsigned char>(word[0])) &&
        std::all_of(word.begin(), word.end(), constantCharacter))
      found.push_back(word);
    at = end;
  }
  return found;
}

// NAME and value of each `constexpr const char* NAME = "value"`.
std::vector<std::pair<std::string, std::string>> nameConstants(const std::string& code) {
  std::vector<std::pair<std::string, std::string>> found;
  const std::string head = "constexpr const char";
  // Each search resumes one character after the last match, so a declaration that is passed over
  // does not end the scan.
  for (std::size_t at = code.find(head); at != std::string::npos; at = code.find(head, at + 1)) {
    std::size_t i = skipSpaces(code, at + head.size());
    if (i >= code.size() || code[i] != '*') continue;
    i = skipSpaces(code, i + 1);
    const std::size_t nameStart = i;
    // The name must begin with a capital, so constants spelled like kName are passed over.
    if (i >= code.size() || !std::isupper(static_cast<unsigned char>(code[i]))) continue;
    while (i < code.size() && constantCharacter(code[i])) ++i;
    const std::string name = code.substr(nameStart, i - nameStart);
    i = skipSpaces(code, i);
    if (i >= code.size() || code[i] != '=') continue;
    i = skipSpaces(code, i + 1);
    if (i >= code.size() || code[i] != '"') continue;
    const std::size_t close = code.find('"', i + 1);
    // An empty value is no class name, and without a closing quote there is no value to take.
    if (close == std::string::npos || close == i + 1) continue;
    found.emplace_back(name, code.substr(i + 1, close - i - 1));
  }
  return found;
}

// Where the argument of each creating call starts: just after its "(".
std::vector<std::size_t> creatingCalls(const std::string& code) {
  std::vector<std::size_t> found;
  for (const std::string call : {"createClipByName", "createDisplayObjectByName", "createClassByName", "createClip",
                                 "Sound::create", "playSound"}) {
    for (std::size_t at = code.find(call); at != std::string::npos; at = code.find(call, at + 1)) {
      // Skips a match that is the tail of a longer word, such as replaySound.
      if (at > 0 && wordCharacter(code[at - 1])) continue;
      // Requiring the bracket right after the name also separates createClip from
      // createClipByName: the shorter name matches inside the longer one, but is followed by B
      // there.
      const std::size_t open = skipSpaces(code, at + call.size());
      if (open < code.size() && code[open] == '(') found.push_back(open + 1);
    }
  }
  // The positions were found name by name; sorting puts them back in source order.
  std::sort(found.begin(), found.end());
  return found;
}

// The class names the code asks the art and the sound libraries for: the literal names given to
// the creating calls, and the names of the constants they are given (a literal joined to others
// with "+" is a prefix of names built at run time, which the names files list themselves).
std::map<std::string, std::string> classesTheCodeAsksFor() {
  // Constants and arguments are first gathered from all files and matched afterwards, because a
  // call may use a constant from a file that is read later. A name defined with different values
  // in several files keeps them all.
  std::map<std::string, std::set<std::string>> constants;      // NAME -> values
  std::vector<std::pair<std::string, std::string>> arguments;  // file, the call's argument text
  const fs::path root = fs::path(PELLORIA_SOURCE_DIR) / "src";
  for (const auto& file : fs::recursive_directory_iterator(root)) {
    const auto ext = file.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(file.path(), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string code = ss.str();
    for (const auto& [name, value] : nameConstants(code)) constants[name].insert(value);
    for (const std::size_t i : creatingCalls(code)) {
      // The depth starts at 1 because the opening bracket is already behind i. For getName(x)
      // inside the call, the inner brackets go to 2 and back, and the outer one ends the loop with
      // j just past it, so j - i - 1 is the length of the argument.
      std::size_t depth = 1, j = i;
      for (; j < code.size() && depth; ++j) depth += code[j] == '(' ? 1 : code[j] == ')' ? -1 : 0;
      arguments.emplace_back(fs::relative(file.path(), root).string(), code.substr(i, j - i - 1));
    }
  }
  std::map<std::string, std::string> names;  // name -> a file asking for it
  for (const auto& [file, argument] : arguments) {
    for (std::size_t open = argument.find('"'); open != std::string::npos;) {
      const std::size_t close = argument.find('"', open + 1);
      if (close == std::string::npos) break;
      const std::string before = argument.substr(0, open);
      const std::string after = argument.substr(close + 1);
      const std::string literal = argument.substr(open + 1, close - open - 1);
      // Moved on before the test for "+", so that the continue below cannot examine the same
      // literal forever.
      open = argument.find('"', close + 1);
      const auto lastBefore = before.find_last_not_of(" \t\n");
      const auto firstAfter = after.find_first_not_of(" \t\n");
      // In "btn" + id the literal is only a part of a name and is skipped; in on ? "btnOn" :
      // "btnOff" both are whole names and are taken.
      if ((lastBefore != std::string::npos && before[lastBefore] == '+') ||
          (firstAfter != std::string::npos && after[firstAfter] == '+'))
        continue;
      // emplace() keeps the first entry, so a name used in several files is reported with the
      // first one met.
      names.emplace(literal, file);
    }
    // A word that is no known constant gets an empty set here and adds no name.
    for (const auto& word : constantNames(argument))
      for (const auto& value : constants[word]) names.emplace(value, file);
  }
  return names;
}

TEST(ArtNamesScan, EveryClassTheCodeAsksForIsInANamesFile) {
  std::set<std::string> listed;
  // Files and entries of the wrong shape are passed over here; their names then count as not
  // listed.
  for (const auto& names : namesFiles())
    if (names.json.is_object() && names.json.contains("classes"))
      for (const auto& entry : names.json["classes"])
        if (entry.is_object() && entry.contains("class") && entry["class"].is_string())
          listed.insert(entry["class"].get<std::string>());
  const auto asked = classesTheCodeAsksFor();
  // Guards the scan itself: if it stopped recognising the calls, the loop below would have nothing
  // to check and would pass.
  EXPECT_GT(asked.size(), 50u) << "the scan of the code's art lookups found almost nothing";
  for (const auto& [name, file] : asked)
    EXPECT_TRUE(listed.count(name)) << name << " (asked for by " << file << ") is in no file of assets/artnames";
}

// Every text of every list applied to art, in every language, laid out in its bitmap field.
TEST_F(ArtNames, EveryListedTextFitsItsFieldInEveryLanguage) {
  // Emptied before init() and again at the end, since the store is shared with other tests in the
  // same process.
  ZtBitmapFont::clearStore();
  FontsManager fonts;
  fonts.init();
  const std::vector<std::string> tables = {TranslationStrings::stringsEng, TranslationStrings::stringsRu,
                                           TranslationStrings::stringsEsp, TranslationStrings::stringsUa,
                                           TranslationStrings::stringsPt};
  for (const auto& names : namesFiles()) {
    if (!names.json.is_object() || !names.json.contains("classes")) continue;
    for (const auto& entry : names.json["classes"]) {
      // Only an entry with both a class and text lists has texts to lay out.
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
