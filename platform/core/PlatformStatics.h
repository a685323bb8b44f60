// The platform's process-wide state, back to what a new process finds: one call for a test (or
// a new run in the same process) to start over with.
#pragma once

namespace platform {

// Tweens, delayed calls and playing clips; the clock and the random streams; the sound mixer
// and the sound library; the stores and their folder; the library folder and chunk size; the
// native application's settings; the outside services' clients, journal and fixture; the last
// pointer; trace capture; the pixel cache's budget. Objects a caller owns (a stage, a renderer,
// a class registry, an HTTP client) are the caller's to destroy first: the pixel hit test of
// art goes with the last renderer.
void resetPlatformStatics();

}  // namespace platform
