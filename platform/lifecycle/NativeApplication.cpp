// The application's place on the device.
#include "platform/lifecycle/NativeApplication.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

#include "platform/core/Trace.h"
#include "platform/net/HttpClient.h"

// Holds the idle mode, orientation, screen size, listeners and launcher as state of the whole
// process, and turns to SDL or a child process where the system has to act. A request to turn
// passes through the listeners first and is stored only if none refused. A web page goes from the
// address check to the launcher if one is set, otherwise to posix_spawnp with this environment.
// Started children are remembered so that a later start can collect them.
extern char** environ;

namespace platform {
namespace {
template <class F>
struct Entry {
  F callback;
  std::weak_ptr<void> alive;
  bool tracked;
};

// Tells a token that was never given from one whose owner has died, as expired() is true for both.
// Only an empty weak_ptr is ordered neither before nor after another empty one.
bool tracks(const std::weak_ptr<void>& alive) {
  const std::weak_ptr<void> none;
  return alive.owner_before(none) || none.owner_before(alive);
}

SystemIdleMode gIdleMode = SystemIdleMode::Normal;
StageOrientation gOrientation = StageOrientation::Default;
// A width of 0 means that no size has been set.
std::pair<int, int> gResolution{0, 0};
std::vector<Entry<NativeApplication::OrientationListener>> gOrientationListeners;
NativeApplication::Launcher gLauncher;
std::vector<pid_t> gChildren;

// Collects browsers started earlier that have ended, so none stays a zombie.
void reapChildren() {
  std::erase_if(gChildren, [](pid_t pid) {
    int status = 0;
    // 0 means the child still runs and stays listed. Its pid (ended and now collected) or -1
    // (nothing to wait for) takes it off the list.
    return waitpid(pid, &status, WNOHANG) != 0;
  });
}

bool spawnDetached(const std::vector<std::string>& argv) {
  reapChildren();
  std::vector<char*> args;
  // The pointers borrow the strings of argv, which outlive the spawn call; the null after them
  // marks the end of the list.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child reads from /dev/null, so it cannot take input meant for the application.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  // The program is looked up in PATH. Failure comes back as the return value, not through errno.
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  gChildren.push_back(pid);
  return true;
}

template <class L, class... A>
void callAll(std::vector<Entry<L>>& list, A&... args) {
  std::erase_if(list, [](const Entry<L>& e) { return e.tracked && e.alive.expired(); });
  // A listener may add another while it runs, which could move the list's storage. The copy keeps
  // the loop valid, and the newcomer is first asked at the next call.
  auto snapshot = list;
  for (auto& e : snapshot) {
    // Checked again because an earlier listener in this round may have released the owner of a
    // later one.
    if (e.tracked && e.alive.expired()) continue;
    e.callback(args...);
  }
}
}  // namespace

void NativeApplication::setSystemIdleMode(SystemIdleMode mode) {
  gIdleMode = mode;
  // Without SDL's video subsystem the mode is only remembered.
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    if (mode == SystemIdleMode::KeepAwake) {
      SDL_DisableScreenSaver();
    } else {
      SDL_EnableScreenSaver();
    }
  }
}

SystemIdleMode NativeApplication::systemIdleMode() { return gIdleMode; }

bool NativeApplication::requestOrientation(StageOrientation after) {
  // All listeners share this one object, so a refusal does not keep the later ones from being
  // asked. orientation() still gives the old value while they run.
  OrientationChange change{gOrientation, after};
  callAll(gOrientationListeners, change);
  if (change.refused) return false;
  gOrientation = after;
  return true;
}

StageOrientation NativeApplication::orientation() { return gOrientation; }

void NativeApplication::addOrientationListener(OrientationListener listener, std::weak_ptr<void> alive) {
  // Must be worked out before the token is moved away, which leaves it empty.
  const bool tracked = tracks(alive);
  gOrientationListeners.push_back({std::move(listener), std::move(alive), tracked});
}

std::pair<int, int> NativeApplication::screenResolution() {
  // A size that was set wins over the desktop's. With neither, the stored pair is returned, {0, 0}
  // at the start.
  if (gResolution.first > 0) return gResolution;
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) return {mode.w, mode.h};
  }
  return gResolution;
}

void NativeApplication::setScreenResolution(int width, int height) { gResolution = {width, height}; }

bool NativeApplication::openWebPage(const std::string& url) {
  if (!HttpClient::isWebAddress(url)) {
    trace("refused to open a page that is not http or https");
    return false;
  }
  // The address is a single argument, so "&" or ";" in it has no special meaning, and after the
  // check above it cannot begin with "-" and pass for an option.
  const std::vector<std::string> argv{"xdg-open", url};
  const bool started = gLauncher ? gLauncher(argv) : spawnDetached(argv);
  if (!started) trace("could not start the browser for {}", url.substr(0, url.find('?')));
  return started;
}

void NativeApplication::setLauncher(Launcher launcher) { gLauncher = std::move(launcher); }

// gChildren is kept, so browsers already started are still collected at the next spawn.
void NativeApplication::reset() {
  gIdleMode = SystemIdleMode::Normal;
  gOrientation = StageOrientation::Default;
  gResolution = {0, 0};
  gOrientationListeners.clear();
  gLauncher = nullptr;
}

}  // namespace platform
