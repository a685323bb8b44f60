// The game binary: parses the options and runs the application on a backend.
#include <cstdio>

#include "DemoStage.h"
#include "platform/backend/LaunchOptions.h"
#include "platform/backend/Runner.h"
#include "platform/store/LocalStore.h"
#include "platform/time/Random.h"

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
  pelloria::DemoStage demo(*runner);
  return runner->run();
}
