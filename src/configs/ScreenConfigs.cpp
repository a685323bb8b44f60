// The screen text lists: the walker that applies a list to a piece of art.
#include "configs/ScreenConfigs.h"

#include <exception>
#include <string>
#include <vector>

#include "data/DataTypes.h"
#include "fonts/AbstractFontsManager.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/display/TextField.h"
#include "resources/GameLocales.h"
#include "resources/StringsLibrary.h"
#include "resources/StringsManager.h"
#include "tarnquill/utils/ClassHelper.h"
#include "ztBitmapFont/ZtTextField.h"

namespace pelloria {

namespace {

// Fills the text fields of a piece of art from a list of dotted paths. A list name is parsed to
// JSON, each entry's path is split and walked down the display tree, and the last name serves both
// as the field's name and as the id of its string. Native fields are then handed to the fonts
// manager, while bitmap fields just take the text. Entries that lead nowhere are passed over
// without a trace. Pictures that carry words are swapped whole, by locale.
std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (true) {
    std::size_t dot = path.find('.', start);
    names.push_back(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    // The last name is pushed before this return, so the result holds at least one name, which
    // names.back() in applyEntry relies on: "a.b" gives "a" and "b", an empty path gives one empty
    // name.
    if (dot == std::string::npos) return names;
    start = dot + 1;
  }
}

bool isTextField(const std::shared_ptr<platform::DisplayObject>& o) {
  return std::dynamic_pointer_cast<ZtTextField>(o) || std::dynamic_pointer_cast<platform::TextField>(o);
}

// One entry: the field at the end of the path gets its text and becomes a bitmap text field.
void applyEntry(const std::shared_ptr<platform::Container>& clip, const std::string& path) {
  auto names = splitPath(path);
  std::shared_ptr<platform::Container> current = clip;
  for (std::size_t i = 0; i + 1 < names.size(); ++i) {
    auto child = current->getChildByName(names[i]);
    // An animation wrapper stands where the clip it wraps stood: go on inside that clip.
    if (auto wrapper = std::dynamic_pointer_cast<platform::Clip>(child)) {
      if (auto linked = wrapper->linkToClip()) child = linked;
    }
    current = std::dynamic_pointer_cast<platform::Container>(child);
    // A missing child, a plain leaf or a bitmap text field in the middle of the path ends the walk
    // and drops the entry.
    if (!current || std::dynamic_pointer_cast<ZtTextField>(current)) return;
  }
  const std::string& id = names.back();
  auto field = current->getChildByName(id);
  if (!field) return;
  if (!isTextField(field)) {
    // A clip of the same name around the text field.
    auto holder = std::dynamic_pointer_cast<platform::Container>(field);
    field = holder ? holder->getChildByName(id) : nullptr;
    if (!field || !isTextField(field)) return;
  }
  auto text = StringsLibrary::getString(id);
  if (auto bitmapField = std::dynamic_pointer_cast<ZtTextField>(field)) {
    // A field converted earlier only takes the new text, so a list can be applied to the same clip
    // again.
    if (text) bitmapField->setText(*text);
    return;
  }
  auto native = std::dynamic_pointer_cast<platform::TextField>(field);
  // The text goes in before the fonts manager takes the field over. An id without a string keeps
  // the art's own text, and the field is still handed over.
  if (text) native->setText(*text);
  if (auto* fonts = AbstractFontsManager::instance) fonts->replaceNativeTextField(native);
}

}  // namespace

void ScreenConfigs::changeAllTextFields(const std::shared_ptr<platform::Container>& clip, TextList list) {
  if (list.empty()) return;
  nlohmann::json parsed;
  try {
    parsed = DataTypes::createObjectFromEmbeddedClass(list);
  } catch (const DataFileError& e) {
    platform::trace("screen text list skipped: {}", e.what());
    return;
  }
  changeAllTextFieldsByConfig(clip, parsed);
}

void ScreenConfigs::changeAllTextFieldsByConfig(const std::shared_ptr<platform::Container>& clip,
                                                const nlohmann::json& list) {
  if (!clip || !list.is_array()) return;
  for (const auto& entry : list) {
    if (!entry.is_object()) continue;
    auto path = entry.find("textField");
    if (path == entry.end() || !path->is_string()) continue;
    applyEntry(clip, path->get<std::string>());
  }
}

void ScreenConfigs::translatePicture(const std::shared_ptr<platform::Container>& container, const std::string& prefix) {
  if (!container) {
    platform::trace("no picture container");
    return;
  }
  try {
    const auto* strings = StringsManager::instance;
    const std::string& locale = strings ? strings->currentLocale() : GameLocales::defaultLocale;
    // Prefix "title" and locale "en" ask for "title_en".
    auto picture = tarnquill::ClassHelper::createDisplayObjectByName(prefix + "_" + locale);
    if (!picture) return;
    // The old picture goes only once the new one exists, so a locale without a picture leaves the
    // container as it was.
    container->removeChildren();
    container->addChild(picture);
  } catch (const std::exception& e) {
    platform::trace("picture translation ERROR {}", e.what());
  }
}

}  // namespace pelloria
