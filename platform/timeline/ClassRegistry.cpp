// The class space of the art: class name to clip, graphic or sound, and instances by name.
#include "platform/timeline/ClassRegistry.h"

#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/display/Graphic.h"
#include "platform/timeline/SymbolReader.h"

namespace platform {
namespace {
// Classes nested deeper than this are taken for a class that contains itself.
constexpr int kMaxNesting = 32;
}  // namespace

ClassRegistry* ClassRegistry::instance = nullptr;

ClassRegistry::ClassRegistry() { instance = this; }

ClassRegistry::~ClassRegistry() {
  if (instance == this) instance = nullptr;
}

int ClassRegistry::registerLibrary(const std::string& library, LibraryFiles files) {
  std::optional<std::string> symbols = files ? files("symbols.json") : std::nullopt;
  if (!symbols) {
    trace("library {}: no symbols.json", library);
    return -1;
  }
  return registerSymbols(library, *symbols, std::move(files));
}

int ClassRegistry::registerSymbols(const std::string& library, std::string_view symbolsJson, LibraryFiles files) {
  std::string error;
  std::vector<std::string> warnings;
  auto symbols = SymbolReader::read(symbolsJson, error, &warnings);
  for (const auto& w : warnings) trace("library {}: {}", library, w);
  if (!symbols) {
    trace("library {}: symbols.json is unreadable: {}", library, error);
    return -1;
  }
  int added = 0;
  for (auto& symbol : *symbols) {
    const std::string name = SymbolReader::nameOf(symbol);
    if (!claim(name, library)) continue;
    Entry e;
    if (auto* clip = std::get_if<ClipDefinition>(&symbol)) {
      e.kind = Kind::Clip;
      e.clip = std::make_shared<const ClipDefinition>(std::move(*clip));
    } else if (auto* g = std::get_if<GraphicSymbol>(&symbol)) {
      e.kind = Kind::Graphic;
      e.graphic = std::make_shared<GraphicClass>();
      e.graphic->library = library;
      e.graphic->file = g->file;
      e.graphic->registrationX = g->registrationX;
      e.graphic->registrationY = g->registrationY;
      e.graphic->files = files;
    } else if (auto* s = std::get_if<SoundSymbol>(&symbol)) {
      e.kind = Kind::Sound;
      e.sound = std::make_shared<const SoundClass>(SoundClass{name, library, s->file, files});
    }
    classes_.emplace(name, std::move(e));
    ++added;
  }
  return added;
}

bool ClassRegistry::claim(const std::string& name, const std::string& library) {
  auto it = origin_.find(name);
  if (it != origin_.end()) {
    trace("class {} of {} is defined already by {}; the first definition stays", name, library, it->second);
    return false;
  }
  origin_.emplace(name, library);
  return true;
}

bool ClassRegistry::defineClip(ClipDefinition definition) {
  const std::string name = definition.name;
  if (!claim(name, "code")) return false;
  Entry e;
  e.kind = Kind::Clip;
  e.clip = std::make_shared<const ClipDefinition>(std::move(definition));
  classes_.emplace(name, std::move(e));
  return true;
}

bool ClassRegistry::defineGraphic(const std::string& name, std::shared_ptr<const SvgSource> source) {
  if (!source || !claim(name, "code")) return false;
  Entry e;
  e.kind = Kind::Graphic;
  e.graphic = std::make_shared<GraphicClass>();
  e.graphic->library = "code";
  e.graphic->registrationX = source->registrationX();
  e.graphic->registrationY = source->registrationY();
  e.graphic->source = std::move(source);
  classes_.emplace(name, std::move(e));
  return true;
}

bool ClassRegistry::defineSound(SoundClass sound) {
  const std::string name = sound.name;
  if (!claim(name, sound.library.empty() ? "code" : sound.library)) return false;
  Entry e;
  e.kind = Kind::Sound;
  e.sound = std::make_shared<const SoundClass>(std::move(sound));
  classes_.emplace(name, std::move(e));
  return true;
}

ClassRegistry::Kind ClassRegistry::kindOf(std::string_view name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? Kind::None : it->second.kind;
}

std::vector<std::string> ClassRegistry::classNames() const {
  std::vector<std::string> names;
  names.reserve(classes_.size());
  for (const auto& [name, e] : classes_) names.push_back(name);
  return names;
}

std::shared_ptr<DisplayObject> ClassRegistry::create(std::string_view name) const {
  auto it = classes_.find(name);
  if (it == classes_.end()) return nullptr;
  const Entry& e = it->second;
  switch (e.kind) {
    case Kind::Clip: {
      if (createDepth_ >= kMaxNesting) {
        trace("class {} nests too deep (does it contain itself?)", name);
        return nullptr;
      }
      ++createDepth_;
      std::shared_ptr<Clip> clip;
      try {
        clip = std::make_shared<Clip>(e.clip);
      } catch (...) {
        --createDepth_;
        throw;
      }
      --createDepth_;
      return clip;
    }
    case Kind::Graphic:
      return std::make_shared<Graphic>(graphicSource(name));
    case Kind::Sound:
    case Kind::None:
      break;
  }
  return nullptr;
}

std::shared_ptr<const ClipDefinition> ClassRegistry::clipDefinition(std::string_view name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : it->second.clip;
}

std::shared_ptr<const SvgSource> ClassRegistry::graphicSource(std::string_view name) const {
  auto it = classes_.find(name);
  if (it == classes_.end() || !it->second.graphic) return nullptr;
  const GraphicClass& g = *it->second.graphic;
  if (g.source || g.failed) return g.source;
  std::optional<std::string> svg = g.files ? g.files(g.file) : std::nullopt;
  if (!svg) {
    g.failed = true;
    trace("library {}: the art file {} of class {} is missing", g.library, g.file, name);
    return nullptr;
  }
  auto source = std::make_shared<const SvgSource>(std::string(name), std::move(*svg), g.registrationX, g.registrationY);
  if (source->width() <= 0 || source->height() <= 0)
    trace("library {}: the art file {} of class {} gives no size", g.library, g.file, name);
  g.source = std::move(source);
  return g.source;
}

std::shared_ptr<const SoundClass> ClassRegistry::sound(std::string_view name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : it->second.sound;
}

}  // namespace platform
