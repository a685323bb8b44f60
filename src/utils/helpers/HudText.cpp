// Texts of the play screen in either kind of text field.
#include "utils/helpers/HudText.h"

#include "fonts/AbstractFontsManager.h"
#include "platform/display/Container.h"
#include "platform/display/TextField.h"
#include "ztBitmapFont/ZtTextField.h"

namespace pelloria {

namespace {
// Finds a text field by name and lets callers use it without knowing whether it is a bitmap or a
// native one. find locates the field and, where a fonts manager exists, swaps a native field for
// its bitmap replacement; the other methods test the actual type on use. With nothing found the
// result is empty: setters do nothing, text is empty and visible is false.
bool isText(const std::shared_ptr<platform::DisplayObject>& object) {
  return std::dynamic_pointer_cast<ZtTextField>(object) || std::dynamic_pointer_cast<platform::TextField>(object);
}
}  // namespace

HudText HudText::find(const std::shared_ptr<platform::Container>& container, std::string_view name) {
  if (!container) return {};
  auto field = container->getChildByName(name);
  if (field && !isText(field)) {
    // A match that is not a text is taken as a holder, searched for a child of the same name.
    auto holder = std::dynamic_pointer_cast<platform::Container>(field);
    field = holder ? holder->getChildByName(name) : nullptr;
  }
  if (!field || !isText(field)) return {};
  if (auto native = std::dynamic_pointer_cast<platform::TextField>(field)) {
    if (auto* fonts = AbstractFontsManager::instance) {
      // Without a replacement the native field stays in use.
      if (auto bitmap = fonts->replaceNativeTextField(native)) field = bitmap;
    }
  }
  return HudText(field);
}

void HudText::setText(const std::string& text) const {
  if (auto bitmap = std::dynamic_pointer_cast<ZtTextField>(field_)) {
    bitmap->setText(text);
  } else if (auto native = std::dynamic_pointer_cast<platform::TextField>(field_)) {
    native->setText(text);
  }
}

std::string HudText::text() const {
  if (auto bitmap = std::dynamic_pointer_cast<ZtTextField>(field_)) return bitmap->text();
  if (auto native = std::dynamic_pointer_cast<platform::TextField>(field_)) return native->text();
  return {};
}

void HudText::setVisible(bool on) const {
  if (field_) field_->setVisible(on);
}

bool HudText::visible() const { return field_ && field_->visible(); }

}  // namespace pelloria
