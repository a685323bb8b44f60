// The application as the screens call back to it: the start-up steps they see end, and
// quitting. The application fills it, so the screens never see the application itself.
#pragma once

namespace pelloria {

class ApplicationLink {
 public:
  // The application of the run: set by the constructor, cleared by the destructor.
  static inline ApplicationLink* instance = nullptr;

  ApplicationLink() { instance = this; }
  virtual ~ApplicationLink() {
    if (instance == this) instance = nullptr;
  }
  ApplicationLink(const ApplicationLink&) = delete;
  ApplicationLink& operator=(const ApplicationLink&) = delete;

  // The start screen: the libraries have loaded; the initialisation queue has run.
  virtual void onResourcesLoaded() = 0;
  virtual void onInitialized() = 0;
  // The splash reached its end label.
  virtual void onSplashShown() = 0;
  // The quit buttons: closes the application.
  virtual void exit() = 0;
};

}  // namespace pelloria
