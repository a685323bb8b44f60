// The art checker.
#include "ArtCheck.h"

#include <zip.h>

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "data/EmbeddedFiles.h"
#include "fonts/AbstractFontsManager.h"
#include "resources/StringsLibrary.h"
#include "ztBitmapFont/ZtBitmapFont.h"
#include "ztBitmapFont/ZtTextLayout.h"
#include "platform/timeline/ClassRegistry.h"
#include "platform/timeline/ClipDefinition.h"

namespace pelloria::test {

namespace {

// Checks the art libraries against what the code expects of them: classes, children, frame labels,
// text fields, and whether the strings fit. Archives are unzipped in memory and registered first;
// the checks then only read the registry. Dotted child paths are resolved one clip at a time, and
// a failed step leaves its reason in a string that the caller reports. Problems are collected as
// text, so one run shows many at once, and an empty list means none were found. The fit check also
// switches the global string table and resets it at the end.
std::vector<std::string> split(const std::string& path) {
  std::vector<std::string> out;
  std::stringstream ss(path);
  std::string part;
  while (std::getline(ss, part, '.')) out.push_back(part);
  return out;
}

// The first child of that name wins. The pointer leads into the definition's own list, so it is
// valid only as long as the definition is.
const platform::ClipChild* childNamed(const platform::ClipDefinition& def, const std::string& name) {
  for (const auto& c : def.children)
    if (c.name == name) return &c;
  return nullptr;
}

// The definition reached by a dotted path of children (empty path: the class itself).
std::shared_ptr<const platform::ClipDefinition> walk(const platform::ClassRegistry& registry,
                                                     const std::string& className, const std::string& path,
                                                     std::string& why) {
  auto def = registry.clipDefinition(className);
  if (!def) {
    why = fmt::format("no clip class {}", className);
    return nullptr;
  }
  if (path.empty()) return def;
  for (const auto& name : split(path)) {
    const platform::ClipChild* child = childNamed(*def, name);
    if (!child) {
      why = fmt::format("{} has no child {} (path {})", def->name, name, path);
      return nullptr;
    }
    if (child->kind != platform::ClipChild::Kind::Class) {
      why = fmt::format("{}.{} is no clip (path {})", def->name, name, path);
      return nullptr;
    }
    // A child holds only the name of its class, so each step down the path needs another lookup in
    // the registry.
    auto next = registry.clipDefinition(child->className);
    if (!next) {
      why = fmt::format("{}.{} is of class {}, which is no clip class (path {})", def->name, name, child->className,
                        path);
      return nullptr;
    }
    // Moved on only now, because the messages above name the parent and the child pointer leads
    // into it.
    def = next;
  }
  return def;
}

}  // namespace

// Gives the archive's files by path, or nothing when the bytes are no zip. An entry that cannot be
// read is left out without failing the rest.
std::optional<std::map<std::string, std::string>> ArtCheck::unzip(const std::string& bytes) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the buffer. It reads straight from the caller's bytes, which
  // must stay alive until the archive is closed.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) return std::nullopt;
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (!archive) {
    // A failed open leaves the source with the caller, so it is freed here; after a successful
    // open the archive owns it and closing frees it.
    zip_source_free(source);
    return std::nullopt;
  }
  std::map<std::string, std::string> files;
  zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    if (!file) continue;
    std::string data(static_cast<std::size_t>(st.size), '\0');
    zip_int64_t got = zip_fread(file, data.data(), st.size);
    zip_fclose(file);
    // A short read or an error (-1) does not match the size, so a damaged file is dropped and not
    // kept in part. Of two entries with one name, the later stays.
    if (got == static_cast<zip_int64_t>(st.size)) files[st.name] = std::move(data);
  }
  zip_close(archive);
  return files;
}

// False when the bytes are no archive or when the registry answers with a negative number.
bool ArtCheck::registerArchive(platform::ClassRegistry& registry, const std::string& library,
                               const std::string& bytes) {
  auto files = unzip(bytes);
  if (!files) return false;
  // The reader below outlives this call, so it shares ownership of the files; its copies all use
  // the same map.
  auto shared = std::make_shared<std::map<std::string, std::string>>(std::move(*files));
  return registry.registerLibrary(library, [shared](const std::string& path) -> std::optional<std::string> {
    auto it = shared->find(path);
    if (it == shared->end()) return std::nullopt;
    return it->second;
  }) >= 0;
}

// Registers the built-in art first and then every .zip in the directory under its file name
// without the extension: "props.zip" becomes "props". Returns the names that failed.
std::vector<std::string> ArtCheck::loadAll(platform::ClassRegistry& registry, const std::filesystem::path& libraryDir) {
  std::vector<std::string> failed;
  if (auto builtin = EmbeddedFiles::find("builtin_art")) {
    if (!registerArchive(registry, "builtin", std::string(*builtin))) failed.push_back("builtin");
  }
  // With an error code these calls report failure without throwing; a missing directory just means
  // built-in art alone.
  std::error_code ec;
  if (!std::filesystem::is_directory(libraryDir, ec)) return failed;
  for (const auto& entry : std::filesystem::directory_iterator(libraryDir, ec)) {
    if (entry.path().extension() != ".zip") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string name = entry.path().stem().string();
    if (!registerArchive(registry, name, ss.str())) failed.push_back(name);
  }
  return failed;
}

std::optional<platform::TextFieldSettings> ArtCheck::resolveTextPath(const platform::ClassRegistry& registry,
                                                                     const std::string& className,
                                                                     const std::string& path, std::string& why) {
  auto names = split(path);
  // An empty path splits into no names, and taking the last name further down would then be
  // undefined.
  if (names.empty()) {
    why = "empty path";
    return std::nullopt;
  }
  std::string parents;
  // Joins all names but the last: "panel.box.title" gives "panel.box". A single name leaves this
  // empty, which stands for the class itself.
  for (std::size_t i = 0; i + 1 < names.size(); ++i) parents += (i ? "." : "") + names[i];
  auto def = walk(registry, className, parents, why);
  if (!def) return std::nullopt;
  const std::string& id = names.back();
  const platform::ClipChild* field = childNamed(*def, id);
  if (field && field->kind == platform::ClipChild::Kind::Class) {
    // A clip of the same name around the text field.
    auto holder = registry.clipDefinition(field->className);
    // Looks just one level into the holder, for a child of the same name again.
    field = holder ? childNamed(*holder, id) : nullptr;
  }
  if (!field || field->kind != platform::ClipChild::Kind::Text) {
    why = fmt::format("{}: {} finds no text field in {}", path, id, def->name);
    return std::nullopt;
  }
  return field->text;
}

// Without a class there is nothing to look into, so those two cases return at once. Later problems
// are collected, and the checks go on to the next item.
std::vector<std::string> ArtCheck::check(const platform::ClassRegistry& registry, const nlohmann::json& entry) {
  std::vector<std::string> problems;
  if (!entry.is_object() || !entry.contains("class") || !entry["class"].is_string()) {
    problems.push_back("an entry without a class: " + entry.dump());
    return problems;
  }
  const std::string cls = entry["class"].get<std::string>();
  if (!registry.hasClass(cls)) {
    problems.push_back("no class " + cls);
    return problems;
  }
  std::string why;
  if (auto children = entry.find("children"); children != entry.end() && children->is_array()) {
    for (const auto& path : *children) {
      if (!path.is_string()) continue;
      auto parts = split(path.get<std::string>());
      std::string parents;
      for (std::size_t i = 0; i + 1 < parts.size(); ++i) parents += (i ? "." : "") + parts[i];
      auto def = walk(registry, cls, parents, why);
      if (!def) {
        // The parents on the path must be clips, but the last name may be a child of any kind.
        problems.push_back(why);
      } else if (!parts.empty() && !childNamed(*def, parts.back())) {
        problems.push_back(fmt::format("{}: no child {} in {}", cls, path.get<std::string>(), def->name));
      }
    }
  }
  if (auto labels = entry.find("labels"); labels != entry.end() && labels->is_object()) {
    for (const auto& [path, list] : labels->items()) {
      auto def = walk(registry, cls, path, why);
      if (!def) {
        problems.push_back(why);
        continue;
      }
      // Frames count from 1, so a result below 1 means the label does not exist.
      for (const auto& label : list)
        if (label.is_string() && def->frameOfLabel(label.get<std::string>()) < 1)
          problems.push_back(
              fmt::format("{}: {} has no label {}", cls, path.empty() ? cls : path, label.get<std::string>()));
    }
  }
  if (auto lists = entry.find("textLists"); lists != entry.end() && lists->is_array()) {
    for (const auto& listName : *lists) {
      if (!listName.is_string()) continue;
      auto text = EmbeddedFiles::find(listName.get<std::string>());
      // Parsing without exceptions turns bad JSON into a discarded value, and an absent file gives
      // null. Neither is an array, so both end in the same message.
      auto list = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
      if (!list.is_array()) {
        problems.push_back("no text list " + listName.get<std::string>());
        continue;
      }
      for (const auto& e : list) {
        if (!e.is_object() || !e.contains("textField") || !e["textField"].is_string()) continue;
        if (!resolveTextPath(registry, cls, e["textField"].get<std::string>(), why))
          problems.push_back(fmt::format("{} on {}: {}", listName.get<std::string>(), cls, why));
      }
    }
  }
  return problems;
}

std::vector<std::string> ArtCheck::fitProblems(const platform::ClassRegistry& registry, const std::string& cls,
                                               const std::string& listName, const AbstractFontsManager& fonts,
                                               const std::vector<std::string>& tables) {
  std::vector<std::string> problems;
  auto text = EmbeddedFiles::find(listName);
  auto list = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!list.is_array()) return problems;  // the names check reports it
  // Counts characters other than blanks, tabs and line breaks. The layout adds and drops blanks,
  // so "ab" may come back as "ab "; whole lengths would then differ although nothing was lost.
  auto ink = [](const std::u32string& t) {
    std::size_t n = 0;
    for (char32_t c : t) n += c != U' ' && c != U'\n' && c != U'\r' && c != U'\t';
    return n;
  };
  for (const auto& e : list) {
    if (!e.is_object() || !e.contains("textField") || !e["textField"].is_string()) continue;
    const std::string path = e["textField"].get<std::string>();
    std::string why;
    auto field = resolveTextPath(registry, cls, path, why);
    if (!field) continue;  // the names check reports it
    // Bold is part of the font's name, and the size is cut to a whole number for the lookup.
    auto font = fonts.getBitmapFont(field->font + (field->bold ? " bold" : ""), static_cast<int>(field->size));
    if (!font) {
      problems.push_back(fmt::format("{}.{}: no bitmap font for {}{} {}", cls, path, field->font,
                                     field->bold ? " bold" : "", field->size));
      continue;
    }
    // Without a dot, rfind gives npos, and npos + 1 wraps to 0, so the whole path is the id.
    const std::string id = path.substr(path.rfind('.') + 1);
    for (const auto& table : tables) {
      // The current table is global, so it is reset before each one is set.
      StringsLibrary::reset();
      StringsLibrary::setCurrentStrings(table);
      auto value = StringsLibrary::getString(id);
      if (!value) continue;  // the string tables' check reports it
      ZtTextLayout::Settings s;
      // Keeps the width at 1 or more, even for a field narrower than one pixel.
      s.fieldWidth = std::max(1, static_cast<int>(field->width));
      s.multiLine = field->multiline;
      s.wordWrap = field->wordWrap;
      // The field's own spacing and the font's offset add up.
      s.letterSpacing = static_cast<int>(field->letterSpacing) + font->letterSpaceOffset();
      const auto source = ZtTextLayout::decode(*value);
      const auto layout = ZtTextLayout::make(*font, source, s);
      std::size_t shown = 0;
      for (const auto& line : layout.lines) shown += ink(line);
      // A title that shrinks into its field always shows whole.
      const bool shrinks = field->shrinkToFit && !field->multiline;
      // Dropped words and cut letters both show up as fewer characters than the source has.
      if (!shrinks && shown != ink(source))
        problems.push_back(
            fmt::format("{}: \"{}\" does not fit {}.{} ({} px wide)", table, *value, cls, path, field->width));
      // Lines are counted at the font's full height, with 4 px of slack: two lines of 20 pass in a
      // field 36 high but not in one of 35. Shrinking titles are checked here too.
      const double height = static_cast<double>(layout.lines.size()) * font->getFontHeight();
      if (height > field->height + 4)
        problems.push_back(fmt::format("{}: \"{}\" needs {} px, {}.{} is {} px high", table, *value, height, cls, path,
                                       field->height));
    }
  }
  StringsLibrary::reset();
  return problems;
}

// A names file without a list of libraries gives an empty result, and entries that are not strings
// are skipped.
std::vector<std::string> ArtCheck::librariesOf(const nlohmann::json& namesFile) {
  std::vector<std::string> out;
  if (auto libs = namesFile.find("libraries"); libs != namesFile.end() && libs->is_array())
    for (const auto& l : *libs)
      if (l.is_string()) out.push_back(l.get<std::string>());
  return out;
}

}  // namespace pelloria::test
