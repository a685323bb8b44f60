// Runner's cookie dispenser: brings a cookie of his cookie upgrade in and drops it on a big combo.
#pragma once

#include <functional>
#include <memory>

#include "utils/helpers/FrameHelper.h"
#include "utils/viewmanagers/UpgradableViewManager.h"

namespace pelloria {

class CookieDispenser : public UpgradableViewManager {
 public:
  // The play screen's "cookieDispenser" clip, whose "cookieAnim" receives the cookie art.
  explicit CookieDispenser(std::shared_ptr<platform::Clip> clip, int upgrade = 0);
  ~CookieDispenser() override;

  // Shown for levels 0 and above, with the cookie art of levels 0 to 2.
  void setUpgrade(int level) override;
  // Brings a cookie in unless one is ready.
  void showCookie();
  // Drops the cookie (ready or not) with its sound; the callback at "cookieDrop_end".
  void dropCookie(std::function<void()> callback);

  std::shared_ptr<platform::Container> cookie;
  bool cookieReady = false;

 private:
  std::unique_ptr<FrameHelper> frames_;
  std::shared_ptr<platform::Sound> cookieSound_;
};

}  // namespace pelloria
