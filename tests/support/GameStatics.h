// The game's process-wide state that a test set-up starts over.
#pragma once

namespace pelloria::test {

// Embedded-file overrides, the data hooks, the campaign and level caches, the record's links,
// the platform hooks, the level popups' hooks, the trophies' links, the commands' message
// screen, the device state and the outside services with their settings, back to their
// defaults.
void resetGameStatics();

}  // namespace pelloria::test
