// Sound classes by name.
#include "platform/sound/SoundLibrary.h"

#include <map>

#include "platform/core/Trace.h"
#include "platform/timeline/ClassRegistry.h"

namespace platform {
namespace {
// Keeps two tables by class name: sounds registered directly, and sounds read on demand through
// the class registry. A lookup tries the registered ones first, then asks the registry for the
// class and reuses an earlier read only when it came from that same class object.
std::map<std::string, std::shared_ptr<const SoundData>> gSounds;

// Sounds read from the libraries, with the class they were read from: a new registry with
// another class of the same name reads it afresh.
struct Read {
  // Weak, so this table does not keep a class alive; once the class is gone, lock() gives null and
  // cannot match a new one.
  std::weak_ptr<const SoundClass> from;
  std::shared_ptr<const SoundData> data;
};
std::map<std::string, Read> gRead;
}  // namespace

bool SoundLibrary::registerSound(const std::string& className, std::shared_ptr<const SoundData> data) {
  if (!data) return false;
  auto [it, added] = gSounds.emplace(className, std::move(data));
  if (!added) trace("sound class \"{}\" is defined twice; the first definition stays", className);
  return added;
}

bool SoundLibrary::registerWav(const std::string& className, std::string bytes) {
  // Checked before parsing, so a taken name costs no WAV read.
  if (gSounds.count(className)) {
    trace("sound class \"{}\" is defined twice; the first definition stays", className);
    return false;
  }
  return registerSound(className, SoundData::fromWav(std::move(bytes), className));
}

std::shared_ptr<const SoundData> SoundLibrary::find(const std::string& className) {
  if (auto it = gSounds.find(className); it != gSounds.end()) return it->second;
  ClassRegistry* registry = ClassRegistry::instance;
  std::shared_ptr<const SoundClass> cls = registry ? registry->sound(className) : nullptr;
  if (!cls) return nullptr;
  // The data may be null: a failed read is remembered too, so later lookups neither repeat it nor
  // trace it again.
  if (auto it = gRead.find(className); it != gRead.end() && it->second.from.lock() == cls) return it->second.data;
  std::shared_ptr<const SoundData> data;
  if (auto bytes = cls->bytes()) {
    data = SoundData::fromWav(std::move(*bytes), className);
  } else {
    trace("library {}: the sound file {} of class {} is missing", cls->library, cls->file, className);
  }
  gRead[className] = Read{cls, data};
  return data;
}

std::vector<std::string> SoundLibrary::names() {
  // Directly registered names only, in sorted order.
  std::vector<std::string> out;
  for (const auto& [name, data] : gSounds) out.push_back(name);
  return out;
}

void SoundLibrary::clear() {
  gSounds.clear();
  gRead.clear();
}

}  // namespace platform
