// A bitmap font read from an atlas and an AngelCode XML glyph file.
#include "ztBitmapFont/ZtBitmapFont.h"

#include <cmath>

#include <pugixml.hpp>

#include "platform/core/Trace.h"
#include "platform/display/BitmapData.h"

namespace pelloria {

// Turns an atlas and an XML glyph table into a font that can measure and draw text. Loading fills
// the atlas, the glyph map and the line height together, and disposing empties them together.
// Drawing and measuring both go through the same glyph lookup, so they need a loaded font to give
// anything. Fonts can also be shared by handle through a static map.
ZtBitmapFont::ZtBitmapFont(int letterSpaceOffset) : letterSpaceOffset_(letterSpaceOffset) {}

ZtBitmapFont::~ZtBitmapFont() = default;

void ZtBitmapFont::store(const std::string& handle, std::shared_ptr<ZtBitmapFont> font) {
  storedFonts_[handle] = std::move(font);
}

std::shared_ptr<ZtBitmapFont> ZtBitmapFont::fetch(const std::string& handle) {
  auto it = storedFonts_.find(handle);
  return it == storedFonts_.end() ? nullptr : it->second;
}

void ZtBitmapFont::clearStore() { storedFonts_.clear(); }

ZtBitmapFont& ZtBitmapFont::loadAngelCode(std::shared_ptr<platform::BitmapData> image, std::string_view glyphFile) {
  dispose();
  if (!image) return *this;
  // The atlas is kept in one form only: coverage bytes with their size, or the image itself.
  // render picks its drawing call by whether fontImage_ is set.
  if (image->whiteCoverage(coverage_)) {
    atlasWidth_ = image->width();
    atlasHeight_ = image->height();
  } else {
    coverage_.clear();
    fontImage_ = std::move(image);
  }
  pugi::xml_document doc;
  if (!doc.load_buffer(glyphFile.data(), glyphFile.size())) {
    platform::trace("bitmap font: the glyph file is not XML");
    // The atlas stays loaded here, but with no glyphs and a height of 0 nothing is drawn.
    return *this;
  }
  fontHeight_ = doc.select_node("//common").node().attribute("lineHeight").as_int();
  pugi::xml_node chars = doc.select_node("//chars").node();
  for (pugi::xml_node c : chars.children("char")) {
    // A missing id reads as -1 and is skipped by the range check, which also keeps the later cast
    // and the + 1 within int.
    long long id = c.attribute("id").as_llong(-1);
    if (id < 0 || id > 0x10FFFF) continue;  // not a character
    GlyphParams g;
    g.rect = {c.attribute("x").as_int(), c.attribute("y").as_int(), c.attribute("width").as_int(),
              c.attribute("height").as_int()};
    g.xOffset = c.attribute("xoffset").as_int();
    g.yOffset = c.attribute("yoffset").as_int();
    g.xAdvance = c.attribute("xadvance").as_int();
    glyphs_[static_cast<char32_t>(id)] = g;
    numLetters_ = std::max(numLetters_, static_cast<int>(id) + 1);
  }
  return *this;
}

// The pointer refers into the glyph map, so it must not be kept across dispose or another
// loadAngelCode.
const GlyphParams* ZtBitmapFont::glyph(char32_t code) const {
  auto it = glyphs_.find(code);
  return it == glyphs_.end() ? nullptr : &it->second;
}

void ZtBitmapFont::render(platform::BitmapData& drawing, std::u32string_view text, unsigned, int x, int y,
                          int letterSpacing, double) const {
  if (!hasAtlas()) return;
  int pen = x;
  for (char32_t c : text) {
    const GlyphParams* g = glyph(c);
    if (!g) continue;
    // A glyph with an empty rectangle, such as a blank, copies nothing but still moves the pen
    // below.
    if (g->rect.width > 0 && g->rect.height > 0) {
      if (fontImage_) {
        drawing.copyPixels(*fontImage_, g->rect.x, g->rect.y, g->rect.width, g->rect.height, pen + g->xOffset,
                           y + g->yOffset, true);
      } else {
        drawing.mergeCoverage(coverage_.data(), atlasWidth_, atlasHeight_, g->rect.x, g->rect.y, g->rect.width,
                              g->rect.height, pen + g->xOffset, y + g->yOffset);
      }
    }
    pen += g->xAdvance + letterSpacing;
  }
}

int ZtBitmapFont::getTextWidth(std::u32string_view text, int letterSpacing, double fontScale) const {
  long long advance = 0;
  for (char32_t c : text) {
    if (const GlyphParams* g = glyph(c)) advance += g->xAdvance;
  }
  // The sum is scaled once and then rounded, so rounding errors do not add up per letter. Spacing
  // is not scaled: three letters with advances totalling 31, scale 0.5 and spacing 2 give 16 + 2 *
  // 2 = 20.
  int width = static_cast<int>(std::floor(static_cast<double>(advance) * fontScale + 0.5));
  if (text.size() > 1) width += static_cast<int>(text.size() - 1) * letterSpacing;
  return width;
}

void ZtBitmapFont::dispose() {
  if (fontImage_) fontImage_->dispose();
  fontImage_.reset();
  coverage_.clear();
  // clear alone keeps the vector's capacity; this asks for the memory back.
  coverage_.shrink_to_fit();
  atlasWidth_ = atlasHeight_ = 0;
  glyphs_.clear();
  numLetters_ = 0;
  fontHeight_ = 0;
}

}  // namespace pelloria
