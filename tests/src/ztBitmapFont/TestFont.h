// A small bitmap font for tests: every glyph is the same 8x8 white square of the atlas.
#pragma once

#include <memory>
#include <string>

#include <fmt/format.h>

#include "platform/display/BitmapData.h"
#include "ztBitmapFont/ZtBitmapFont.h"

namespace pelloria::test {

// Lower-case letters advance 10, capitals 12, the blank 5, "б"/"Б" 10/12; line height 20.
// Glyphs are drawn 1 right of and 2 below the pen.
inline std::string testGlyphFile() {
  std::string chars;
  auto add = [&](unsigned id, int advance) {
    chars += fmt::format(R"(<char id="{}" x="0" y="0" width="8" height="8" xoffset="1" yoffset="2" xadvance="{}"/>)",
                         id, advance);
  };
  for (unsigned c = 'a'; c <= 'z'; ++c) add(c, 10);
  for (unsigned c = 'A'; c <= 'Z'; ++c) add(c, 12);
  add(' ', 5);
  add(0x431, 10);
  add(0x411, 12);
  return R"(<?xml version="1.0"?><font><common lineHeight="20" base="16"/><chars count="1">)" + chars +
         "</chars></font>";
}

inline std::shared_ptr<platform::BitmapData> testAtlas() {
  auto atlas = std::make_shared<platform::BitmapData>(16, 16, true, 0);
  atlas->fillRect(0, 0, 8, 8, 0xFFFFFFFF);
  return atlas;
}

inline std::shared_ptr<ZtBitmapFont> makeTestFont(int letterSpaceOffset = 0) {
  auto font = std::make_shared<ZtBitmapFont>(letterSpaceOffset);
  font->loadAngelCode(testAtlas(), testGlyphFile());
  return font;
}

}  // namespace pelloria::test
