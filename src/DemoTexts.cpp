// The demo's texts in bitmap fonts, in all five languages.
#include "DemoTexts.h"

#include <string>

#include "configs/ScreenConfigs.h"
#include "fonts/FontsManager.h"
#include "platform/display/Container.h"
#include "platform/display/TextField.h"
#include "resources/GameLocales.h"
#include "resources/StringsLibrary.h"
#include "resources/TranslationStrings.h"

namespace pelloria {

namespace {

// The code is compared with the current locale, the table goes to StringsLibrary, and nameId names
// the text field that shows the language's own name.
struct Language {
  const char* code;
  const char* table;
  const char* nameId;
};
// The order here is both the order of the rows on screen and the order in which switchLanguage()
// steps.
const Language kLanguages[] = {
    {GameLocales::en, TranslationStrings::stringsEng, "langEnglish"},
    {GameLocales::ru, TranslationStrings::stringsRu, "langRussian"},
    {GameLocales::es, TranslationStrings::stringsEsp, "langEspanol"},
    {GameLocales::ua, TranslationStrings::stringsUa, "langUkrainian"},
    {GameLocales::pt, TranslationStrings::stringsPt, "langPortugues"},
};

// The name doubles as the first text, so a field that has not been texted yet shows its id.
// ScreenConfigs is later given the same name to find the field by.
std::shared_ptr<platform::TextField> field(const std::string& name, const char* font, double size, bool bold,
                                           platform::TextAlign align, uint32_t color, double x, double y,
                                           double width) {
  platform::TextFieldSettings s;
  s.font = font;
  s.size = size;
  s.bold = bold;
  s.align = align;
  s.color = color;
  s.width = width;
  // Leaves room above and below the letters: size 50 gives a height of 65, size 30 gives 39.
  s.height = size * 1.3;
  s.text = name;
  auto f = std::make_shared<platform::TextField>(s);
  f->setName(name);
  f->setX(x);
  f->setY(y);
  return f;
}

}  // namespace

DemoTexts::DemoTexts(platform::Container& view) {
  // Managers that already exist are used as they are, and strings_ or fonts_ then stays null.
  // Those made here are owned by this object and end with it.
  if (!StringsManager::instance()) {
    strings_ = std::make_unique<TranslationStrings>();
    strings_->setUp();
  }
  if (!AbstractFontsManager::instance()) {
    fonts_ = std::make_unique<FontsManager>();
    fonts_->init();
  }
  const auto center = platform::TextAlign::Center;
  heading_ = std::make_shared<platform::Container>();
  heading_->setName("heading");
  heading_->addChild(field("titleTextLanguage", "Fry Pro", 50, false, center, 0xFFD54F, 60, 600, 680));
  heading_->addChild(field("loadingText", "Tekton Pro", 30, true, center, 0xFFFFFF, 60, 672, 680));
  view.addChild(heading_);
  // Kept as a member because switchLanguage() texts the same two fields again. The names must
  // equal those given to field() above.
  headingList_ = nlohmann::json::array({{{"textField", "titleTextLanguage"}}, {{"textField", "loadingText"}}});
  ScreenConfigs::changeAllTextFieldsByConfig(heading_, headingList_);

  // One line per language, each texted from its own table.
  double y = 950;
  for (const auto& language : kLanguages) {
    auto row = std::make_shared<platform::Container>();
    row->setName(std::string("row_") + language.code);
    row->addChild(field(language.nameId, "Fry Pro", 30, false, platform::TextAlign::Left, 0xFFD54F, 50, y, 230));
    row->addChild(field("confirmExitPopupTitle", "Tekton Pro", 30, true, platform::TextAlign::Left, 0xFFFFFF, 280, y,
                        480));
    view.addChild(row);
    // The current table is shared state, so it has to be set before the row is texted. The rows
    // start at y 950 and step by 40, just clear of the 39 high fields.
    StringsLibrary::setCurrentStrings(language.table);
    ScreenConfigs::changeAllTextFieldsByConfig(
        row, nlohmann::json::array({{{"textField", language.nameId}}, {{"textField", "confirmExitPopupTitle"}}}));
    rows_.push_back(row);
    y += 40;
  }
  // Back to the texts of the language in force.
  for (const auto& language : kLanguages)
    if (StringsManager::instance() && StringsManager::instance()->currentLocale() == language.code)
      StringsLibrary::setCurrentStrings(language.table);
}

// Defined here, where the managers' full types are included; the header only declares them, and
// unique_ptr needs the full type to delete.
DemoTexts::~DemoTexts() = default;

// Only the heading follows the switch. The rows keep the texts they got from their own tables.
void DemoTexts::switchLanguage() {
  auto* strings = StringsManager::instance();
  if (!strings) return;
  // Stays 0, the first language, when the current locale matches no entry. From the last one,
  // index 4, (4 + 1) % 5 also leads back to 0.
  std::size_t next = 0;
  for (std::size_t i = 0; i < std::size(kLanguages); ++i)
    if (strings->currentLocale() == kLanguages[i].code) next = (i + 1) % std::size(kLanguages);
  strings->setLocale(std::string(kLanguages[next].code));
  ScreenConfigs::changeAllTextFieldsByConfig(heading_, headingList_);
}

}  // namespace pelloria
