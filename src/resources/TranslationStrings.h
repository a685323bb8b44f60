// This game's five string tables.
#pragma once

#include "resources/StringsManager.h"

namespace pelloria {

// Supplies the base manager with this game's languages through a virtual hook. The base asks from
// setUp(), not from its constructor, where the call could not reach this override.
class TranslationStrings : public StringsManager {
 public:
  static constexpr const char* stringsEng = "strings_eng_config";
  static constexpr const char* stringsRu = "strings_rus_config";
  static constexpr const char* stringsEsp = "strings_es_config";
  static constexpr const char* stringsUa = "strings_ua_config";
  static constexpr const char* stringsPt = "strings_pt_config";

 protected:
  void initSupportedLocales(std::map<std::string, std::string>& locales) override;
};

}  // namespace pelloria
