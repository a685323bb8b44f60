// The build's identity and the player's saved settings.
#include "system/SystemProperties.h"

#include "system/AudioManager.h"
#include "system/PlatformHooks.h"
#include "platform/core/Trace.h"
#include "platform/store/LocalStore.h"

namespace pelloria {

namespace {
// A flag that is missing, or is not a true/false value, reads as off.
bool flag(const nlohmann::json& record, const char* name) {
  auto it = record.find(name);
  return it != record.end() && it->is_boolean() && it->get<bool>();
}
}  // namespace

void SystemProperties::init() {
  // Until this runs, and again after reset, every platform name is empty. The ids are the same as
  // SocialManager's PLATFORM constants.
  platformNames_ = {{1, "Android"}, {2, "Facebook"}, {3, "VK"}};
  auto store = platform::LocalStore::getLocal(STORE_NAME);
  const nlohmann::json record = store->get(STORE_KEY);
  if (record.is_object()) {
    // Once a record exists, the defaults no longer count: a stored {"musicOn": true} alone turns
    // sound off, although sound is on by default.
    soundOn_ = flag(record, "soundOn");
    musicOn_ = flag(record, "musicOn");
    blindMode_ = flag(record, "blindMode");
  } else if (!record.is_null()) {
    // A null record means nothing was saved yet and passes silently; only a value of another kind
    // is traced.
    platform::trace("settings: the stored record is not one; keeping the defaults");
  }
}

// All three settings are written together, since init reads a missing one as off.
void SystemProperties::save() {
  auto store = platform::LocalStore::getLocal(STORE_NAME);
  store->set(STORE_KEY, nlohmann::json{{"soundOn", soundOn_}, {"musicOn", musicOn_}, {"blindMode", blindMode_}});
  store->flush();
}

void SystemProperties::setSoundOn(bool value) {
  soundOn_ = value;
  save();
  if (AudioManager::instance) AudioManager::instance->onSoundToggle();
}

// The field must change before the manager is told: onMusicToggle takes no value and reads
// musicOn() back to choose volume 1 or 0.
void SystemProperties::setMusicOn(bool value) {
  musicOn_ = value;
  save();
  if (AudioManager::instance) AudioManager::instance->onMusicToggle();
}

void SystemProperties::setBlindMode(bool value) {
  blindMode_ = value;
  save();
  if (PlatformHooks::levelManagerBlindModeToggle) PlatformHooks::levelManagerBlindModeToggle();
}

std::string SystemProperties::nameOfPlatform(int id) {
  auto it = platformNames_.find(id);
  return it == platformNames_.end() ? std::string() : it->second;
}

std::string SystemProperties::platformName() { return nameOfPlatform(platformId); }

std::string SystemProperties::socialPlatformName() {
  // The platform is asked for at each call, so a change of account shows at once; without a social
  // layer the name is empty.
  if (!PlatformHooks::socialPlatformId) return {};
  return nameOfPlatform(PlatformHooks::socialPlatformId());
}

// Only the memory is reset: the stored record stays, and the next init reads it again.
void SystemProperties::reset() {
  platformId = 0;
  touchable = false;
  CHEAT = false;
  soundOn_ = true;
  musicOn_ = true;
  blindMode_ = false;
  platformNames_.clear();
}

}  // namespace pelloria
