// The application's place on the device: focus, keep-awake, orientation, web pages, quitting.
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
  using FocusListener = std::function<void(bool focused)>;
  using OrientationListener = std::function<void(OrientationChange&)>;
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

  // The window backend reports focus lost and regained; listeners hear only real changes.
  static void notifyFocus(bool focused);
  static bool focused();
  // Listeners whose `alive` token has expired are dropped.
  static void addFocusListener(FocusListener listener, std::weak_ptr<void> alive = {});

  // Keep-awake: the screen saver stays off while the game asks for it.
  static void setSystemIdleMode(SystemIdleMode mode);
  static SystemIdleMode systemIdleMode();

  // The device wants to turn the stage; it turns unless a listener refuses.
  // True when it turned.
  static bool requestOrientation(StageOrientation after);
  static StageOrientation orientation();
  static void addOrientationListener(OrientationListener listener, std::weak_ptr<void> alive = {});

  // The screen's size in pixels (the desktop's, with a window; else what the backend set).
  static std::pair<int, int> screenResolution();
  static void setScreenResolution(int width, int height);

  // Opens an http or https page in the user's browser (xdg-open, started without a shell).
  // False, with a trace line, for any other address or when it cannot start.
  static bool openWebPage(const std::string& url);
  // Tests: start pages through this instead of a real program.
  static void setLauncher(Launcher launcher);

  // Asks the game to close; the backend's handler ends the main loop.
  static void exit(int code = 0);
  static bool quitRequested();
  static int exitCode();
  static void setQuitHandler(std::function<void(int code)> handler);

  // Tests: forget listeners, hooks and state.
  static void reset();
};

}  // namespace platform
