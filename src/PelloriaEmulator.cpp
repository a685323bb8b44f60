// The phone build of the application.
#include "PelloriaEmulator.h"

#include "system/PlatformManager.h"
#include "system/SystemProperties.h"
#include "data/DataTypeFBClasses.h"
#include "data/DataTypes.h"
#include "fb/FBSocialManager.h"
#include "fonts/FontsManager.h"
#include "payments/PaymentManager.h"
#include "resources/GameResources.h"
#include "resources/ResourcesConfigAndroid.h"
#include "screens/ScreenManager.h"
#include "screens/profiles/ProfileScreen.h"
#include "screens/shop/ShopScreen.h"
#include "utils/FunctionsRunner.h"

namespace pelloria {

PelloriaEmulator::PelloriaEmulator(LaunchParameters launchParameters, platform::Renderer* renderer)
    : AbstractPelloria(std::move(launchParameters), renderer) {}

PelloriaEmulator::~PelloriaEmulator() = default;

void PelloriaEmulator::constructApplication() {
  AbstractPelloria::constructApplication();
  SystemProperties::platformId = 1;
  SystemProperties::touchable = true;
  _stage = applicationStage();
  SystemProperties::CHEAT = false;
  ShopScreen::listItemsAmount = 8;
}

std::optional<platform::Rect> PelloriaEmulator::getBuildResolution() const {
  return platform::Rect{0, 0, ScreenManager::BUILD_WIDTH, ScreenManager::BUILD_HEIGHT};
}

void PelloriaEmulator::loadResources() {
  gameResources_ = std::make_unique<GameResources>(ResourcesConfigAndroid::resourcesConfig);
  if (ScreenManager::instance && ScreenManager::instance->profileScreen)
    ScreenManager::instance->profileScreen->setLoadingLibrary(gameResources_->resourcesLibrary());
}

void PelloriaEmulator::secondPartLoad() {
  AbstractPelloria::secondPartLoad();
  if (!isLoaded()) return;
  createPaymentManager();
  // The publisher's games catalogue comes with the online services.
  initPlatformManager();
}

void PelloriaEmulator::onLoaded() {
  AbstractPelloria::onLoaded();
  loadPaymentsInfo();
}

void PelloriaEmulator::initSocialManager(const LaunchParameters&) { own(std::make_unique<FBSocialManager>(_stage)); }

void PelloriaEmulator::initDataTypes() { own(std::make_unique<DataTypes>(std::make_unique<DataTypeFBClasses>())); }

void PelloriaEmulator::initInitializer() {
  AbstractPelloria::initInitializer();
  initializator->addFunction([] { ScreenManager::instance->createAndroidScreens(); });
}

void PelloriaEmulator::initFonts() { own(std::make_unique<FontsManager>()); }

// The base payment service sells nothing.
void PelloriaEmulator::createPaymentManager() { own(std::make_unique<PaymentManager>()); }

void PelloriaEmulator::loadPaymentsInfo() {
  if (PaymentManager::instance) PaymentManager::instance->loadProductsInfo();
}

void PelloriaEmulator::initPlatformManager() { own(std::make_unique<PlatformManager>(_stage)); }

void PelloriaEmulator::exit() {
  if (PlatformManager::instance) PlatformManager::instance->exitApp();
}

}  // namespace pelloria
