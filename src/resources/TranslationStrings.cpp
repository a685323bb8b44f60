// This game's five string tables.
#include "resources/TranslationStrings.h"

#include "resources/GameLocales.h"

namespace pelloria {

// Enters five language codes with the names of their string tables into the caller's map; a code
// already there gets its table name replaced.
void TranslationStrings::initSupportedLocales(std::map<std::string, std::string>& locales) {
  locales[GameLocales::en] = stringsEng;
  locales[GameLocales::ru] = stringsRu;
  locales[GameLocales::es] = stringsEsp;
  locales[GameLocales::ua] = stringsUa;
  locales[GameLocales::pt] = stringsPt;
}

}  // namespace pelloria
