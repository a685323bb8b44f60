// The platform's process-wide state.
#include "platform/core/PlatformStatics.h"

#include "platform/core/Trace.h"
#include "platform/display/PixelCache.h"
#include "platform/display/Stage.h"
#include "platform/display/Ticker.h"
#include "platform/library/LibraryLoader.h"
#include "platform/lifecycle/NativeApplication.h"
#include "platform/services/OutsideServices.h"
#include "platform/sound/SoundLibrary.h"
#include "platform/sound/SoundMixer.h"
#include "platform/store/LocalStore.h"
#include "platform/time/Clock.h"
#include "platform/time/Random.h"

namespace platform {

// Puts each platform class back by calling its own reset or by setting its default values, and
// keeps no state of its own. The stores are closed while their folder is still set.
void resetPlatformStatics() {
  Ticker::reset();
  Clock::reset();
  Random::reset();
  SoundMixer::setBackend(nullptr);
  SoundMixer::setGlobalVolume(1);
  SoundLibrary::clear();
  LocalStore::closeAll();
  LocalStore::setDataDirectory({});
  LocalStore::simulateCrashDuringNextFlush(std::nullopt);
  LibraryLoader::setAssetDirectory({});
  LibraryLoader::setChunkBytes(LibraryLoader::kDefaultChunkBytes);
  NativeApplication::reset();
  OutsideServices::reset();
  Stage::forgetLastPointer();
  PixelCache::setBudget(PixelCache::kDefaultBudget);
  // This comes last so that lines traced by the steps above during a quiet capture stay off
  // stderr; it then drops the captured lines.
  Trace::stopCapture();
}

}  // namespace platform
