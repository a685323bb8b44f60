// The application the platform starts.
#include "Pelloria.h"

#include "resources/GameResources.h"

namespace pelloria {

Pelloria::Pelloria(LaunchParameters launchParameters, platform::Renderer* renderer)
    : PelloriaEmulator(std::move(launchParameters), renderer) {}

Pelloria::~Pelloria() = default;

void Pelloria::initAnalyticsManager() { PelloriaEmulator::initAnalyticsManager(); }

void Pelloria::initAdManager() { PelloriaEmulator::initAdManager(); }

// The billing service comes with the online services; its manager is made here then.
void Pelloria::createPaymentManager() {}

}  // namespace pelloria
