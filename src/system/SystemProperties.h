// The build's identity and the player's saved settings (sound, music, colour hints).
#pragma once

#include <map>
#include <string>

namespace pelloria {

class SystemProperties {
 public:
  static constexpr const char* APP_VERSION = "1.1.4";
  // The store and its one key.
  static constexpr const char* STORE_NAME = "settings";
  static constexpr const char* STORE_KEY = "settings";

  // The build platform: 1 "Android", 2 "Facebook", 3 "VK".
  static inline int platformId = 0;
  // A touch build (aiming by touch).
  static inline bool touchable = false;
  // A developer switch.
  static inline bool CHEAT = false;

  // Fills the platform names and reads the saved settings; runs before anything reads one.
  static void init();

  static bool soundOn() { return soundOn_; }
  static bool musicOn() { return musicOn_; }
  static bool blindMode() { return blindMode_; }
  // Each setter saves all three settings at once (also when the value did not change) and
  // then tells the one who cares: the audio manager, or the level controller when one exists.
  static void setSoundOn(bool value);
  static void setMusicOn(bool value);
  static void setBlindMode(bool value);

  // The name of the build platform ("Android" in the phone build), sent with every command.
  static std::string platformName();
  // The name of the social layer's account platform; empty without a social layer.
  static std::string socialPlatformName();
  static std::string nameOfPlatform(int id);

  // Tests: back to the state before init.
  static void reset();

 private:
  static void save();

  static inline bool soundOn_ = true;
  static inline bool musicOn_ = true;
  static inline bool blindMode_ = false;
  static inline std::map<int, std::string> platformNames_;
};

}  // namespace pelloria
