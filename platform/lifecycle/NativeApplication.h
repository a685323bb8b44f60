// The application's place on the device: keep-awake, orientation, screen size and web pages.
// (Focus and quitting belong to the stage.)
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class SystemIdleMode { Normal, KeepAwake };

enum class StageOrientation { Default, UpsideDown, RotatedLeft, RotatedRight, Unknown };

// Asked before the device turns the stage; a listener may refuse.
struct OrientationChange {
  StageOrientation before = StageOrientation::Default;
  StageOrientation after = StageOrientation::Default;
  void preventDefault() { refused = true; }
  bool refused = false;
};

class NativeApplication {
 public:
  using OrientationListener = std::function<void(OrientationChange&)>;
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

  // Keep-awake: the screen saver stays off while the game asks for it.
  static void setSystemIdleMode(SystemIdleMode mode);
  static SystemIdleMode systemIdleMode();

  // The device wants to turn the stage; it turns unless a listener refuses.
  // True when it turned.
  static bool requestOrientation(StageOrientation after);
  static StageOrientation orientation();
  // Listeners whose `alive` token has expired are dropped.
  static void addOrientationListener(OrientationListener listener, std::weak_ptr<void> alive = {});

  // The screen's size in pixels (the desktop's, with a window; else what the backend set).
  static std::pair<int, int> screenResolution();
  static void setScreenResolution(int width, int height);

  // Opens an http or https page in the user's browser (xdg-open, started without a shell).
  // False, with a trace line, for any other address or when it cannot start.
  static bool openWebPage(const std::string& url);
  // Tests: start pages through this instead of a real program.
  static void setLauncher(Launcher launcher);

  // Tests: forget listeners, hooks and state.
  static void reset();
};

}  // namespace platform
