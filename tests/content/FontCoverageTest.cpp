// Every character of every string table has a glyph in every bitmap font.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <set>
#include <string>

#include "data/EmbeddedFiles.h"

namespace pelloria {
namespace {

// Makes sure the embedded bitmap fonts can draw the game's texts. The first test checks that each
// font key has a description and a PNG atlas. The second collects the characters used in each
// string table through codePoints() and looks each one up in the glyph list of every font. A new
// font or language has to be added to the two lists here to be covered.
const char* const kFontKeys[] = {"headersOutline38", "headersOutline50", "headersOutline66", "headers30", "headers40",
                                 "headers50",        "headerNumbers60",  "text30",           "text40",    "text50"};
const char* const kTables[] = {"strings_eng_config", "strings_rus_config", "strings_es_config", "strings_ua_config",
                               "strings_pt_config"};

// Code points of UTF-8 text (the tables are checked for valid UTF-8 elsewhere by the parser).
std::vector<char32_t> codePoints(const std::string& text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    // The first byte tells how many bytes follow: below 0x80 none, below 0xE0 one, below 0xF0 two,
    // otherwise three.
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    // The mask keeps the value bits of the first byte: 0x1F with one byte following, 0x0F with
    // two, 0x07 with three. Each following byte adds six bits, so C3 A9 gives 3, then 3 * 64 +
    // 0x29 = 0xE9.
    char32_t code = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < text.size(); ++k) code = (code << 6) | (text[i + k] & 0x3F);
    out.push_back(code);
    i += extra + 1;
  }
  return out;
}

TEST(FontCoverage, EveryFontIsEmbeddedWithItsAtlas) {
  for (const char* key : kFontKeys) {
    auto xml = EmbeddedFiles::find(std::string(key) + "_fnt");
    auto png = EmbeddedFiles::find(std::string(key) + "_0_png");
    ASSERT_TRUE(xml) << key;
    ASSERT_TRUE(png) << key;
    // A PNG file begins with one byte that is not text, followed by these three letters.
    EXPECT_EQ(png->substr(1, 3), "PNG") << key;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(xml->data(), xml->size())) << key;
    // A missing element or attribute reads as 0 in pugixml, so this also fails when the
    // description lacks them.
    EXPECT_GT(doc.child("font").child("common").attribute("lineHeight").as_int(), 0) << key;
  }
}

TEST(FontCoverage, EveryTableCharacterHasAGlyphInEveryFont) {
  // Kept apart by table so that a failure can name the language that needs the glyph.
  std::map<std::string, std::set<char32_t>> tableChars;
  for (const char* table : kTables) {
    auto text = EmbeddedFiles::find(table);
    if (!text) continue;  // the tables' own tests require them
    auto json = nlohmann::json::parse(*text, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << table;
    for (const auto& entry : json) {
      if (!entry.contains("value") || !entry["value"].is_string()) continue;
      // Control characters such as line breaks lie below 0x20 and need no glyph.
      for (char32_t c : codePoints(entry["value"].get<std::string>()))
        if (c >= 0x20) tableChars[table].insert(c);
    }
  }
  for (const char* key : kFontKeys) {
    auto xml = EmbeddedFiles::find(std::string(key) + "_fnt");
    ASSERT_TRUE(xml) << key;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(xml->data(), xml->size())) << key;
    std::set<char32_t> glyphs;
    // The glyph ids are code points, so they compare directly with the decoded characters.
    for (auto c : doc.child("font").child("chars").children("char")) glyphs.insert(c.attribute("id").as_uint());
    for (const auto& [table, chars] : tableChars)
      for (char32_t c : chars)
        EXPECT_TRUE(glyphs.count(c)) << key << " lacks U+" << std::hex << static_cast<unsigned>(c) << " of " << table;
  }
}

}  // namespace
}  // namespace pelloria
