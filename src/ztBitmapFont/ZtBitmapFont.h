// A bitmap font: one atlas image and the glyph table read from its AngelCode XML glyph file.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ztBitmapFont/GlyphParams.h"

namespace platform {
class BitmapData;
}

namespace pelloria {

class ZtBitmapFont {
 public:
  explicit ZtBitmapFont(int letterSpaceOffset = 0);
  ~ZtBitmapFont();

  // The process-wide font store: keep and find a font by handle; none for an unknown handle.
  static void store(const std::string& handle, std::shared_ptr<ZtBitmapFont> font);
  static std::shared_ptr<ZtBitmapFont> fetch(const std::string& handle);
  // Tests and a new run: forgets every stored font.
  static void clearStore();

  // Resets the font, then, with an image, takes it as the atlas and reads the glyph file.
  ZtBitmapFont& loadAngelCode(std::shared_ptr<platform::BitmapData> image, std::string_view glyphFile);

  // Copies the text's glyphs into the drawing with the pen starting at (x, y); characters
  // without a glyph are skipped. Colour and angle are the field's business, not applied here.
  void render(platform::BitmapData& drawing, std::u32string_view text, unsigned colour, int x, int y, int letterSpacing,
              double angle = 0) const;
  // The advances of the characters that have glyphs, scaled and rounded, plus the letter
  // spacing between every two characters.
  int getTextWidth(std::u32string_view text, int letterSpacing = 0, double fontScale = 1) const;
  int getFontHeight() const { return fontHeight_; }
  // Highest character code with a glyph + 1.
  int numLetters() const { return numLetters_; }
  int letterSpaceOffset() const { return letterSpaceOffset_; }
  const GlyphParams* glyph(char32_t code) const;
  // The atlas as an image; none for an atlas of white glyphs, which is kept as its alpha alone
  // (a quarter of the pixels' bytes, drawn the same).
  const std::shared_ptr<platform::BitmapData>& fontImage() const { return fontImage_; }
  // Whether the font has an atlas, in either form.
  bool hasAtlas() const { return fontImage_ || !coverage_.empty(); }
  // Releases the atlas and the glyph table.
  void dispose();

 private:
  static inline std::map<std::string, std::shared_ptr<ZtBitmapFont>> storedFonts_;
  std::shared_ptr<platform::BitmapData> fontImage_;
  std::vector<uint8_t> coverage_;
  int atlasWidth_ = 0;
  int atlasHeight_ = 0;
  std::unordered_map<char32_t, GlyphParams> glyphs_;
  int numLetters_ = 0;
  int fontHeight_ = 0;
  int letterSpaceOffset_ = 0;
};

}  // namespace pelloria
