// Line breaking of the bitmap text field: paragraphs, word wrap, cut lines and the base width.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelloria {

class ZtBitmapFont;

struct ZtTextLayout {
  struct Settings {
    int fieldWidth = 1;
    bool multiLine = false;
    bool wordWrap = true;
    bool fixedWidth = true;
    int letterSpacing = 0;
    double fontScale = 1;
    bool autoUpperCase = false;
    int numSpacesInTab = 4;
  };

  std::vector<std::u32string> lines;
  int baseWidth = 1;

  // Lays the text out in the font's measures.
  static ZtTextLayout make(const ZtBitmapFont& font, std::u32string_view text, const Settings& settings);

  // UTF-8 to characters; a malformed byte stands for itself.
  static std::u32string decode(std::string_view utf8);
  static std::string encode(std::u32string_view text);
  // Upper case for the game's alphabets (Latin with its accents, Cyrillic).
  static char32_t toUpper(char32_t c);
};

}  // namespace pelloria
