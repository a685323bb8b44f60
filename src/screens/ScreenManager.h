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
#include "tarnquill/utils/Service.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace platform {
class DisplayObject;
class Renderer;
class Sound;
class Stage;
}  // namespace platform

namespace pelloria {

class AbstractCutscene;
class AbstractPopupScreen;
class AbstractScreen;
class AbstractViewManager;
class Achievement;
class AchievementsManagerScreens;
class AskForHelpPopup;
class BetweenLevelScreen;
class ConnectFBPopup;
class SalePopup;
class ShopScreen;
class ConnectingFBPopup;
class Booster;
class CreditScreen;
class DailyGiftPopup;
class ExperimentProgress;
class FriendScreen;
class Hamster;
class LanguagePopup;
class MailboxPopup;
class LevelProgress;
class LevelScreen;
class MainScreen;
class OptionsScreen;
class ProfileScreen;
class Restriction;
class SafeView;
class ScreenStartEnd;
class Tutorial;
class BuyLivesScreen;
class CustomTutorialView;
class GuideScreen;
class InfoScreen;
class MessageScreen;
class MoreGameScreen;
class NoCheeseScreen;
class TrophyPopup;
class TrophyScreen;
class TutorialPopup;
class Upgrade;
class TutorialStartLevelCustom;
class UpgradeScreen;
class UnlockExperimentScreen;

// The screen manager's operations that a level leads to, as the level controller calls them.
class LevelManagerScreens;
class NetworkManagerScreens;

class ScreenManager : public platform::Lifetime, public tarnquill::Service<ScreenManager> {
 public:
  using Function = std::function<void()>;

  static constexpr int BUILD_WIDTH = 800;
  static constexpr int BUILD_HEIGHT = 1280;
  // Art classes of the musics.
  static constexpr const char* MUSIC_MENU = "musicMenu";
  static constexpr const char* MUSIC_LEVEL_UNLIMITED = "musicGameplay1";
  static constexpr const char* MUSIC_LEVEL_TIME = "musicGameplay2";
  static constexpr const char* MUSIC_LEVEL_BALLS = "musicGameplay3";

  // The application's stage: views register their key and pointer listeners on it, also
  // while their own clip is off the stage. Held weakly: the backend owns the stage.
  static inline std::weak_ptr<platform::Stage>& stage = AbstractViewManager::applicationStage;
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
  bool isPopupScreenShown() const { return static_cast<bool>(currentPopupScreen_); }
  const std::shared_ptr<AbstractPopupScreen>& currentPopupScreen() const { return currentPopupScreen_; }
  const std::shared_ptr<AbstractViewManager>& currentScreen() const { return currentScreen_; }
  // Every popup shown so far (current or overlay) whose view is on the stage now, the top one
  // first.
  std::vector<std::shared_ptr<AbstractPopupScreen>> popupsOnStage() const;
  // The level's music by the kind of its limit.
  void playLevelMusic(const LevelProgress& level);
  // Focus lost and back: only the splash or a cutscene is stopped and resumed.
  void deactivate();
  void activate();

  // The scale of every placed view; its horizontal offset is the x of `buildScreenSize`.
  double screenScale() const { return screenScale_; }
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
  // The phone build's last step of the queue: the games screen, then the rate popup.
  void createAndroidScreens();
  // After the queue: the map and the upgrade screen are prepared.
  void initScreens();

  // --- Navigation ---
  // A new splash, short or full, as the current screen.
  void showSplash(bool shortSplash);
  // The start screen refreshed, shown, with the menu music.
  virtual void showProfileScreen();
  // Play's way on: the map, or the intro before the first level.
  virtual void showMainScreen(bool centre = false);
  // A cutscene as the current screen (everything else leaves the stage), then started.
  virtual void showCutscene(const std::shared_ptr<AbstractCutscene>& cutscene);
  // The options popup in its start-screen layout; nothing before it exists.
  virtual void showOptionsStartScreen(bool overlay = false);
  // The language popup as an overlay, unless it does not exist or is already on the stage.
  virtual void showLanguagePopup();
  // The social connecting popup in its connecting state, as an overlay; nothing before it exists.
  virtual void showConnectingPopup();

  // --- The road of a level ---
  // Builds the level and shows its start popup over the between-level screen, with the
  // friends' scores of the level asked anew, and the menu music.
  virtual void showStartLevelScreen(LevelProgress& level);
  // The map's way into a level: its start popup, as above.
  virtual void startLevel(LevelProgress& level);
  // The end popup of a won or lost level (the level is not built again).
  virtual void showWinScreen(LevelProgress& level);
  virtual void showLostScreen(LevelProgress& level, const std::shared_ptr<Restriction>& reason);
  // The play screen, the level's briefing and its music.
  virtual void showGameScreen(LevelProgress& level);
  // The between-level screen, then the popup.
  void showPopupScreenBetweenLevel(const std::shared_ptr<AbstractPopupScreen>& popup, bool overlay = false,
                                   bool immediately = false);
  // The options popup in its pause, map and start-screen layouts; nothing before it exists.
  virtual void showPauseScreen(bool overlay = false);
  virtual void showOptionsMapScreen(bool overlay = false);
  // The credits, returning to the start screen or to the map.
  virtual void showCreditScreen(bool backStartScreen);
  // What the level controller asks of the screens (pause, win, loss, tutorials).
  LevelManagerScreens& levelScreens() { return *levelScreens_; }
  // What the server's replies refresh (friends' photos, scores, the mail badge, the map).
  NetworkManagerScreens& networkScreens() { return *networkScreens_; }

  // --- Popups and screens that later parts of the game bring; until they exist each of these
  // does nothing (and gives none) ---
  // The friends' high scores of the level as an overlay, asked from the server anew or not.
  virtual void showHighScoresForLevel(LevelProgress& level, bool request);
  virtual void showBuyLivesScreen();
  virtual void showLevelTypeInfoScreen(LevelProgress& level);
  // The info popup for a booster at that offer of the level (1 before a level), as an
  // overlay; the popup shown.
  virtual std::shared_ptr<AbstractPopupScreen> showBoosterInfoScreen(const std::shared_ptr<Booster>& booster,
                                                                     int offer);
  // The info popup's last showing bought its booster.
  virtual bool isInfoBoosterBought() const;
  // The info popup for an upgrade, where it can be bought, as an overlay.
  virtual void showUpgradeInfoScreen(Upgrade* upgrade);
  // The no-cheese popup, whose shop returns to the screen given.
  virtual void showNoCheeseScreen(const std::shared_ptr<AbstractViewManager>& prevScreen);
  // What is asked of friends and the way to ask them, as an overlay; nothing where the popup
  // is not built (build platform 3).
  virtual void showAskFriendScreen(int messageType, int itemId,
                                   std::optional<std::vector<std::string>> exceptFriends = std::nullopt);
  // The rate-the-app popup as an overlay (it notes that it was offered in this run); the
  // popup shown, none where it is not built.
  virtual std::shared_ptr<AbstractPopupScreen> showRatePopup();
  // The unlock comic of a hamster won at the level; false when no comic was shown.
  virtual bool showHamsterComics(Hamster& hamster, LevelProgress& level);
  // The upgrade screen, told first to play the unlock of a lent hamster.
  virtual void showHamsterUnlockAnimation(Hamster& hamster);
  virtual void showUpgradeScreen();
  // An experiment's closing comic; given a level, the map walks from it to the next safe when
  // the comic ends. False when the experiment has no closing comic.
  virtual bool showExperimentComicsEnd(ExperimentProgress& experiment, LevelProgress* transitionFromLevel);
  // The map's walk from a won level to the next level or safe; with autostart the next
  // level's start popup opens when the walk ends.
  virtual void showLevelTransition(LevelProgress& level, bool autostart);
  // The guide, which goes back to the play screen (from the pause popup) or to the map.
  virtual void showGuideScreen(bool backToLevel);
  virtual void showTrophieScreen();
  // The trophy popup for the trophy, as an overlay.
  virtual void showTrophyWonPopup(Achievement& trophy);

  // --- The map and what it leads to ---
  // The unlock popup of a safe, as the current popup.
  virtual void showUnlockExperimentScreen(const std::shared_ptr<SafeView>& safe);
  // The experiment's start comics when its art exists (and given back); without comics an
  // experiment still to open, or just opened, plays the map's opening.
  virtual std::shared_ptr<AbstractViewManager> showExperimentComicsStart(ExperimentProgress& experiment);
  virtual void showMailboxScreen();
  // Picks a hamster's tree on the upgrade screen.
  virtual void showHamsterTree(int hamster);
  virtual void showShopScreen(const std::shared_ptr<AbstractViewManager>& previous);
  // The games screen, which goes back to the screen given; the first visit is reported once
  // per installation. Nothing before the screen is built.
  virtual void showMoreGameScreen(const std::shared_ptr<AbstractViewManager>& back);
  virtual void showSalePopup();
  virtual void showDailyGiftPopup();
  // The social connect prompt of a type (2 lives, 3 a safe, 4 a trophy), as an overlay.
  virtual void showConnectPopup(int screenType);
  // A request or gift to friends, leaving out those listed: the friend picker as an overlay on
  // build platform 3, else the network's dialog to several friends.
  virtual void showFriendScreen(int messageType, int itemId,
                                std::optional<std::vector<std::string>> exceptFriends = std::nullopt);
  virtual void showTutorialPopup(Tutorial& tutorial);
  // Tutorials already shown whose guide page has not been seen.
  int getNewMessagesAmount() const;

  // --- Held screens and popups ---
  std::shared_ptr<ProfileScreen> profileScreen;
  const std::shared_ptr<LanguagePopup>& languagePopup() const { return languagePopup_; }
  // The high-score panel, which stands directly below the popup it accompanies (once built).
  std::shared_ptr<AbstractPopupScreen> highscoreScreen;
  // The mailbox (built by `init`).
  std::shared_ptr<MailboxPopup> mailboxPopup;
  // Built by `init`: the friend picker on build platform 3, else the ask-for-help popup.
  std::shared_ptr<FriendScreen> friendScreen;
  std::shared_ptr<AskForHelpPopup> askForHelpPopup;
  // The pause and options popup (once built).
  const std::shared_ptr<AbstractPopupScreen>& screenOptions() const { return screenOptions_; }
  void setScreenOptions(std::shared_ptr<AbstractPopupScreen> popup) { screenOptions_ = std::move(popup); }
  // The level start and end popup (once built).
  std::shared_ptr<ScreenStartEnd> screenStart;
  // The empty backdrop behind the level start and end popups.
  std::shared_ptr<BetweenLevelScreen> betweenLevelScreen;
  // The play screen (once built).
  std::shared_ptr<LevelScreen> gameScreen;
  std::shared_ptr<CreditScreen> creditScreen;
  // The map screen, with its map (built by the queue).
  std::shared_ptr<MainScreen> mainScreen;
  // The unlock popup of the safes (built by the queue).
  std::shared_ptr<UnlockExperimentScreen> unlockExperimentScreen;
  // The rate-the-app popup; only the phone build makes it.
  std::shared_ptr<AbstractPopupScreen> ratePopup;
  // The games catalogue screen; only the phone build makes it.
  std::shared_ptr<MoreGameScreen> moreGameScreen;
  // The upgrade screen, the spending popups, the guide and the tutorial popup (built by the
  // queue; the message popup by `init`).
  std::shared_ptr<UpgradeScreen> upgradeScreen;
  std::shared_ptr<InfoScreen> infoScreen;
  std::shared_ptr<NoCheeseScreen> noCheeseScreen;
  std::shared_ptr<BuyLivesScreen> buyLivesScreen;
  std::shared_ptr<MessageScreen> messageScreen;
  // The social connecting popup and the connect prompt (built by `init`).
  std::shared_ptr<ConnectingFBPopup> connectingPopup;
  std::shared_ptr<ConnectFBPopup> connectPopup;
  std::shared_ptr<ShopScreen> shopScreen;
  // Built at its first showing.
  std::shared_ptr<SalePopup> salePopup;
  std::shared_ptr<GuideScreen> guideScreen;
  std::shared_ptr<TutorialPopup> tutorialScreen;
  // The trophy popup and the trophies screen (built by `init`).
  std::shared_ptr<TrophyPopup> trophyWonPopup;
  std::shared_ptr<TrophyScreen> trophyScreen;
  // The daily gift (built last by `init`).
  std::shared_ptr<DailyGiftPopup> dailyGiftPopup;
  // The step-by-step tutorial over the level, while it is shown.
  std::shared_ptr<CustomTutorialView> customTutorialView;
  // Shows a new step-by-step tutorial over the play screen and gives it back.
  std::shared_ptr<CustomTutorialView> showCustomTutorialPopup(TutorialStartLevelCustom& tutorial);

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
  // The options popup with a layout selected.
  void showOptions(int layout, bool overlay);

  std::shared_ptr<platform::Stage> stage_;
  platform::Renderer* renderer_ = nullptr;
  std::shared_ptr<AbstractViewManager> currentScreen_;
  std::shared_ptr<AbstractPopupScreen> currentPopupScreen_;
  std::shared_ptr<LanguagePopup> languagePopup_;
  std::shared_ptr<AbstractPopupScreen> screenOptions_;
  double screenScale_ = 1;
  // Everything placed so far; a resize places again what is still on the stage.
  std::vector<std::weak_ptr<platform::DisplayObject>> placedViews_;
  // Every popup shown so far, the current one and the overlays nobody else records.
  std::vector<std::weak_ptr<AbstractPopupScreen>> shownPopups_;
  std::unique_ptr<LevelManagerScreens> levelScreens_;
  std::unique_ptr<NetworkManagerScreens> networkScreens_;
  std::unique_ptr<AchievementsManagerScreens> achievementsScreens_;
  // Last: the object is current once the members above exist, and no longer before they go.
  Current current_{this};
};

}  // namespace pelloria
