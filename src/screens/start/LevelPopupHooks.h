// What the level popups ask of the online services (adverts, wall posts, friends' progress),
// which are made later in the game's growth. Each service fills its slots while it exists and
// empties them when it goes; an empty slot takes the quiet default told on it.
#pragma once

#include <functional>

namespace pelloria {

class LevelProgress;

struct LevelPopupHooks {
  // Loads an interstitial ahead. Empty: nothing.
  static inline std::function<void()> preloadInterstitialAd;
  // Shows an interstitial; the advert layer then calls `onAdShown` of the level end popup once
  // it has ended (at once when none runs). Empty: the popup goes on at once.
  static inline std::function<void()> showInterstitialAd;
  // The level's story on the player's wall; the callback, when given, once it is posted or
  // has failed. Empty: nothing is posted, and a caller that waits goes on at once.
  static inline std::function<void(LevelProgress& level, std::function<void()> callback)> postOnWallLevel;
  // Asks the server for the friends' progress again. Empty: nothing.
  static inline std::function<void()> updateFriendsProgress;

  // Empties every slot (tests start over).
  static void reset() {
    preloadInterstitialAd = nullptr;
    showInterstitialAd = nullptr;
    postOnWallLevel = nullptr;
    updateFriendsProgress = nullptr;
  }
};

}  // namespace pelloria
