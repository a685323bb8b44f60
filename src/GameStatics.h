// The game's process-wide state, back to what a new process finds: one call for a test (or a
// new run in the same process) to start over with, once the application and its managers
// have gone. The platform's own state has its call in platform/core/PlatformStatics.h.
#pragma once

namespace pelloria {

// The managers made on first use (trophies, messages, change logs) and the running movers;
// every hook and link slot (the platform's, the data layer's, the record's, the trophies',
// the level popups', the general library's tap sound, the server's message screen, the level's
// grey-out); the embedded-file overrides, the campaign and level caches, the string tables, the
// settings, the outside services' settings and the bitmap fonts; the server time, the icicles' timer, the ball sizes,
// the tutorials' pending update, the back-key order, the comics music, the build size, the views' stage and the server
// address.
void resetGameStatics();

}  // namespace pelloria
