// The screens as the server's replies refresh them: the map's friends' photos, its mail badge
// and its pages, the mailbox's rows, the level popup's score line and the friends' high scores
// beside it.
#pragma once

#include "network/NetworkManager.h"

namespace pelloria {

class ScreenManager;

class NetworkManagerScreens : public NetworkManager::Screens {
 public:
  explicit NetworkManagerScreens(ScreenManager& screens) : screens_(screens) {}

  void updateFriendsView() override;
  void updateScores() override;
  void updateMailCounter() override;
  void updateMailbox() override;
  void updateMapView() override;
  void onHighScoresUpdated(int experiment, int level) override;

 private:
  ScreenManager& screens_;
};

}  // namespace pelloria
