// The phone build of the application.
#include "PelloriaEmulator.h"

#include "system/PlatformManager.h"
#include "system/ServicesSettings.h"
#include "system/SystemProperties.h"
#include "data/DataTypeFBClasses.h"
#include "data/DataTypes.h"
#include "data/moregames/MoreGamesManager.h"
#include "fb/FBSocialManager.h"
#include "fonts/FontsManager.h"
#include "network/ServerAddress.h"
#include "platform/core/Trace.h"
#include "payments/PaymentManager.h"
#include "resources/GameResources.h"
#include "resources/ResourcesConfigAndroid.h"
#include "screens/ScreenManager.h"
#include "screens/profiles/ProfileScreen.h"
#include "screens/shop/ShopScreen.h"
#include "utils/FunctionsRunner.h"

namespace pelloria {

// Builds the phone version of the application by filling in the startup steps of AbstractPelloria.
// The base drives the sequence; the steps here set the phone's properties, load the assets and
// make the services, each handed to own(). The stage is kept in constructApplication and later
// given to the social and platform managers, so that step has to run before theirs.
PelloriaEmulator::PelloriaEmulator(LaunchParameters launchParameters, platform::Renderer* renderer)
    : AbstractPelloria(std::move(launchParameters), renderer) {}

PelloriaEmulator::~PelloriaEmulator() = default;

void PelloriaEmulator::constructApplication() {
  // The base's part runs first, so the values set below are the ones that stay.
  AbstractPelloria::constructApplication();
  SystemProperties::platformId = 1;
  SystemProperties::touchable = true;
  stage_ = applicationStage();
  SystemProperties::CHEAT = false;
  ShopScreen::listItemsAmount = 8;
}

std::optional<platform::Rect> PelloriaEmulator::getBuildResolution() const {
  return platform::Rect{0, 0, ScreenManager::BUILD_WIDTH, ScreenManager::BUILD_HEIGHT};
}

void PelloriaEmulator::loadResources() {
  gameResources_ = std::make_unique<GameResources>(ResourcesConfigAndroid::resourcesConfig);
  // The start screen may not exist yet or may be gone, and then the libraries are loaded without
  // being handed to it.
  if (ScreenManager::instance && ScreenManager::instance->profileScreen)
    ScreenManager::instance->profileScreen->setLoadingLibrary(gameResources_->resourcesLibrary());
}

void PelloriaEmulator::secondPartLoad() {
  AbstractPelloria::secondPartLoad();
  // When the base's part has not ended in the loaded state, no payment, catalogue or platform
  // manager is made.
  if (!isLoaded()) return;
  createPaymentManager();
  createMoreGamesManager();
  initPlatformManager();
}

void PelloriaEmulator::onLoaded() {
  AbstractPelloria::onLoaded();
  loadPaymentsInfo();
}

void PelloriaEmulator::initSocialManager(const LaunchParameters&) { own(std::make_unique<FBSocialManager>(stage_)); }

void PelloriaEmulator::initDataTypes() { own(std::make_unique<DataTypes>(std::make_unique<DataTypeFBClasses>())); }

void PelloriaEmulator::initInitializer() {
  AbstractPelloria::initInitializer();
  // Queued as one of the initializer's functions after those the base adds. It uses
  // ScreenManager::instance without a check, so the screen manager must exist by the time the
  // queue reaches it.
  initializator->addFunction([] { ScreenManager::instance->createAndroidScreens(); });
}

void PelloriaEmulator::initFonts() { own(std::make_unique<FontsManager>()); }

// The base payment service sells nothing.
void PelloriaEmulator::createPaymentManager() { own(std::make_unique<PaymentManager>()); }

// The catalogue service is reached only at an address the game server would be reached at:
// https, or plain http to a loopback host.
void PelloriaEmulator::createMoreGamesManager() {
  const std::string& setting = ServicesSettings::get().catalogueBaseURL;
  std::string why;
  // An empty setting skips the check and leaves no trace line, while a refused address is traced
  // with the reason. Both leave base without a value.
  auto base = setting.empty() ? std::nullopt : ServerAddress::accept(setting, &why);
  if (!setting.empty() && !base)
    platform::trace("moregames: the catalogue address is refused ({}); nothing is asked", why);
  // The manager is made in every case; without an accepted address it gets an empty one.
  own(std::make_unique<MoreGamesManager>(base.value_or(std::string())));
}

void PelloriaEmulator::loadPaymentsInfo() {
  if (PaymentManager::instance) PaymentManager::instance->loadProductsInfo();
}

void PelloriaEmulator::initPlatformManager() { own(std::make_unique<PlatformManager>(stage_)); }

void PelloriaEmulator::exit() {
  // Quitting goes through the platform manager, so a call before secondPartLoad has made it does
  // nothing.
  if (PlatformManager::instance) PlatformManager::instance->exitApp();
}

}  // namespace pelloria
