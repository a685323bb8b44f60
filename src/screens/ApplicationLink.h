// The application as the screens call back to it: the start-up steps they see end, and
// quitting. The application fills it, so the screens never see the application itself.
#pragma once

#include "tarnquill/utils/Service.h"

namespace pelloria {

// `instance`: the application of the run.
class ApplicationLink : public tarnquill::Service<ApplicationLink> {
 public:
  ApplicationLink() {}
  virtual ~ApplicationLink() = default;

  // The start screen: the libraries have loaded; the initialisation queue has run.
  virtual void onResourcesLoaded() = 0;
  virtual void onInitialized() = 0;
  // The splash reached its end label.
  virtual void onSplashShown() = 0;
  // The quit buttons: closes the application.
  virtual void exit() = 0;

 private:
  // Last: the object is current once the members above exist, and no longer before they go.
  Current current_{this};
};

}  // namespace pelloria
