// The bitmap fonts under their native names, and native text fields swapped for bitmap ones.
#include "fonts/AbstractFontsManager.h"

#include <cctype>
#include <cmath>

#include "platform/core/Trace.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Container.h"
#include "platform/display/TextField.h"
#include "ztBitmapFont/ZtBitmapFont.h"
#include "ztBitmapFont/ZtTextAlign.h"
#include "ztBitmapFont/ZtTextField.h"

namespace pelloria {

namespace {
std::string lower(std::string text) {
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char may hold for bytes above 0x7F.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}
}  // namespace

AbstractFontsManager::AbstractFontsManager() {}

AbstractFontsManager::~AbstractFontsManager() = default;

void AbstractFontsManager::init() {
  for (const auto& entry : fontsConfig) {
    // Fonts are kept in a store shared by class name, so several entries naming the same class
    // load it once and share one object.
    auto font = ZtBitmapFont::fetch(entry.bitmapFontClass);
    if (!font) {
      font = std::make_shared<ZtBitmapFont>(entry.letterSpace.value_or(0));
      auto image = fontImage(entry.bitmapFontClass);
      // A missing atlas is only traced: the font is still loaded without an image, stored and
      // listed.
      if (!image) platform::trace("bitmap font {}: no atlas", entry.bitmapFontClass);
      font->loadAngelCode(image, fontGlyphFile(entry.bitmapFontClass));
      ZtBitmapFont::store(entry.bitmapFontClass, font);
    }
    // Keys are in lower case so that lookups ignore it. getBitmapFont adds a blank and the size,
    // so an entry's name must end that way to be found.
    fontsLibrary[lower(entry.fontName)] = font;
  }
}

std::shared_ptr<ZtBitmapFont> AbstractFontsManager::getBitmapFont(const std::string& fontName, int size) const {
  // "Arial bold" at size 24 is looked up as "arial bold 24". The size must match exactly; no
  // nearest size is tried.
  auto it = fontsLibrary.find(lower(fontName) + " " + std::to_string(size));
  return it == fontsLibrary.end() ? nullptr : it->second;
}

std::shared_ptr<ZtTextField> AbstractFontsManager::createBitmapTextField(const platform::TextField& native) const {
  const std::string name = native.font() + (native.bold() ? " bold" : "");
  const double points = native.size();
  // The fraction is cut off, so 24.7 looks for size 24. Values that are not finite or reach 1e6
  // become 0, because converting a double outside int's range is undefined.
  const int size = std::isfinite(points) && std::fabs(points) < 1e6 ? static_cast<int>(points) : 0;
  auto font = getBitmapFont(name, size);
  if (!font) {
    platform::trace("Can't find BitmapFont <{} {}>\nin TF:{}", name, size, native.name());
    return nullptr;
  }
  auto field = std::make_shared<ZtTextField>(font);
  field->setX(native.x());
  field->setY(native.y());
  // The box as the art drew it; a scale of the native field at this moment is not the layout's.
  field->setWidth(native.settings().width);
  field->setFixedWidth(true);
  field->setMultiLine(native.multiline());
  field->setWordWrap(native.wordWrap());
  field->setShrinkToFit(native.settings().shrinkToFit);
  field->setColor(native.color());
  // Other alignments leave the new field at its default.
  if (native.align() == platform::TextAlign::Center) field->setAlignment(ZtTextAlign::CENTER);
  else if (native.align() == platform::TextAlign::Right) field->setAlignment(ZtTextAlign::RIGHT);
  const double spacing = native.letterSpacing();
  const int whole = std::isfinite(spacing) && std::fabs(spacing) < 1e6 ? static_cast<int>(spacing) : 0;
  // The field's own spacing, cut to a whole number, is added to the font's offset: 2 and -1 give
  // 1.
  field->setLetterSpacing(whole + font->letterSpaceOffset());
  field->setText(native.text());
  const double box = native.settings().height;
  // An unusable or non-positive height is passed as 0; others are rounded, so 30.6 gives 31.
  field->setBoxHeight(std::isfinite(box) && box > 0 && box < 1e6 ? static_cast<int>(std::lround(box)) : 0);
  field->setName(native.name());
  field->setRotation(native.rotation());
  return field;
}

std::shared_ptr<ZtTextField> AbstractFontsManager::replaceNativeTextField(
    const std::shared_ptr<platform::TextField>& native) const {
  if (!native) return nullptr;
  auto field = createBitmapTextField(*native);
  // Without a matching font the native field stays where it is, and the caller gets null.
  if (!field) return nullptr;
  if (platform::Container* parent = native->parent()) {
    // The new field is inserted while the native one is still a child, because its index is
    // needed. At index 3 the new field takes 3, the native one moves to 4 and is then removed, so
    // the drawing order is kept.
    parent->addChildAt(field, parent->getChildIndex(native.get()));
    parent->removeChild(native.get());
  }
  return field;
}

}  // namespace pelloria
