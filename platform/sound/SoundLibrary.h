// Sound classes by name: those of the loaded asset libraries (read from the class registry at
// first use and kept), and any that code or a test registers directly.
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
  // A registered class, else the sound class of the class registry's libraries; none when
  // neither has it or its file is not a usable WAV (traced once).
  static std::shared_ptr<const SoundData> find(const std::string& className);
  static bool has(const std::string& className) { return find(className) != nullptr; }
  static std::vector<std::string> names();
  // Forgets every class and every sound read from the libraries (tests start over).
  static void clear();
};

}  // namespace platform
