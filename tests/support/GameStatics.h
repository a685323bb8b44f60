// The game's process-wide state that a test set-up starts over.
#pragma once

namespace pelloria::test {

// Embedded-file overrides, the data hooks, the campaign and level caches, the record's links
// and the platform hooks, back to their defaults.
void resetGameStatics();

}  // namespace pelloria::test
