// This game's ten bitmap fonts.
#include "fonts/FontsManager.h"

#include "data/EmbeddedFiles.h"
#include "platform/display/BitmapData.h"

namespace pelloria {

// Fills the font table with sixteen native names that share ten font keys, and turns a key into
// its embedded atlas or glyph text through the names built in the header.
FontsManager::FontsManager() {
  fontsConfig = {
      {"headersOutline38", "Fry Pro 38", 0},
      {"headersOutline50", "Fry Pro 50", 0},
      {"headersOutline66", "Fry Pro 66", 0},
      {"headers30", "Fry Pro 30", 0},
      {"headers40", "Fry Pro 40", 0},
      {"headers50", "Fry 50", 0},
      {"headerNumbers60", "Fry Pro 60", 0},
      {"text30", "Tekton Pro bold 30", std::nullopt},
      {"text30", "Tekton Pro Bold bold 30", std::nullopt},
      {"text40", "Tekton Pro bold 40", std::nullopt},
      {"text40", "Tekton Pro Bold bold 40", std::nullopt},
      {"text50", "Tekton Pro bold 50", std::nullopt},
      {"text50", "Tekton Pro Bold bold 50", std::nullopt},
      {"text30", "Tekton Pro 30", std::nullopt},
      {"text40", "Tekton Pro 40", std::nullopt},
      {"text50", "Tekton Pro 50", std::nullopt},
  };
}

// An atlas that is not embedded gives null; otherwise the bytes are decoded anew on each call, as
// nothing is cached here.
std::shared_ptr<platform::BitmapData> FontsManager::fontImage(const std::string& key) const {
  auto bytes = EmbeddedFiles::find(imageName(key));
  if (!bytes) return nullptr;
  return platform::BitmapData::decode(bytes->data(), bytes->size());
}

// A glyph file that is not embedded gives an empty string, so the caller tests for emptiness.
std::string FontsManager::fontGlyphFile(const std::string& key) const {
  auto text = EmbeddedFiles::find(configName(key));
  return text ? std::string(*text) : std::string();
}

}  // namespace pelloria
