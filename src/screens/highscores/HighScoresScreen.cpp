// The friends' high scores panel.
#include "screens/highscores/HighScoresScreen.h"

#include <algorithm>
#include <any>
#include <string>

#include "data/level/LevelProgress.h"
#include "data/user/Friend.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "network/NetworkManager.h"
#include "platform/display/Clip.h"
#include "screens/PopupArt.h"
#include "screens/ScreenManager.h"
#include "screens/highscores/HighScoreCard.h"
#include "social/SocialManager.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/ClassHelper.h"
#include "tarnquill/utils/view/PixelListScrollView.h"

namespace pelloria {

namespace {

// Ranks the player and the friends by their score in one level and shows them in a few reusable
// card slots that two arrows step sideways. A new level or a matching score reply leads to
// updateContent, which fills, sorts and numbers content_; updateView then passes those rows to the
// list and sets the arrows and the connect parts. The rows are shared objects, so a refresh can
// change them in place. Connecting is a separate path: onConnect waits for the user's friends to
// arrive, and that event requests fresh scores for the level.
tarnquill::ListenerId friendsId(const void* owner) { return {owner, "HighScoresScreen::onFriendsReceived"}; }

void setShown(const std::shared_ptr<platform::DisplayObject>& object, bool on) {
  if (object) object->setVisible(on);
}

// Without a SocialManager the panel counts as not connected and offers the connect button.
bool isConnected() { return SocialManager::instance && SocialManager::instance->isSocialConnected(); }

}  // namespace

HighScoresScreen::HighScoresScreen()
    : AbstractPopupScreen(popupArt(CLASS_NAME), tarnquill::ClassHelper::createClipByName(ANIMATION_BOTTOM),
                          ScreenConfigs::highscoresScreenTexts) {}

// Takes the panel's listener off the current user. If none is registered, the flag in
// listenToFriends makes this do nothing.
HighScoresScreen::~HighScoresScreen() { listenToFriends(false); }

void HighScoresScreen::constructView() {
  AbstractPopupScreen::constructView();
  hideShade();
  auto container =
      viewComponent ? viewComponent->getChildByNameAs<platform::Container>("highScoresContainer") : nullptr;
  tarnquill::ListScrollView::Items slots;
  // Without the container the loop doesn't run, and the list is still created, with no slots.
  for (int i = 0; i < SLOTS && container; ++i) {
    auto slot = container->getChildByNameAs<platform::Clip>("highScoreItem" + std::to_string(i));
    if (!slot) continue;  // a missing slot is left out
    auto card = AbstractViewManager::create<HighScoreCard>(slot);
    // The card is kept twice: slots is moved into the list below, while cards_ stays here for the
    // accessor.
    cards_.push_back(card);
    slots.push_back(card);
  }
  // Rows outside the view stay under the mask while they slide in.
  if (auto mask = part("highScoresMask"); mask && container) container->setMask(mask);
  // The rows side by side under the level popup: the arrows step them left and right.
  list_ = std::make_unique<tarnquill::PixelListScrollView>(std::move(slots), tarnquill::ListScrollView::Content{},
                                                           container, true);
  list_->setCentered(false);
  // The slot counts must agree with the artwork and with SLOTS: one before, three visible and one
  // after make 5.
  list_->setInvisibleSlots(1);
  list_->setVisibleSlots(VISIBLE_ROWS);
  // The arrows depend on the first shown row, so they are set again once a slide has ended.
  list_->addEventListener(
      tarnquill::ListScrollView::EVENT_SCROLL_FINISHED, tarnquill::ListenerId{this, "HighScoresScreen::onScrolled"},
      [this](const tarnquill::EventArgs&) { updateArrows(); }, lifeToken());
  arrowLeft_ = initButton("arrowLeft", [this](platform::Event&) { onArrowLeft(); });
  arrowRight_ = initButton("arrowRight", [this](platform::Event&) { onArrowRight(); });
  connectButton_ = initAnimatedCustomButton("connectButton", 1, [this](platform::Event&) { onConnect(); });
}

std::shared_ptr<platform::DisplayObject> HighScoresScreen::part(const char* name) const {
  return viewComponent ? viewComponent->getChildByName(name) : nullptr;
}

int HighScoresScreen::firstShownRow() const { return list_ ? list_->centralContentIndex() : 0; }

// ---- The rows -------------------------------------------------------------------------------

void HighScoresScreen::setLevelProgress(LevelProgress* level) {
  levelProgress_ = level;
  // updateContent adds and refreshes rows but doesn't remove them, so the rows of the former level
  // must go first. With a null level the list simply stays empty.
  content_.clear();
  updateContent();
}

void HighScoresScreen::onHighScoresUpdated(int experiment, int level) {
  // A reply is ignored while the panel is off the stage or shows another level: with experiment 2,
  // level 7 on show, a reply for level 8 changes nothing.
  const bool onStage = popupView() && popupView()->stage();
  if (!onStage || !levelProgress_ || levelProgress_->experiment() != experiment ||
      levelProgress_->levelNumber() != level)
    return;
  updateContent();
}

// People are matched by address, so the pointer must be the same record the row was built from.
std::shared_ptr<HighScoreContent> HighScoresScreen::getHighScoreContent(const Friend* person) const {
  auto it =
      std::find_if(content_.begin(), content_.end(), [&](const auto& row) { return row->friendRecord == person; });
  return it == content_.end() ? nullptr : *it;
}

void HighScoresScreen::updateContent() {
  User* user = ProfileManager::currentUser;
  if (levelProgress_ && user) {
    const int experiment = levelProgress_->experiment();
    const int level = levelProgress_->levelNumber();
    // Adds a row for one person or, if there is one already, renews its score in place. The row
    // object stays the same, so a card holding it sees the new score.
    auto take = [&](Friend* person, const std::shared_ptr<Friend>& held, bool player) {
      const int score = person->getHighScoresForLevel(experiment, level);
      // A score of zero or less counts as no result, and the person gets no new row.
      if (score <= 0) return;
      if (auto row = getHighScoreContent(person)) {
        row->scores = score;
        return;
      }
      auto row = std::make_shared<HighScoreContent>();
      row->friendRecord = person;
      row->held = held;
      row->scores = score;
      row->experiment = experiment;
      row->level = level;
      row->isPlayer = player ? 1 : 0;
      content_.push_back(std::move(row));
    };
    take(user, nullptr, true);
    for (const auto& friendRecord : user->friends()) {
      if (friendRecord) take(friendRecord.get(), friendRecord, false);
    }
  }
  // Higher scores come first, and on a tie the player stands before the friends. With A at 700,
  // the player at 500 and B at 500 the order is A, player, B. Friends with equal scores keep their
  // previous order, because the sort is stable.
  std::stable_sort(content_.begin(), content_.end(), [](const auto& a, const auto& b) {
    if (a->scores != b->scores) return a->scores > b->scores;
    return a->isPlayer > b->isPlayer;
  });
  // Places are given after the sort and start at 0; the card adds 1 when it writes them.
  for (size_t i = 0; i < content_.size(); ++i) content_[i]->position = static_cast<int>(i);
  updateView();
}

// ---- The view -------------------------------------------------------------------------------

void HighScoresScreen::show() {
  // Reset before the popup appears, so it opens at the best rows and not where it was last
  // scrolled to.
  if (list_) {
    list_->setCentralContentIndex(0);
    list_->showCenterPosition();
  }
  AbstractPopupScreen::show();
}

void HighScoresScreen::updateView() {
  AbstractPopupScreen::updateView();
  const bool connected = isConnected();
  setShown(part("seeFriendsText"), !connected);
  if (connectButton_) connectButton_->setVisible(!connected);
  if (list_) {
    // The elements are shared pointers to HighScoreContent, the exact type the card's any_cast
    // asks for. Another type would leave the cards empty.
    list_->setContent(tarnquill::ListScrollView::Content(content_.begin(), content_.end()));
    // The last start that still fills the view: 7 rows give 4, while 2 rows give -1, raised to 0.
    // The size is cast to int first, as an unsigned subtraction would wrap round.
    const int last = std::max(0, static_cast<int>(content_.size()) - VISIBLE_ROWS);
    // Pulls the view back when the list has become shorter. A running slide is left to finish
    // undisturbed.
    if (!list_->isScrolling() && list_->centralContentIndex() > last) list_->setCentralContentIndex(last);
    list_->updateView();
  }
  updateArrows();
}

void HighScoresScreen::updateArrows() {
  const int rows = static_cast<int>(content_.size());
  const int first = firstShownRow();
  // With 7 rows, start 0 shows just the right arrow, since 7 - 0 > 3. Start 4 shows just the left
  // one, since 7 - 4 is not above 3.
  if (arrowLeft_) arrowLeft_->setVisible(rows > 0 && first != 0);
  if (arrowRight_) arrowRight_->setVisible(rows > 0 && rows - first > VISIBLE_ROWS);
}

void HighScoresScreen::onArrowLeft() {
  if (list_) list_->swipeLeft();
}

void HighScoresScreen::onArrowRight() {
  if (list_) list_->swipeRight();
}

// ---- Connect --------------------------------------------------------------------------------

void HighScoresScreen::listenToFriends(bool on) {
  // Repeated presses of the connect button register one listener, not several.
  if (on == listeningToFriends_) return;
  listeningToFriends_ = on;
  User* user = ProfileManager::currentUser;
  if (!user) return;
  if (!on) {
    user->removeEventListener(User::EVENT_FRIENDS_RECEIVED, friendsId(this));
    return;
  }
  user->addEventListener(
      User::EVENT_FRIENDS_RECEIVED, friendsId(this),
      [this](const tarnquill::EventArgs&) {
        // Works once per connect: the listener goes before the request, so a later arrival of
        // friends asks for nothing until the button is pressed again.
        listenToFriends(false);
        if (levelProgress_ && NetworkManager::instance) NetworkManager::instance->updateHighScores(*levelProgress_);
      },
      lifeToken());
}

void HighScoresScreen::onConnect() {
  // Listening starts before the popup opens, so an arrival during the connection isn't missed.
  listenToFriends(true);
  if (ScreenManager* screens = ScreenManager::instance) screens->showConnectingPopup();
}

}  // namespace pelloria
