// The application the platform starts.
#include "Pelloria.h"

#include "ads/AndroidAdManager.h"
#include "analytics/FlurryManager.h"
#include "payments/android/AndroidPaymentsManager.h"
#include "resources/GameResources.h"

namespace pelloria {

// Chooses the concrete analytics, advert and payment managers for the phone build. Each override
// makes one manager and hands it to own(), while the base classes decide when each is called.
Pelloria::Pelloria(LaunchParameters launchParameters, platform::Renderer* renderer)
    : PelloriaEmulator(std::move(launchParameters), renderer) {}

Pelloria::~Pelloria() = default;

void Pelloria::initAnalyticsManager() { own(std::make_unique<FlurryManager>()); }

void Pelloria::initAdManager() { own(std::make_unique<AndroidAdManager>()); }

void Pelloria::createPaymentManager() { own(std::make_unique<AndroidPaymentsManager>()); }

}  // namespace pelloria
