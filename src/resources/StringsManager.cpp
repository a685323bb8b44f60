// The language in force and its store.
#include "resources/StringsManager.h"

#include "platform/store/LocalStore.h"
#include "resources/GameLocales.h"
#include "resources/StringsLibrary.h"

namespace pelloria {

namespace {
// Picks the locale and applies its string table. setUp has the map of supported locales filled,
// opens the store and calls load, which passes the stored code to setLocale. The map must be
// filled first, because setLocale ignores a code it lacks.
constexpr const char* kStoreName = "userLocale";
constexpr const char* kKey = "locale";
}  // namespace

StringsManager::StringsManager() : currentLocale_(GameLocales::defaultLocale) {}

StringsManager::~StringsManager() = default;

void StringsManager::setUp() {
  if (!current_.held()) return;
  initSupportedLocales(supportedLocales);
  sharedObject = platform::LocalStore::getLocal(kStoreName);
  load();
}

void StringsManager::initSupportedLocales(std::map<std::string, std::string>&) {}

void StringsManager::load() {
  std::optional<std::string> stored;
  if (sharedObject && sharedObject->has(kKey)) {
    isLanguageStored_ = true;
    auto value = sharedObject->get(kKey);
    if (value.is_string()) stored = value.get<std::string>();
  }
  setLocale(stored);
}

void StringsManager::setLocale(const std::optional<std::string>& code) {
  // An absent, unknown or unchanged code keeps the current locale, yet onLocaleChanged still runs,
  // so the default's table is applied at start-up too.
  if (code && *code != currentLocale_ && supportedLocales.count(*code)) {
    currentLocale_ = *code;
    save();
  }
  onLocaleChanged();
}

void StringsManager::onLocaleChanged() {
  auto it = supportedLocales.find(currentLocale_);
  if (it != supportedLocales.end()) StringsLibrary::setCurrentStrings(it->second);
  // With no stored choice found, the locale is written even when it did not change.
  if (!isLanguageStored_) save();
}

void StringsManager::save() {
  if (!sharedObject) return;
  sharedObject->set(kKey, currentLocale_);
  sharedObject->flush();
}

}  // namespace pelloria
