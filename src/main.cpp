// The game binary: parses the options and runs the application on a backend.
#include <cstdio>
#include <memory>

#include "GameScriptChecker.h"
#include "Pelloria.h"
#include "system/ServicesSettings.h"
#include "platform/backend/LaunchOptions.h"
#include "platform/backend/Runner.h"
#include "platform/display/Stage.h"
#include "platform/net/HttpClient.h"
#include "platform/services/OutsideServices.h"
#include "platform/sound/SoundMixer.h"
#include "platform/store/LocalStore.h"
#include "platform/time/Random.h"
#include "platform/timeline/ClassRegistry.h"
#include "resources/BuiltinArt.h"

// Turns the command line into process-wide settings, brings up a backend runner, launches the game
// on the runner's stage and hands back the exit code. The random seed, the data directory and the
// services fixture are set before the runner and the game exist, so both start with them in place.
// Bad options or a bad fixture end with status 2, and a runner that can't start ends with its own
// status. Otherwise the code of the run is returned.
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
  // Tests that a seed was given, not its value, so a seed of 0 is applied too.
  if (options.seed) platform::Random::seed(*options.seed);
  if (!options.dataDir.empty()) platform::LocalStore::setDataDirectory(options.dataDir);
  if (!options.servicesPath.empty()) {
    // A mistyped fixture stops the run: it must not pass by testing nothing.
    std::string error;
    auto fixture = platform::OutsideServices::readFixture(options.servicesPath, error);
    if (fixture) {
      // The journals go under the data directory in force now, so a directory given in the options
      // has to be set earlier.
      error = pelloria::ServicesSettings::installServices(*fixture, platform::LocalStore::dataDirectory() / "journals");
    }
    // The one string carries a failure to read the fixture as well as a failure to install it.
    if (!error.empty()) {
      std::fprintf(stderr, "pelloria: %s\n", error.c_str());
      return 2;
    }
  }

  auto runner = platform::Runner::create(options);
  runner->setScriptChecker(std::make_unique<pelloria::GameScriptChecker>());
  if (!runner->start()) {
    std::fprintf(stderr, "pelloria: %s\n", runner->error().c_str());
    return runner->startFailureStatus();
  }
  // A window plays sound (silent when there is no device); a headless run never does.
  if (!options.headless) platform::SoundMixer::openDevice();
  platform::HttpClient http;

  // The application's class space: the built-in art now, the asset libraries as they load.
  platform::ClassRegistry classes;
  pelloria::BuiltinArt::registerInto(classes);

  pelloria::AbstractPelloria::LaunchParameters parameters;
  if (!options.serverURL.empty()) parameters["serverURL"] = options.serverURL;
  if (!options.level.empty()) parameters["level"] = options.level;
  auto stage = std::static_pointer_cast<platform::Stage>(runner->stage().shared_from_this());
  int code = 0;
  {
    // The inner block releases the application before the sound device closes and before the class
    // space, the HTTP client and the runner are destroyed.
    auto application = pelloria::AbstractPelloria::launch<pelloria::Pelloria>(stage, parameters, &runner->renderer());
    code = runner->run();
    if (code == platform::Runner::EXIT_FAILED_EXPECTATION)
      std::fprintf(stderr, "pelloria: %s\n", runner->error().c_str());
    if (!application->startupError().empty()) {
      std::fprintf(stderr, "pelloria: %s\n", application->startupError().c_str());
      // A startup error only replaces success: 0 becomes 1, while a run that ended with another
      // code keeps it.
      if (code == 0) code = 1;
    }
    stage->removeChildren();
  }
  platform::SoundMixer::closeDevice();
  return code;
}
