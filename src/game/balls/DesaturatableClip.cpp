// Switches a ball's or an icon's art among its colour, colour-hint and black-and-white pictures.
#include "game/balls/DesaturatableClip.h"

#include "system/SystemProperties.h"
#include "platform/anim/Tweener.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"

namespace pelloria {
namespace {

// The caller's shared pointer keeps the picture alive off the display, so it can be put back
// later. A null or already detached child is left alone.
void takeOff(const std::shared_ptr<platform::DisplayObject>& child) {
  if (child && child->parent()) child->parent()->removeChild(child.get());
}

}  // namespace

DesaturatableClip::DesaturatableClip(std::shared_ptr<platform::Clip> clip) : AbstractViewManager(std::move(clip)) {
  if (viewComponent) {
    // Art lacking one of these children leaves that pointer null, and the later steps skip it.
    bw_ = viewComponent->getChildByName("bw");
    main_ = viewComponent->getChildByName("main");
    colorblind_ = viewComponent->getChildByName("colorblind");
  }
  takeOff(bw_);
  updateView();
}

DesaturatableClip::~DesaturatableClip() { stopFades(); }

void DesaturatableClip::updateView() {
  // The picture in use must be chosen first, because the calls below set the alpha of `current_`.
  updateCurrentMainView();
  if (levelDesaturated && levelDesaturated()) {
    activateDesaturation(true);
  } else {
    deactivateDesaturation(true);
  }
}

void DesaturatableClip::updateCurrentMainView() {
  if (!viewComponent) return;
  if (colorblind_ && SystemProperties::blindMode()) {
    takeOff(main_);
    current_ = colorblind_;
  } else {
    takeOff(colorblind_);
    current_ = main_;
  }
  if (!current_) return;
  // At the bottom, or just above "bw" while that shows.
  const bool bwShown = bw_ && bw_->parent() == viewComponent.get();
  // With "bw" at index 0 the picture goes to 1 and covers it; without "bw" it goes to 0, below an
  // item icon.
  viewComponent->addChildAt(current_, bwShown ? viewComponent->getChildIndex(bw_.get()) + 1 : 0);
}

void DesaturatableClip::stopFades() {
  // Both pictures are stopped, since the one in use may have changed while the other was still
  // fading.
  if (main_) platform::Tweener::killTweensOf(*main_);
  if (colorblind_) platform::Tweener::killTweensOf(*colorblind_);
}

void DesaturatableClip::fadeCurrent(double alpha, bool immediate) {
  if (!current_) return;
  if (immediate) {
    current_->setAlpha(alpha);
  } else {
    platform::Tweener::to(*current_, FADE_SECONDS, {{"alpha", alpha}});
  }
}

void DesaturatableClip::activateDesaturation(bool immediate) {
  // Ends an opposite fade still running, which would otherwise compete for the same alpha.
  stopFades();
  desaturated_ = true;
  if (viewComponent && bw_) viewComponent->addChildAt(bw_, 0);
  fadeCurrent(0, immediate);
}

void DesaturatableClip::deactivateDesaturation(bool immediate) {
  stopFades();
  desaturated_ = false;
  takeOff(bw_);
  fadeCurrent(1, immediate);
}

void DesaturatableClip::showAnimation(std::string_view label) {
  // "bw" gets the label even while it is off the clip; a missing picture or a plain graphic is
  // skipped.
  for (const auto& picture : {bw_, current_}) {
    auto clip = std::dynamic_pointer_cast<platform::Clip>(picture);
    if (clip && clip->hasLabel(label)) clip->gotoAndPlay(label);
  }
}

// Changes only what is on display: `desaturated_` and the alpha of the picture in use stay as they
// are.
void DesaturatableClip::addBW() {
  if (viewComponent && bw_) viewComponent->addChildAt(bw_, 0);
}

void DesaturatableClip::removeBW() { takeOff(bw_); }

}  // namespace pelloria
