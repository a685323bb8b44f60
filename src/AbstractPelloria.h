// The application object, root of the program: its staged start-up on the frame clock makes
// every manager in a fixed order, owns the initialisation queue that builds the screens one per
// frame under the start screen's bar, and answers the start screen, the splash and the quit
// buttons through the screens' link to it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/Container.h"
#include "platform/display/Rect.h"
#include "screens/ApplicationLink.h"
#include "tarnquill/utils/Service.h"

namespace platform {
class Renderer;
class Stage;
}  // namespace platform

namespace tarnquill {
class EventArgs;
}

namespace pelloria {

class FunctionsRunner;

class AbstractPelloria : public platform::Container,
                         public ApplicationLink,
                         public tarnquill::Service<AbstractPelloria> {
 public:
  using LaunchParameters = std::map<std::string, std::string>;

  // The application object (ApplicationLink::instance is the screens' view of it).
  using tarnquill::Service<AbstractPelloria>::instance;
  // The game server's base address: the setting, replaced by the launch parameter serverURL.
  static inline std::string serverURL;

  // The object must be on the stage before its construction step runs. The renderer, when
  // given, is told the scale the screens are shown at.
  explicit AbstractPelloria(LaunchParameters launchParameters, platform::Renderer* renderer = nullptr);
  ~AbstractPelloria() override;
  AbstractPelloria(const AbstractPelloria&) = delete;
  AbstractPelloria& operator=(const AbstractPelloria&) = delete;

  // Makes an application object of a class of the chain, puts it on the stage (its only
  // child) and runs its construction step.
  template <class T, class... A>
  static std::shared_ptr<T> launch(const std::shared_ptr<platform::Stage>& stage, A&&... args) {
    auto application = std::make_shared<T>(std::forward<A>(args)...);
    putOnStage(stage, application);
    application->setUp();
    return application;
  }
  // The construction step after the constructor, run once: stage, build size, settings, the
  // empty queue and the wait for the first frame, then each class's own build values.
  void setUp();

  // --- The start screen's, the splash's and the quit buttons' calls ---
  // The libraries have loaded: the queue is filled and handed to the start screen.
  void onResourcesLoaded() override;
  // The queue has run: the level controller and the map come next.
  void onInitialized() override;
  // The splash reached its end label; with the second stage done, the start screen follows.
  void onSplashShown() override;
  void startLoadResources();
  // Removes the application object's own children, makes the level controller and prepares
  // the screens that need it.
  void createNewLevel();
  // Closes the application (the phone build); here nothing.
  void exit() override;

  // The initialisation queue, filled once in onResourcesLoaded.
  std::shared_ptr<FunctionsRunner> initializator;
  // The second stage has started the social layer.
  bool isLoaded() const { return isLoaded_; }
  // The splash has reached its end label.
  bool isSplashShown() const { return isSplashShown_; }
  // The start screen has been shown (once per run).
  bool hasLoaded() const { return loadedDone_; }
  // A broken data file stopped the start-up: the message names it. Empty otherwise.
  const std::string& startupError() const { return startupError_; }
  const LaunchParameters& launchParameters() const { return launchParameters_; }

 protected:
  // Each class's own part of the construction step; overrides call their base first.
  virtual void constructApplication();
  // The launch parameter serverURL replaces the default address.
  virtual void decodeFlashVars(const LaunchParameters& parameters);
  // The build size; none in the general base.
  virtual std::optional<platform::Rect> getBuildResolution() const;
  virtual void initStage();
  virtual void loadResources();
  virtual void initTutorial();
  virtual void firstPartLoad();
  virtual void secondPartLoad();
  virtual void onLoaded();
  virtual void initSocialManager(const LaunchParameters& parameters);
  virtual void showSplash();
  virtual void initAnalyticsManager();
  virtual void initAdManager();
  virtual void initNetworkManager();
  virtual void initDataTypes();
  virtual void initProfileManager();
  virtual void showLoadingScreen();
  virtual void initStrings();
  virtual void initInitializer();
  virtual void initGeneral();
  virtual void createScreenManager();
  virtual void initFonts();

  // Keeps a manager for the whole run; the managers go in the reverse order of their making.
  template <class T>
  T* own(std::unique_ptr<T> manager) {
    T* raw = manager.get();
    managers_.emplace_back(std::shared_ptr<void>(std::move(manager)));
    return raw;
  }
  // Stops the start-up: the message is traced and shown on the stage, and nothing further runs.
  void stopStartUp(const std::string& message);
  // The stage while the application object is on it, else the screen manager's.
  std::shared_ptr<platform::Stage> applicationStage() const;

  platform::Renderer* renderer_ = nullptr;

 private:
  static void putOnStage(const std::shared_ptr<platform::Stage>& stage, const std::shared_ptr<AbstractPelloria>& app);
  void onFirstFrame();
  void onSocialInited();
  // The launch parameter "level" ("E-L"): that level is started as a level card would.
  void startLaunchLevel();
  // From now on the art that the rules name is asked of the art the application knows.
  void installArtCheck();
  // The tutorial manager's `init`, queued as function 18.
  void initTutorialManager();

  LaunchParameters launchParameters_;
  bool setUpDone_ = false;
  bool isLoaded_ = false;
  bool isSplashShown_ = false;
  bool loadedDone_ = false;
  bool listeningForFirstFrame_ = false;
  bool stopped_ = false;
  std::string startupError_;
  std::vector<std::shared_ptr<void>> managers_;
  // Last: the object is current once the members above exist, and no longer before they go.
  tarnquill::Service<AbstractPelloria>::Current current_{this};
};

}  // namespace pelloria
