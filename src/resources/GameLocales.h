// The game's five languages and the one in force until a stored or chosen one replaces it.
#pragma once

#include <string>

namespace pelloria {

struct GameLocales {
  static constexpr const char* en = "eng";
  static constexpr const char* ru = "rus";
  static constexpr const char* ua = "ua";
  static constexpr const char* es = "es";
  static constexpr const char* pt = "pt";
  static inline std::string defaultLocale = en;
};

}  // namespace pelloria
