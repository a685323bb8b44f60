// Sound classes by name.
#include "platform/sound/SoundLibrary.h"

#include <map>

#include "platform/core/Trace.h"

namespace platform {
namespace {
std::map<std::string, std::shared_ptr<const SoundData>> gSounds;
}  // namespace

bool SoundLibrary::registerSound(const std::string& className, std::shared_ptr<const SoundData> data) {
  if (!data) return false;
  auto [it, added] = gSounds.emplace(className, std::move(data));
  if (!added) trace("sound class \"{}\" is defined twice; the first definition stays", className);
  return added;
}

bool SoundLibrary::registerWav(const std::string& className, std::string bytes) {
  if (gSounds.count(className)) {
    trace("sound class \"{}\" is defined twice; the first definition stays", className);
    return false;
  }
  return registerSound(className, SoundData::fromWav(std::move(bytes), className));
}

std::shared_ptr<const SoundData> SoundLibrary::find(const std::string& className) {
  auto it = gSounds.find(className);
  return it == gSounds.end() ? nullptr : it->second;
}

std::vector<std::string> SoundLibrary::names() {
  std::vector<std::string> out;
  for (const auto& [name, data] : gSounds) out.push_back(name);
  return out;
}

void SoundLibrary::clear() { gSounds.clear(); }

}  // namespace platform
