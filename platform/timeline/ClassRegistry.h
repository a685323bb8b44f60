// The class space of the art: class name to clip, graphic or sound, and instances by name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/SvgSource.h"
#include "platform/timeline/ClipDefinition.h"

namespace platform {

// The bytes of a file a library holds, by its path inside the library; none when absent.
using LibraryFiles = std::function<std::optional<std::string>(const std::string& path)>;

// A sound class: its file in the library, read when the sound is first played.
struct SoundClass {
  std::string name;
  std::string library;
  std::string file;
  LibraryFiles files;
  std::optional<std::string> bytes() const { return files ? files(file) : std::nullopt; }
};

class ClassRegistry {
 public:
  enum class Kind { None, Clip, Graphic, Sound };

  // The one registry of the run; set by the constructor, cleared by the destructor.
  static ClassRegistry* instance;

  ClassRegistry();
  ~ClassRegistry();
  ClassRegistry(const ClassRegistry&) = delete;
  ClassRegistry& operator=(const ClassRegistry&) = delete;

  // Reads the library's "symbols.json" through `files` and registers its classes. The files
  // are kept and read on first use (SVG at the first instance, sounds when played). Returns
  // the number of classes registered, or -1 (traced) when the file is missing or unreadable.
  int registerLibrary(const std::string& library, LibraryFiles files);
  // The same from symbols text already read.
  int registerSymbols(const std::string& library, std::string_view symbolsJson, LibraryFiles files);

  // The first definition of a class wins; a later one is traced and ignored.
  bool defineClip(ClipDefinition definition);
  bool defineGraphic(const std::string& name, std::shared_ptr<const SvgSource> source);
  bool defineSound(SoundClass sound);

  Kind kindOf(std::string_view name) const;
  bool hasClass(std::string_view name) const { return kindOf(name) != Kind::None; }
  std::vector<std::string> classNames() const;

  // A new instance of a clip or graphic class; none (no trace) for an unknown or sound class.
  std::shared_ptr<DisplayObject> create(std::string_view name) const;
  template <class T>
  std::shared_ptr<T> createAs(std::string_view name) const {
    return std::dynamic_pointer_cast<T>(create(name));
  }
  std::shared_ptr<const ClipDefinition> clipDefinition(std::string_view name) const;
  // The graphic's SVG, read from its library at the first call; none when it cannot be read.
  std::shared_ptr<const SvgSource> graphicSource(std::string_view name) const;
  std::shared_ptr<const SoundClass> sound(std::string_view name) const;

 private:
  struct GraphicClass {
    std::string library;
    std::string file;
    double registrationX = 0, registrationY = 0;
    LibraryFiles files;
    mutable std::shared_ptr<const SvgSource> source;
    mutable bool failed = false;
  };
  struct Entry {
    Kind kind = Kind::None;
    std::shared_ptr<const ClipDefinition> clip;
    std::shared_ptr<GraphicClass> graphic;
    std::shared_ptr<const SoundClass> sound;
  };

  bool claim(const std::string& name, const std::string& library);

  std::map<std::string, Entry, std::less<>> classes_;
  std::map<std::string, std::string, std::less<>> origin_;  // class name -> library
  mutable int createDepth_ = 0;
};

}  // namespace platform
