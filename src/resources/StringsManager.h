// The language in force: restored from the "userLocale" store, switched by the player.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "tarnquill/utils/Service.h"

namespace platform {
class LocalStore;
}

namespace pelloria {

class StringsManager : public tarnquill::Service<StringsManager> {
 public:
  // The first manager constructed is `instance` until it is destroyed.
  StringsManager();
  virtual ~StringsManager();

  // The construction step after the constructor: fills the supported languages, opens the
  // store and restores the language. Only the first manager does anything.
  void setUp();

  // Switches to a supported language other than the one in force and stores it; none, the
  // current code or an unknown code changes nothing. The language's table is applied in
  // every case.
  void setLocale(const std::optional<std::string>& code);
  const std::string& currentLocale() const { return currentLocale_; }
  bool isLanguageStored() const { return isLanguageStored_; }
  void setIsLanguageStored(bool value) { isLanguageStored_ = value; }
  // Writes the language in force to the store and flushes it.
  void save();

 protected:
  virtual void initSupportedLocales(std::map<std::string, std::string>& locales);
  virtual void onLocaleChanged();
  void load();

  std::map<std::string, std::string> supportedLocales;  // code -> string table
  std::shared_ptr<platform::LocalStore> sharedObject;

 private:
  bool isLanguageStored_ = false;
  std::string currentLocale_;
  // Last: the object is current once the members above exist, and no longer before they go.
  Current current_{this, Takeover::first};
};

}  // namespace pelloria
