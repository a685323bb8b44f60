// The art and sound compiled into the game (what the start-up shows before any library loads).
#pragma once

namespace platform {
class ClassRegistry;
}

namespace pelloria {

struct BuiltinArt {
  // The embedded archive's name.
  static constexpr const char* EMBEDDED_NAME = "builtin_art";
  // Registers the built-in classes; the number added, or -1 (traced) when the archive is
  // missing or unreadable.
  static int registerInto(platform::ClassRegistry& registry);
};

}  // namespace pelloria
