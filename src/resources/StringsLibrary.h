// The lookup table from string id to text of the language in force.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pelloria {

class StringsLibrary {
 public:
  // The text of the id in the tables applied so far, or none.
  static std::optional<std::string> getString(std::string_view id);
  // Applies a string table (the name of its embedded file): its texts overwrite the ones of the
  // same ids; ids it lacks keep their earlier texts. The table applied last is not read again.
  static void setCurrentStrings(const std::string& table);
  static const std::string& currentStrings() { return currentStrings_; }
  // Forgets every text and the table applied last (a new run, or a test starting over).
  static void reset();

 private:
  static inline std::string currentStrings_;
  static inline std::map<std::string, std::string, std::less<>> library;
};

}  // namespace pelloria
