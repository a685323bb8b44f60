// The art checker: loads the packed libraries and the built-in art, and checks the class names,
// child paths, frame labels and text-list paths that the code asks for.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/TextField.h"

namespace platform {
class ClassRegistry;
struct ClipDefinition;
}  // namespace platform

namespace pelloria {
class AbstractFontsManager;
}

namespace pelloria::test {

class ArtCheck {
 public:
  // The files of a zip archive by name; none when the bytes are no archive.
  static std::optional<std::map<std::string, std::string>> unzip(const std::string& bytes);
  // Registers one archive as a library; false when it cannot be read or registered.
  static bool registerArchive(platform::ClassRegistry& registry, const std::string& library, const std::string& bytes);
  // Registers the built-in art (embedded) and every packed library in the folder; the names of
  // those that exist but could not be registered.
  static std::vector<std::string> loadAll(platform::ClassRegistry& registry, const std::filesystem::path& libraryDir);

  // The native text field at the end of a text-list path inside a class, by the art's
  // definitions (any frame); none with the reason in `why`.
  static std::optional<platform::TextFieldSettings> resolveTextPath(const platform::ClassRegistry& registry,
                                                                    const std::string& className,
                                                                    const std::string& path, std::string& why);

  // What is missing for one entry of the names the code asks for:
  // {"class": name, "children": [dotted paths], "labels": {path or "": [labels]}, "textLists": [lists]}.
  static std::vector<std::string> check(const platform::ClassRegistry& registry, const nlohmann::json& entry);

  // Lays every text of a list, in each of the string tables, out in its bitmap field of the
  // class: a text that loses characters or needs more lines than the field's height holds
  // is a problem, and so is a listed field without a bitmap font.
  static std::vector<std::string> fitProblems(const platform::ClassRegistry& registry, const std::string& className,
                                              const std::string& listName, const AbstractFontsManager& fonts,
                                              const std::vector<std::string>& tables);

  // The libraries a names file asks from ("libraries": [...]; empty means any).
  static std::vector<std::string> librariesOf(const nlohmann::json& namesFile);
};

}  // namespace pelloria::test
