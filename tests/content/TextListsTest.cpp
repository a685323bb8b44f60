// The screen text lists hold words only: a field whose table text is a bare number or a
// placeholder ("0/0", "00:00", "9") shows a live value, which its view writes; a list naming
// it would write the placeholder over the value at every change of language.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "data/EmbeddedFiles.h"

namespace pelloria {
namespace {

namespace fs = std::filesystem;

bool hasLetter(const std::string& text) {
  for (unsigned char c : text)
    if (std::isalpha(c) || c >= 0x80) return true;  // any letter of the five alphabets
  return false;
}

TEST(TextLists, NoListNamesAFieldThatShowsALiveValue) {
  auto table = nlohmann::json::parse(EmbeddedFiles::find("strings_eng_config").value_or("[]"), nullptr, false);
  ASSERT_TRUE(table.is_array());
  std::map<std::string, std::string> english;
  for (const auto& e : table) english[e.value("id", "")] = e.value("value", "");
  const fs::path dir = fs::path(PELLORIA_SOURCE_DIR) / "assets/screens";
  int lists = 0;
  for (const auto& file : fs::directory_iterator(dir)) {
    if (file.path().extension() != ".json") continue;
    std::ifstream in(file.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto list = nlohmann::json::parse(text.str(), nullptr, false);
    if (!list.is_array()) continue;  // the art names' check reports it
    ++lists;
    for (const auto& entry : list) {
      const std::string path = entry.value("textField", "");
      const std::string id = path.substr(path.rfind('.') + 1);
      auto found = english.find(id);
      if (found == english.end()) continue;  // the string tables' check reports it
      EXPECT_TRUE(hasLetter(found->second))
          << file.path().filename().string() << " names " << path << ", a live value (\"" << found->second << "\")";
    }
  }
  EXPECT_GT(lists, 0);
}

bool wordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// "color", "Color", "colors", "colored" or "colorful" as a word of the text.
bool spellsColor(const std::string& text) {
  for (std::size_t at = text.find("olor"); at != std::string::npos; at = text.find("olor", at + 1)) {
    if (at == 0 || (text[at - 1] != 'c' && text[at - 1] != 'C') || (at >= 2 && wordCharacter(text[at - 2]))) continue;
    for (const std::string ending : {"", "s", "ed", "ful"}) {
      const std::size_t end = at + 4 + ending.size();
      if (text.compare(at + 4, ending.size(), ending) == 0 && (end == text.size() || !wordCharacter(text[end])))
        return true;
    }
  }
  return false;
}

// The English table spells "colour" one way (the colour-hint button and its popup once read
// "Colour hints" and "Color Hints").
TEST(TextLists, TheEnglishTableSpellsColourOneWay) {
  auto table = nlohmann::json::parse(EmbeddedFiles::find("strings_eng_config").value_or("[]"), nullptr, false);
  ASSERT_TRUE(table.is_array());
  for (const auto& e : table) {
    const std::string value = e.value("value", "");
    EXPECT_FALSE(spellsColor(value)) << e.value("id", "") << ": \"" << value << "\"";
  }
}

}  // namespace
}  // namespace pelloria
