// The art and sound compiled into the game.
#include "resources/BuiltinArt.h"

#include "data/EmbeddedFiles.h"
#include "platform/core/Trace.h"
#include "platform/library/LibraryArchive.h"

namespace pelloria {

// Looks up the embedded archive by name, opens it from a copy of its bytes and lets it register
// its classes; if either of the first two steps fails, the registry is left untouched.
int BuiltinArt::registerInto(platform::ClassRegistry& registry) {
  auto bytes = EmbeddedFiles::find(EMBEDDED_NAME);
  if (!bytes) {
    platform::trace("built-in art: not in this build");
    return -1;
  }
  std::string error;
  auto archive = platform::LibraryArchive::open("builtin", std::string(*bytes), &error);
  if (!archive) {
    platform::trace("built-in art: {}", error);
    return -1;
  }
  return archive->registerInto(registry);
}

}  // namespace pelloria
