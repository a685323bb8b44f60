// Font baker: renders the game's bitmap fonts into a white atlas and an XML glyph file.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fontbaker {

// One line of the font list: which face, how big, and the outline baked around it.
struct FontDesc {
  std::string key;
  std::string file;
  int size = 0;
  int outline = 0;
  std::uint32_t outlineColor = 0x000000;
};

// Parses the font list ("key file size outline colour" per line, '#' comments).
// False with a message naming the line when a line is malformed.
bool parseFontList(std::string_view text, std::vector<FontDesc>& out, std::string& error);

// The code points of UTF-8 text; a malformed sequence is skipped byte by byte.
std::vector<char32_t> decodeUtf8(std::string_view text);
std::string encodeUtf8(char32_t code);

// Characters every font carries: ASCII, Latin-1, Cyrillic with the Ukrainian letters and the
// common typographic marks.
std::set<char32_t> baseCharset();

// Adds the printable characters of every value of a string table (a JSON array of
// {"id", "value"} objects). False with a message when the text is not such a table.
bool addTableCharacters(std::string_view json, std::set<char32_t>& out, std::string& error);

// True for characters that are drawn (control characters are layout, not glyphs).
bool isPrintable(char32_t code);

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Shelf packing with a gap of `gap` pixels between rectangles; returns the atlas height.
// Every rectangle must be narrower than the width.
int packRects(std::vector<Rect>& rects, int width, int gap);

struct Glyph {
  char32_t code = 0;
  Rect rect;
  int xoffset = 0;
  int yoffset = 0;
  int xadvance = 0;
};

struct BakedFont {
  std::string key;
  std::string face;
  bool bold = false;
  int size = 0;
  int outline = 0;
  int lineHeight = 0;
  int base = 0;
  int width = 0;
  int height = 0;
  // Premultiplied ARGB, one word per pixel, rows of `width`.
  std::vector<std::uint32_t> pixels;
  std::vector<Glyph> glyphs;      // by code point
  std::vector<char32_t> missing;  // asked for, absent from the face
};

// Renders the characters of a face file into an atlas. False with a message when the face
// cannot be opened or sized.
bool bakeFont(const FontDesc& desc, const std::string& facePath, const std::set<char32_t>& chars, BakedFont& out,
              std::string& error);

// The glyph file in the AngelCode XML form; `pageFile` names the atlas.
std::string toXml(const BakedFont& font, const std::string& pageFile);

bool writePng(const BakedFont& font, const std::string& path, std::string& error);

}  // namespace fontbaker
