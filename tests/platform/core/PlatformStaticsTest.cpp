// The platform's process-wide state starts over in one call.
#include "platform/core/PlatformStatics.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/anim/Tweener.h"
#include "platform/core/Trace.h"
#include "platform/display/Stage.h"
#include "platform/library/LibraryLoader.h"
#include "platform/lifecycle/NativeApplication.h"
#include "platform/sound/SoundMixer.h"
#include "platform/store/LocalStore.h"
#include "platform/time/Clock.h"
#include "platform/time/Random.h"

namespace platform {
namespace {

TEST(PlatformStaticsTest, EachPieceIsAsANewProcessFindsIt) {
  struct Row {
    const char* what;
    // Moves one piece of shared state away from its starting value.
    std::function<void()> change;
    // Tells whether that piece is in its starting state. It has to be false after the change and
    // true after the reset.
    std::function<bool()> fresh;
  };
  const std::vector<Row> rows = {
      {"delayed calls",
       [] {
         // Nothing advances the tweener in this test, so the call stays pending until the reset
         // drops it.
         Tweener::delayedCall(1, ListenerId{nullptr, "t"}, [] {});
       },
       [] { return Tweener::delayedCallCount() == 0; }},
      {"the clock",
       [] {
         Clock::useRealTime();
         // Both the real-time mode and the wall shift have to be undone, so the test below looks
         // at the mode, the game time and the wall time.
         Clock::shiftWall(5);
       },
       [] { return Clock::isManual() && Clock::millis() == 0 && Clock::wallMillis() == Clock::kStartWall; }},
      {"the random streams", [] { Random::seed(7); },
       [] {
         // Two streams built from the starting seeds give the values the shared ones should draw
         // next. Asking takes one value from each shared stream, so the answer is true only once
         // after a reset; after seed(7) the seed comparison fails first and nothing is drawn.
         RandomStream play(1), looks(0x10001);
         return Random::currentSeed() == 1 && Random::play().next() == play.next() &&
                Random::looks().next() == looks.next();
       }},
      {"the global volume", [] { SoundMixer::setGlobalVolume(0.25); }, [] { return SoundMixer::globalVolume() == 1; }},
      {"the stores' folder", [] { LocalStore::setDataDirectory("/tmp/somewhere"); },
       [] { return LocalStore::dataDirectory() != "/tmp/somewhere"; }},
      {"the libraries' folder", [] { LibraryLoader::setAssetDirectory("/tmp/somewhere"); },
       [] { return LibraryLoader::assetDirectory() != "/tmp/somewhere"; }},
      {"the screen", [] { NativeApplication::setScreenResolution(1080, 1920); },
       [] { return NativeApplication::screenResolution() == std::pair<int, int>(0, 0); }},
      {"the last pointer",
       [] {
         // The stage is gone when this lambda returns, but the last pointer is static and outlives
         // it.
         auto stage = std::make_shared<Stage>();
         stage->pointerMove(30, 40);
       },
       [] { return Stage::lastPointer().x == 0 && Stage::lastPointer().y == 0; }},
      {"trace capture", [] { Trace::startCapture(); }, [] { return !Trace::capturing(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    row.change();
    // Guards the row itself: if the change did not show, the check after the reset would prove
    // nothing.
    EXPECT_FALSE(row.fresh()) << "the change shows";
    resetPlatformStatics();
    EXPECT_TRUE(row.fresh());
  }
}

}  // namespace
}  // namespace platform
