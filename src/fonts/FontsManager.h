// This game's ten bitmap fonts and the native font names they stand for.
#pragma once

#include "fonts/AbstractFontsManager.h"

namespace pelloria {

class FontsManager : public AbstractFontsManager {
 public:
  FontsManager();

  // The embedded atlas and glyph file of a font key ("text30_0_png", "text30_fnt").
  static std::string imageName(const std::string& key) { return key + "_0_png"; }
  static std::string configName(const std::string& key) { return key + "_fnt"; }

 protected:
  std::shared_ptr<platform::BitmapData> fontImage(const std::string& key) const override;
  std::string fontGlyphFile(const std::string& key) const override;
};

}  // namespace pelloria
