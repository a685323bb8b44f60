// The application object's staged start-up.
#include "AbstractPelloria.h"

#include <cstdio>

#include "ads/AdManager.h"
#include "analytics/AnalyticsManager.h"
#include "system/AudioManager.h"
#include "system/ServicesSettings.h"
#include "system/SystemProperties.h"
#include "cursors/CursorManager.h"
#include "data/DataFileError.h"
#include "platform/timeline/ClassRegistry.h"
#include "data/DataHooks.h"
#include "data/DataTypeGeneralClasses.h"
#include "data/DataTypes.h"
#include "data/achievements/AchievementsManager.h"
#include "data/tutorial/TutorialManager.h"
#include "data/level/LevelProgress.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "game/LevelManager.h"
#include "fonts/AbstractFontsManager.h"
#include "network/NetworkManager.h"
#include "network/ServerAddress.h"
#include "platform/anim/Tweener.h"
#include "platform/core/Trace.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/events/Event.h"
#include "resources/RecordArt.h"
#include "resources/StringsLibrary.h"
#include "resources/TranslationStrings.h"
#include "screens/LevelManagerScreens.h"
#include "screens/NetworkManagerScreens.h"
#include "screens/ScreenManager.h"
#include "screens/level/LevelScreen.h"
#include "screens/profiles/ProfileScreen.h"
#include "screens/tutorial/TutorialPage.h"
#include "social/SocialManager.h"
#include "utils/FunctionsRunner.h"

namespace pelloria {

namespace {
constexpr const char* kLaunchServerURL = "serverURL";
}  // namespace

AbstractPelloria::AbstractPelloria(LaunchParameters launchParameters, platform::Renderer* renderer)
    : renderer_(renderer), launchParameters_(std::move(launchParameters)) {
  // serverURL is static, so making an application object resets it to the setting. decodeFlashVars
  // may replace it in the first stage, and initNetworkManager reads it in the second.
  serverURL = ServerAddress::settingURL();
}

AbstractPelloria::~AbstractPelloria() {
  // The pending call of secondPartLoad and the listeners below hold this object's raw pointer, so
  // they go first; otherwise they could call into a half-destroyed object.
  platform::Tweener::killDelayedCallsOf(this);
  if (listeningForFirstFrame_) removeEventListener(platform::Event::ENTER_FRAME, this, &AbstractPelloria::onFirstFrame);
  if (SocialManager::instance)
    SocialManager::instance->removeEventListener(SocialManager::EVENT_SOCIAL_INITED, this,
                                                 &AbstractPelloria::onSocialInited);
  // The queued functions capture this, so our share of the queue is dropped while the managers
  // still exist.
  initializator.reset();
  // The reverse of the start-up order.
  while (!managers_.empty()) managers_.pop_back();
  // The hooks are process-wide and outlive this object. They are cleared only after the managers
  // are gone, so a manager's destructor still finds them set.
  DataHooks::current().getString = nullptr;
  DataHooks::current().hasArtClass = nullptr;
  DataHooks::current().bonusLinkSetting = nullptr;
}

// Kept out of the header because launch is a template there and the header only forward-declares
// Stage. A null stage leaves the application off any stage.
void AbstractPelloria::putOnStage(const std::shared_ptr<platform::Stage>& stage,
                                  const std::shared_ptr<AbstractPelloria>& app) {
  if (stage) stage->addChild(app);
}

// Runs after the constructor because a virtual call made inside it would not reach the overrides
// of derived classes. The flag is set first, so a repeated or nested call does nothing.
void AbstractPelloria::setUp() {
  if (setUpDone_) return;
  setUpDone_ = true;
  constructApplication();
}

void AbstractPelloria::constructApplication() {
  initStage();
  ScreenManager::buildScreenSize = getBuildResolution();
  SystemProperties::init();
  // The queue exists, empty, from here on; initInitializer fills it once the libraries have
  // loaded.
  initializator = std::make_shared<FunctionsRunner>();
  addEventListener(platform::Event::ENTER_FRAME, this, &AbstractPelloria::onFirstFrame);
  listeningForFirstFrame_ = true;
}

// Shares ownership with the stage's existing owner instead of creating a second one. The result is
// null when this object is off the stage and the screen manager's stage is unset or gone, so
// callers must check it.
std::shared_ptr<platform::Stage> AbstractPelloria::applicationStage() const {
  if (platform::Stage* own = stage()) return std::static_pointer_cast<platform::Stage>(own->shared_from_this());
  return ScreenManager::stage.lock();
}

// ---- Hooks with the general defaults ------------------------------------------------------

void AbstractPelloria::decodeFlashVars(const LaunchParameters& parameters) {
  // A missing or empty parameter keeps the address from the setting.
  auto it = parameters.find(kLaunchServerURL);
  if (it != parameters.end() && !it->second.empty()) serverURL = it->second;
}

std::optional<platform::Rect> AbstractPelloria::getBuildResolution() const { return std::nullopt; }

// Our stage is never scaled by the platform and has no menu: nothing to set.
void AbstractPelloria::initStage() {}

void AbstractPelloria::loadResources() {}

void AbstractPelloria::initTutorial() { own(std::make_unique<TutorialManager>()); }

// Runs later, from the queue, so the instance is looked up at that moment and not when the
// function is queued.
void AbstractPelloria::initTutorialManager() {
  if (TutorialManager::instance) TutorialPage::initAll(*TutorialManager::instance);
}

void AbstractPelloria::initSocialManager(const LaunchParameters&) { own(std::make_unique<SocialManager>()); }

// Needs initProfileManager to have run before it: without a profile manager the run counts as a
// first one. On a first run the screen manager receives false, otherwise true.
void AbstractPelloria::showSplash() {
  const bool firstRun = !ProfileManager::instance || ProfileManager::instance->isFirstTimeRun();
  ScreenManager::instance->showSplash(!firstRun);
}

// The general analytics manager names its events and sends nothing.
void AbstractPelloria::initAnalyticsManager() { own(std::make_unique<AnalyticsManager>()); }

// The general advert manager reports every advert as finished at once.
void AbstractPelloria::initAdManager() { own(std::make_unique<AdManager>()); }

// Reads serverURL, so decodeFlashVars must come first; the screens are linked only when the screen
// manager already exists.
void AbstractPelloria::initNetworkManager() {
  // An unusable address plays offline: every command then fails at once.
  own(std::make_unique<NetworkManager>(ServerAddress::servicesAddress(serverURL, "")));
  if (NetworkManager::instance && ScreenManager::instance) {
    NetworkManager::instance->setScreens(&ScreenManager::instance->networkScreens());
  }
}

void AbstractPelloria::initDataTypes() { own(std::make_unique<DataTypes>(std::make_unique<DataTypeGeneralClasses>())); }

void AbstractPelloria::installArtCheck() {
  // The registry is looked up at each call and not captured, so the hook follows the current one.
  // Without a registry every class counts as absent.
  DataHooks::current().hasArtClass = [](std::string_view className) {
    const platform::ClassRegistry* classes = platform::ClassRegistry::instance;
    return classes && classes->hasClass(className);
  };
}

void AbstractPelloria::initProfileManager() {
  own(std::make_unique<ProfileManager>());
  // The record keeps the won trophies and reaches the tutorials from its first load on (the
  // trophies' manager is made on first use, the tutorials' in the initialisation).
  AchievementsManager::linkToRecord();
  TutorialManager::linkToRecord();
}

void AbstractPelloria::showLoadingScreen() { ScreenManager::instance->showProfileScreen(); }

void AbstractPelloria::initStrings() {
  auto strings = std::make_unique<TranslationStrings>();
  strings->setUp();
  own(std::move(strings));
  DataHooks::current().getString = [](std::string_view id) { return StringsLibrary::getString(id); };
}

void AbstractPelloria::initInitializer() {
  // The queue's order matters: the general initialisation comes first, then the screens, then the
  // tutorial pages. initTutorial is not queued; it runs at once, so its manager exists before the
  // last function needs it.
  initializator->addFunction([this] { initGeneral(); });
  initializator->addFunctions(ScreenManager::instance->getScreensToCreate());
  initTutorial();
  initializator->addFunction([this] { initTutorialManager(); });
}

void AbstractPelloria::initGeneral() { ScreenManager::instance->init(); }

void AbstractPelloria::createScreenManager() { own(std::make_unique<ScreenManager>(applicationStage(), renderer_)); }

void AbstractPelloria::initFonts() {}

void AbstractPelloria::exit() {}

// ---- The stages ---------------------------------------------------------------------------

void AbstractPelloria::onFirstFrame() {
  // The first stage must run once, so the listener goes before the work starts. The flag tells the
  // destructor that nothing is left to remove.
  removeEventListener(platform::Event::ENTER_FRAME, this, &AbstractPelloria::onFirstFrame);
  listeningForFirstFrame_ = false;
  firstPartLoad();
}

void AbstractPelloria::firstPartLoad() {
  decodeFlashVars(launchParameters_);
  createScreenManager();
  // The records' photos and art, for the map and the popups that show players.
  own(std::make_unique<RecordArt>());
  initStrings();
  // The free offers' pages are settings; an empty one opens no page.
  DataHooks::current().bonusLinkSetting = [](std::string_view packageId) {
    return ServicesSettings::freeCheeseLink(packageId);
  };
  // A broken data file ends the stage here: there is no splash, and the second stage is never
  // scheduled.
  try {
    initDataTypes();
  } catch (const DataFileError& error) {
    stopStartUp(error.what());
    return;
  }
  initProfileManager();
  own(std::make_unique<AudioManager>());
  showSplash();
  platform::Tweener::delayedCall(0.1, this, &AbstractPelloria::secondPartLoad);
}

void AbstractPelloria::secondPartLoad() {
  // stopStartUp does not cancel a delayed call that is already pending, so the flag is tested here
  // as well.
  if (stopped_) return;
  initFonts();
  // The base initFonts makes no manager, so there may be none to initialise.
  if (auto* fonts = AbstractFontsManager::instance) fonts->init();
  ScreenManager::instance->createProfileScreen();
  initAnalyticsManager();
  initNetworkManager();
  own(std::make_unique<CursorManager>(ScreenManager::stage.lock()));
  initSocialManager(launchParameters_);
  // The listener is added before init, so an event raised during init itself is still heard.
  SocialManager::instance->addEventListener(SocialManager::EVENT_SOCIAL_INITED, this,
                                            &AbstractPelloria::onSocialInited);
  SocialManager::instance->init();
  isLoaded_ = true;
  // The splash and this stage may finish in either order. If the splash ended first, onSplashShown
  // only set its flag and returned, and this call lets it go on. If not, the splash's own later
  // call finds isLoaded_ set.
  if (isSplashShown_) onSplashShown();
}

void AbstractPelloria::onSocialInited() {
  initAdManager();
  // Removed after the first event, so a second one cannot make another advert manager or
  // initialise the user again.
  SocialManager::instance->removeEventListener(SocialManager::EVENT_SOCIAL_INITED, this,
                                               &AbstractPelloria::onSocialInited);
  if (ProfileManager::instance) ProfileManager::instance->initUser();
}

void AbstractPelloria::onSplashShown() {
  isSplashShown_ = true;
  // Passes once, when both the second stage and the splash are done; loadedDone_ blocks repeated
  // calls.
  if (!isLoaded_ || loadedDone_) return;
  loadedDone_ = true;
  onLoaded();
}

void AbstractPelloria::onLoaded() {
  showLoadingScreen();
  startLoadResources();
}

void AbstractPelloria::startLoadResources() { loadResources(); }

void AbstractPelloria::onResourcesLoaded() {
  // The rules' pictures come with the libraries: now the art they name must exist.
  installArtCheck();
  try {
    if (DataTypes::instance) DataTypes::instance->checkArt();
  } catch (const DataFileError& error) {
    stopStartUp(error.what());
    return;
  }
  // The queue is filled before the start screen receives it. After a failed art check neither
  // happens, so the screens are never built.
  initInitializer();
  if (ScreenManager::instance && ScreenManager::instance->profileScreen)
    ScreenManager::instance->profileScreen->setInitializator(initializator);
}

void AbstractPelloria::onInitialized() { createNewLevel(); }

void AbstractPelloria::createNewLevel() {
  removeChildren();
  ScreenManager* screens = ScreenManager::instance;
  if (!screens) return;
  // The single level controller, over the play screen the queue has built.
  if (!LevelManager::instance && screens->gameScreen) {
    // The level controller accepts a null analytics pointer when no analytics manager exists. An
    // existing controller is kept, so calling createNewLevel again does not make a second one.
    LevelManager::Analytics* analytics =
        AnalyticsManager::instance ? &AnalyticsManager::instance->levelAnalytics() : nullptr;
    own(std::make_unique<LevelManager>(*screens->gameScreen, &screens->levelScreens(), analytics));
  }
  screens->initScreens();
  startLaunchLevel();
}

void AbstractPelloria::startLaunchLevel() {
  const auto it = launchParameters_.find("level");
  if (it == launchParameters_.end() || it->second.empty()) return;
  // "E-L", both counted from 1, as the level files are named.
  int experiment = 0;
  int level = 0;
  char dash = 0;
  char rest = 0;
  // Exactly three values must be read. "2-5" gives 3 and asks for indices 1 and 4; "2" gives 1,
  // and "2-5a" gives 4 because the last %c catches the trailing character, so both are refused.
  const int read = std::sscanf(it->second.c_str(), "%d%c%d%c", &experiment, &dash, &level, &rest);
  User* player = ProfileManager::currentUser;
  LevelProgress* progress =
      read == 3 && dash == '-' && player ? player->getLevelProgress(experiment - 1, level - 1) : nullptr;
  // Malformed text, no current user and an unknown level all end here: the value is traced and no
  // level is started.
  if (!progress) {
    platform::trace("--level {}: no such level", it->second);
    return;
  }
  if (ScreenManager::instance) ScreenManager::instance->startLevel(*progress);
}

// ---- A start-up that cannot go on ---------------------------------------------------------

void AbstractPelloria::stopStartUp(const std::string& message) {
  // Set before the view is built. Callers must still return by themselves, since this only records
  // the stop and shows the message.
  stopped_ = true;
  startupError_ = message;
  platform::trace("start-up stopped: {}", message);
  auto view = std::make_shared<platform::Container>();
  auto back = std::make_shared<platform::Shape>();
  back->graphics().beginFill(0x1B1F3A);
  back->graphics().drawRect(0, 0, ScreenManager::BUILD_WIDTH, ScreenManager::BUILD_HEIGHT);
  back->graphics().endFill();
  view->addChild(back);
  platform::TextFieldSettings settings;
  settings.text = "Pelloria cannot start.\n\n" + message;
  settings.size = 30;
  settings.color = 0xFFE08A;
  settings.align = platform::TextAlign::Center;
  settings.width = 680;
  settings.height = 600;
  settings.multiline = true;
  settings.wordWrap = true;
  auto text = std::make_shared<platform::TextField>(settings);
  text->setX(60);
  text->setY(420);
  view->addChild(text);
  // The start-up can stop before a screen manager exists; the view is then shown without being
  // placed.
  if (ScreenManager::instance) ScreenManager::instance->placeView(view);
  // The message stands over whatever the stage holds.
  if (auto stage = applicationStage()) stage->addChild(view);
}

}  // namespace pelloria
