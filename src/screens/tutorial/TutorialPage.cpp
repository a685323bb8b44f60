// The tutorials' art pages.
#include "screens/tutorial/TutorialPage.h"

#include <optional>
#include <string>

#include "configs/ScreenConfigs.h"
#include "data/tutorial/TutorialManager.h"
#include "platform/core/Trace.h"
#include "platform/display/Container.h"
#include "resources/GameLocales.h"
#include "resources/StringsManager.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

namespace {

// The language in force.
std::string currentLocale() {
  const StringsManager* strings = StringsManager::instance;
  return strings ? strings->currentLocale() : GameLocales::defaultLocale;
}

// A new page clip of the class, or none.
std::shared_ptr<platform::Container> createPage(const std::optional<std::string>& className) {
  // A record without a page class gives null silently, and so does a class the art lacks. Only art
  // that exists but is not a container leaves a trace.
  if (!className) return nullptr;
  auto art = tarnquill::ClassHelper::createDisplayObjectByName(*className);
  if (!art) return nullptr;
  auto page = std::dynamic_pointer_cast<platform::Container>(art);
  if (!page) platform::trace("tutorial page {} is no clip", *className);
  return page;
}

// The language is stamped even when there is no clip or the list is empty, so a page without texts
// counts as up to date and isn't gone through again at each call.
void applyTexts(Tutorial::Page& page, Tutorial::TextList list) {
  if (page.clip && !list.empty()) ScreenConfigs::changeAllTextFields(page.clip, list);
  page.locale = currentLocale();
}

}  // namespace

void TutorialPage::initAll(TutorialManager& manager) {
  for (const auto& tutorial : manager.tutorials()) init(*tutorial);
}

void TutorialPage::init(Tutorial& tutorial) {
  Tutorial::Page& page = tutorial.page();
  page.clip = createPage(tutorial.pageClassName());
  // A new page carries none of the texts applied before.
  page.locale.clear();
  if (page.clip && page.locale != currentLocale()) applyTexts(page, tutorial.textList());
}

// Compares the language stamped on the page with the one in force: a page stamped "en" and asked
// for under "de" gets its texts written anew, and the next call under "de" leaves it alone. The
// clip itself stays the same object, so holders of it see the new texts.
std::shared_ptr<platform::Container> TutorialPage::clip(Tutorial& tutorial) {
  Tutorial::Page& page = tutorial.page();
  if (page.clip && page.locale != currentLocale()) applyTexts(page, tutorial.textList());
  return page.clip;
}

std::shared_ptr<platform::Container> TutorialPage::levelClip(TutorialStartLevelCustom& tutorial) {
  Tutorial::Page& page = tutorial.levelPage();
  // Null after a failed creation too, so the next call tries again.
  if (!page.clip) {
    page.clip = createPage(tutorial.levelPageClassName());
    if (page.clip) applyTexts(page, tutorial.levelTextList());
  }
  return page.clip;
}

}  // namespace pelloria
