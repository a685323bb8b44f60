// The application the platform starts.
#include "Pelloria.h"

#include "resources/GameResources.h"

namespace pelloria {

Pelloria::Pelloria(LaunchParameters launchParameters, platform::Renderer* renderer)
    : PelloriaEmulator(std::move(launchParameters), renderer) {}

Pelloria::~Pelloria() = default;

// The analytics session, the advert networks and the billing service come with the online
// services; their managers are made here then.
void Pelloria::initAnalyticsManager() {}

void Pelloria::initAdManager() {}

void Pelloria::createPaymentManager() {}

}  // namespace pelloria
