// Runner's cookie dispenser.
#include "game/hamsters/runner/CookieDispenser.h"

#include "platform/display/Clip.h"
#include "platform/sound/Sound.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

namespace {
// Plays one clip by its frame labels and swaps the cookie art held inside it. showCookie plays the
// entry and dropCookie the fall, whose end reaches the caller through the frame helper.
// cookieReady links the two: it is set on entry and cleared on the drop, so repeated calls to
// showCookie do not restart the entry.
std::shared_ptr<platform::Clip> orEmpty(std::shared_ptr<platform::Clip> clip) {
  return clip ? std::move(clip) : std::make_shared<platform::Clip>();
}
}  // namespace

CookieDispenser::CookieDispenser(std::shared_ptr<platform::Clip> clip, int upgradeLevel)
    : UpgradableViewManager(orEmpty(std::move(clip)), upgradeLevel) {
  viewComponent->setMouseEnabled(false);
  viewComponent->setMouseChildren(false);
  cookie = viewComponent->getChildByNameAs<platform::Container>("cookieAnim");
  frames_ = std::make_unique<FrameHelper>(viewComponent);
  cookieSound_ = platform::Sound::create("sfx_runnerCookie");
  setUpgrade(upgradeLevel);
}

CookieDispenser::~CookieDispenser() = default;

void CookieDispenser::setUpgrade(int level) {
  upgrade = level;
  setVisible(level >= 0);
  if (!cookie) return;
  // Emptied before the range check, so level 3 leaves the dispenser visible but without a cookie.
  cookie->removeChildren();
  if (level < 0 || level > 2) return;
  if (auto art = tarnquill::ClassHelper::createDisplayObjectByName("cookie_upgrade" + std::to_string(level))) {
    cookie->addChild(art);
  }
}

void CookieDispenser::showCookie() {
  if (cookieReady) return;
  frames_->destroy();
  viewComponent->gotoAndPlay("cookieIn");
  cookieReady = true;
}

void CookieDispenser::dropCookie(std::function<void()> callback) {
  // Registered before the jump, so the wait is in place when the drop starts.
  frames_->waitForFrame("cookieDrop_end", std::move(callback));
  viewComponent->gotoAndPlay("cookieDrop");
  playSound(cookieSound_);
  cookieReady = false;
}

}  // namespace pelloria
