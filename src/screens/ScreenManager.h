// The single owner of what is shown: one current screen, one current popup and overlays
// above them, every view scaled from the build size to the stage's height and centred across
// its width, the music that goes with a screen, and the screens it builds and moves between.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/display/Rect.h"

namespace platform {
class DisplayObject;
class Renderer;
class Sound;
class Stage;
}  // namespace platform

namespace pelloria {

class AbstractPopupScreen;
class AbstractScreen;
class AbstractViewManager;
class ExperimentProgress;
class LanguagePopup;
class LevelProgress;
class MainScreen;
class ProfileScreen;
class SafeView;
class Tutorial;
class UnlockExperimentScreen;

class ScreenManager : public platform::Lifetime {
 public:
  using Function = std::function<void()>;

  static constexpr int BUILD_WIDTH = 800;
  static constexpr int BUILD_HEIGHT = 1280;
  // Art classes of the musics.
  static constexpr const char* MUSIC_MENU = "musicMenu";
  static constexpr const char* MUSIC_LEVEL_UNLIMITED = "musicGameplay1";
  static constexpr const char* MUSIC_LEVEL_TIME = "musicGameplay2";
  static constexpr const char* MUSIC_LEVEL_BALLS = "musicGameplay3";

  // Set by the constructor, cleared by the destructor.
  static inline ScreenManager* instance = nullptr;
  // The application's stage: views register their key and pointer listeners on it, also
  // while their own clip is off the stage. Held weakly: the backend owns the stage.
  static inline std::weak_ptr<platform::Stage> stage;
  // The build area, set by the application before the manager exists; the manager then keeps
  // the horizontal offset of the centred views in its x. None: the manager cannot scale.
  static inline std::optional<platform::Rect> buildScreenSize;
  // Scale views to the stage's height.
  static inline bool screenScalingEnabled = true;

  // Computes the scale; follows the stage's resizes. The renderer, when given, rasterises
  // the art at the scale the views are shown at.
  explicit ScreenManager(std::shared_ptr<platform::Stage> stage, platform::Renderer* renderer = nullptr);
  ~ScreenManager() override;
  ScreenManager(const ScreenManager&) = delete;
  ScreenManager& operator=(const ScreenManager&) = delete;

  // --- What is shown ---
  // Makes the view the current screen: every popup, overlay and other child leaves the stage
  // first. The current screen again changes nothing.
  void showScreen(const std::shared_ptr<AbstractViewManager>& view);
  // The current popup (replacing the one before at once) or, with `overlay`, one more popup
  // above everything that nobody records. Unless `immediately`, its show animation runs.
  void showPopupScreen(const std::shared_ptr<AbstractPopupScreen>& popup, bool overlay = false,
                       bool immediately = false);
  // Takes the current popup and the high-score panel off the stage, without animation or event.
  void hideCurrentPopupScreen();
  // Every child of the stage leaves it.
  void hideAll();
  bool isPopupScreenShown() const { return static_cast<bool>(_currentPopupScreen); }
  const std::shared_ptr<AbstractPopupScreen>& currentPopupScreen() const { return _currentPopupScreen; }
  const std::shared_ptr<AbstractViewManager>& currentScreen() const { return _currentScreen; }
  // The level's music by the kind of its limit.
  void playLevelMusic(const LevelProgress& level);
  // Focus lost and back: only the splash (and later a cutscene) is stopped and resumed.
  void deactivate();
  void activate();

  // The scale of every placed view; its horizontal offset is the x of `buildScreenSize`.
  double screenScale() const { return _screenScale; }
  // Scales and places a view on the build area, and keeps placing it after each resize while
  // it is on the stage.
  void placeView(const std::shared_ptr<platform::DisplayObject>& view);
  // A stage point of a point of the build area, and back.
  platform::Point buildToStage(platform::Point p) const;
  platform::Point stageToBuild(platform::Point p) const;

  // --- Construction, in the order of the start-up ---
  // The start screen and the language popup (second start-up stage).
  void createProfileScreen();
  // The first function of the initialisation queue: the general popups and the level musics.
  void init();
  // The screen builders of the initialisation queue, in order.
  std::vector<Function> getScreensToCreate();
  void createOptionsScreen();
  void initOptionsScreen();
  void initOptionsConfirmationDialog();
  void createStartScreen();
  void initStartScreen();
  void createMainScreen();
  void createInfoScreen();
  void createNoCheeseScreen();
  void createBuyLivesScreen();
  void createLevelScreen();
  void createUpgradeScreen();
  void createGuideScreen();
  void createTutorialScreen();
  // Nothing: the intro is built when shown.
  void createGameIntroScreen();
  void createCreditScreen();
  void createUnlockExperimentScreen();
  // The phone build's last step of the queue.
  void createAndroidScreens();
  // After the queue: the map and the upgrade screen are prepared.
  void initScreens();

  // --- Navigation ---
  // A new splash, short or full, as the current screen.
  void showSplash(bool shortSplash);
  // The start screen refreshed, shown, with the menu music.
  void showProfileScreen();
  // Play's way on: the map, or the intro before the first level.
  void showMainScreen(bool centre = false);
  // The options popup in its start-screen layout; nothing before it exists.
  void showOptionsStartScreen(bool overlay = false);
  // The language popup as an overlay, unless it does not exist or is already on the stage.
  void showLanguagePopup();
  // The social connecting popup as an overlay; nothing before it exists.
  void showConnectingPopup();

  // --- The map and what it leads to ---
  // The level built and its start popup opened, from a card of the map.
  virtual void startLevel(LevelProgress& level);
  virtual void showStartLevelScreen(LevelProgress& level);
  // The unlock popup of a safe, as the current popup.
  virtual void showUnlockExperimentScreen(const std::shared_ptr<SafeView>& safe);
  // The experiment's start comics when its art exists (and given back); without comics an
  // experiment still to open, or just opened, plays the map's opening.
  virtual std::shared_ptr<AbstractViewManager> showExperimentComicsStart(ExperimentProgress& experiment);
  // The intro before the very first level; false while there is no intro to show.
  virtual bool showGameIntro();
  virtual void showMailboxScreen();
  virtual void showOptionsMapScreen(bool overlay = false);
  // Picks a hamster's tree on the upgrade screen.
  virtual void showHamsterTree(int hamster);
  virtual void showUpgradeScreen();
  virtual void showShopScreen(const std::shared_ptr<AbstractScreen>& previous);
  virtual void showMoreGameScreen(const std::shared_ptr<AbstractScreen>& back);
  virtual void showBuyLivesScreen();
  virtual void showNoCheeseScreen(const std::shared_ptr<AbstractScreen>& previous);
  virtual void showSalePopup();
  virtual void showDailyGiftPopup();
  // The social connect popup of a type (2 lives, 3 a safe, 4 a trophy).
  virtual void showConnectPopup(int screenType);
  // A request or gift to friends, leaving out those listed.
  virtual void showFriendScreen(int messageType, int itemId,
                                std::optional<std::vector<std::string>> exceptFriends = std::nullopt);
  virtual void showTutorialPopup(Tutorial& tutorial);
  // Tutorials already shown whose guide page has not been seen.
  int getNewMessagesAmount() const;

  // --- Held screens and popups ---
  std::shared_ptr<ProfileScreen> profileScreen;
  // The map screen, with its map (built by the queue).
  std::shared_ptr<MainScreen> mainScreen;
  // The unlock popup of the safes (built by the queue).
  std::shared_ptr<UnlockExperimentScreen> unlockExperimentScreen;
  const std::shared_ptr<LanguagePopup>& languagePopup() const { return _languagePopup; }
  // The high-score panel, which stands directly below the popup it accompanies (once built).
  std::shared_ptr<AbstractPopupScreen> highscoreScreen;
  // The pause and options popup (once built).
  const std::shared_ptr<AbstractPopupScreen>& screenOptions() const { return _screenOptions; }
  void setScreenOptions(std::shared_ptr<AbstractPopupScreen> popup) { _screenOptions = std::move(popup); }

  std::shared_ptr<platform::Sound> menuMusic;
  std::shared_ptr<platform::Sound> levelMusicUnlim;
  std::shared_ptr<platform::Sound> levelMusicTime;
  std::shared_ptr<platform::Sound> levelMusicBalls;

 protected:
  // Starts the menu music (made at its first use); one that already plays goes on.
  void playMenuMusic();
  // Moves the view to the options popup's place in the stage's order, when that popup is
  // the current one.
  void placeBelowOptionsPopup(const std::shared_ptr<platform::DisplayObject>& view);

 private:
  void computeScale();
  void onResize();
  void applyPlacement(platform::DisplayObject& view) const;
  void onPopupHidden(AbstractPopupScreen* popup);

  std::shared_ptr<platform::Stage> stage_;
  platform::Renderer* renderer_ = nullptr;
  std::shared_ptr<AbstractViewManager> _currentScreen;
  std::shared_ptr<AbstractPopupScreen> _currentPopupScreen;
  std::shared_ptr<LanguagePopup> _languagePopup;
  std::shared_ptr<AbstractPopupScreen> _screenOptions;
  double _screenScale = 1;
  // Everything placed so far; a resize places again what is still on the stage.
  std::vector<std::weak_ptr<platform::DisplayObject>> placedViews_;
};

}  // namespace pelloria
