// The game binary: parses the options and runs the application on a backend.
#include <cstdio>

#include "AudioManager.h"
#include "DemoStage.h"
#include "PlatformManager.h"
#include "SystemProperties.h"
#include "platform/backend/LaunchOptions.h"
#include "platform/backend/Runner.h"
#include "platform/display/Stage.h"
#include "platform/net/HttpClient.h"
#include "platform/sound/SoundMixer.h"
#include "platform/store/LocalStore.h"
#include "platform/timeline/ClassRegistry.h"
#include "platform/time/Random.h"
#include "resources/BuiltinArt.h"

int main(int argc, char** argv) {
  auto parsed = platform::LaunchOptions::parse(argc, argv);
  if (!parsed.ok()) {
    std::fprintf(stderr, "pelloria: %s\n%s", parsed.error.c_str(), platform::LaunchOptions::usage());
    return 2;
  }
  const platform::LaunchOptions& options = parsed.options;
  if (options.showHelp) {
    std::fputs(platform::LaunchOptions::usage(), stdout);
    return 0;
  }
  if (options.showVersion) {
    std::puts("pelloria 1.1.4");
    return 0;
  }
  if (options.seed) platform::Random::seed(*options.seed);
  if (!options.dataDir.empty()) platform::LocalStore::setDataDirectory(options.dataDir);

  auto runner = platform::Runner::create(options);
  if (!runner->start()) {
    std::fprintf(stderr, "pelloria: %s\n", runner->error().c_str());
    return 1;
  }
  // A window plays sound (silent when there is no device); a headless run never does.
  if (!options.headless) platform::SoundMixer::openDevice();
  platform::HttpClient http;
  pelloria::DemoStage demo(*runner);

  // The platform services and the menu music, until the start-up takes them over.
  pelloria::SystemProperties::init();
  if (platform::ClassRegistry::instance) pelloria::BuiltinArt::registerInto(*platform::ClassRegistry::instance);
  pelloria::AudioManager audio;
  pelloria::PlatformManager platformManager(
      std::static_pointer_cast<platform::Stage>(runner->stage().shared_from_this()));
  audio.playMusic(platform::Sound::create("musicMenu"));

  const int code = runner->run();
  audio.stopMusic();
  platform::SoundMixer::closeDevice();
  return code;
}
