// The screens as the server's replies refresh them.
#include "screens/NetworkManagerScreens.h"

#include "screens/ScreenManager.h"
#include "screens/highscores/HighScoresScreen.h"
#include "screens/mailbox/MailboxPopup.h"
#include "screens/main/MainScreen.h"
#include "screens/main/MapScreen.h"
#include "screens/start/ScreenStartEnd.h"

namespace pelloria {

// Passes refreshes from the server's replies on to the screens. The pointers are read from the
// screen manager at the time of the call, so a screen that is not built yet is skipped and nothing
// is kept for it.
void NetworkManagerScreens::updateFriendsView() {
  if (screens_.mainScreen && screens_.mainScreen->mapScreen()) screens_.mainScreen->mapScreen()->updateFriendsView();
}

void NetworkManagerScreens::updateScores() {
  if (screens_.screenStart) screens_.screenStart->updateScores();
}

void NetworkManagerScreens::onHighScoresUpdated(int experiment, int level) {
  // The cast gives null for a missing screen or one of another kind, and the update is then
  // dropped.
  if (auto panel = std::dynamic_pointer_cast<HighScoresScreen>(screens_.highscoreScreen))
    panel->onHighScoresUpdated(experiment, level);
}

void NetworkManagerScreens::updateMailCounter() {
  if (screens_.mainScreen) screens_.mainScreen->updateMailCounter();
}

void NetworkManagerScreens::updateMailbox() {
  if (screens_.mailboxPopup) screens_.mailboxPopup->updateView();
}

void NetworkManagerScreens::updateMapView() {
  if (screens_.mainScreen && screens_.mainScreen->mapScreen()) screens_.mainScreen->mapScreen()->updateView();
}

}  // namespace pelloria
