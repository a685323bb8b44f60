// Texts of the art's text fields.
#include "utils/helpers/TextHelper.h"

#include "platform/display/TextField.h"
#include "ztBitmapFont/ZtTextField.h"

namespace pelloria {

// Writing and reading both find the field's kind by a cast at run time, first to the bitmap field,
// then to the native one, and use the first cast that succeeds. A null pointer fails both casts,
// so it is handled like an object that is not a text field.
bool TextHelper::setText(const std::shared_ptr<platform::DisplayObject>& field, const std::string& text) {
  if (auto bitmap = std::dynamic_pointer_cast<ZtTextField>(field)) {
    bitmap->setText(text);
    return true;
  }
  if (auto native = std::dynamic_pointer_cast<platform::TextField>(field)) {
    native->setText(text);
    return true;
  }
  return false;
}

std::string TextHelper::getText(const std::shared_ptr<platform::DisplayObject>& field) {
  if (auto bitmap = std::dynamic_pointer_cast<ZtTextField>(field)) return bitmap->text();
  if (auto native = std::dynamic_pointer_cast<platform::TextField>(field)) return native->text();
  return {};
}

}  // namespace pelloria
