// Sound classes by name: the sound data that the asset libraries (or a test) register.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sound/SoundData.h"

namespace platform {

class SoundLibrary {
 public:
  // Adds a sound class; the first definition of a name wins, a later one is traced and ignored.
  // False when the name was taken.
  static bool registerSound(const std::string& className, std::shared_ptr<const SoundData> data);
  // Reads the WAV bytes and registers them; false when they are not a usable WAV or the name is taken.
  static bool registerWav(const std::string& className, std::string bytes);
  static std::shared_ptr<const SoundData> find(const std::string& className);
  static bool has(const std::string& className) { return find(className) != nullptr; }
  static std::vector<std::string> names();
  // Forgets every class (tests start over).
  static void clear();
};

}  // namespace platform
