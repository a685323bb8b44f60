// The bitmap fonts registered under the art's native font names, and the swap of a native
// text field for a bitmap text field in its place.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tarnquill/utils/Service.h"

namespace platform {
class BitmapData;
class TextField;
}  // namespace platform

namespace pelloria {

class ZtBitmapFont;
class ZtTextField;

class AbstractFontsManager : public tarnquill::Service<AbstractFontsManager> {
 public:
  // An entry of the font table: a native font name with " bold" when bold and the size in
  // points, the key of the bitmap font that draws it, and the font's letter-space offset.
  struct FontEntry {
    std::string bitmapFontClass;
    std::string fontName;
    std::optional<int> letterSpace;
  };

  AbstractFontsManager();
  virtual ~AbstractFontsManager();

  // Loads each font of the table once and registers it under its native names.
  void init();
  // The font registered for a native font name (any case) and size, or none.
  std::shared_ptr<ZtBitmapFont> getBitmapFont(const std::string& fontName, int size) const;
  // A bitmap text field copying the native one, or none (traced) when no font matches.
  std::shared_ptr<ZtTextField> createBitmapTextField(const platform::TextField& native) const;
  // The bitmap text field in the native one's place among its siblings, or none.
  std::shared_ptr<ZtTextField> replaceNativeTextField(const std::shared_ptr<platform::TextField>& native) const;

  const std::vector<FontEntry>& config() const { return fontsConfig; }

 protected:
  // The atlas and the glyph file of a key.
  virtual std::shared_ptr<platform::BitmapData> fontImage(const std::string& key) const = 0;
  virtual std::string fontGlyphFile(const std::string& key) const = 0;

  std::vector<FontEntry> fontsConfig;
  std::map<std::string, std::shared_ptr<ZtBitmapFont>> fontsLibrary;  // lower-case names

 private:
  // Last: the object is current once the members above exist, and no longer before they go.
  Current current_{this};
};

}  // namespace pelloria
