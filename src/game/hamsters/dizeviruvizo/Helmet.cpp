// Dizeviruvizo's helmet animations.
#include "game/hamsters/dizeviruvizo/Helmet.h"

#include "platform/display/Clip.h"

namespace pelloria {

// Plays the helmet's labelled animations and calls back at the end of two of them. A single
// FrameHelper holds the pending wait, and each method replaces or drops it before moving the clip,
// so a callback from an interrupted animation does not arrive later.
Helmet::Helmet(std::shared_ptr<platform::Clip> clip)
    : AbstractViewManager(clip ? std::move(clip) : std::make_shared<platform::Clip>()) {
  viewComponent->setMouseEnabled(false);
  viewComponent->setMouseChildren(false);
  frames_ = std::make_unique<FrameHelper>(viewComponent);
  // Comes after frames_ is made, because reset uses it unchecked.
  reset();
}

Helmet::~Helmet() = default;

void Helmet::reset() {
  frames_->destroy();
  viewComponent->gotoAndStop("idle");
}

void Helmet::activate(std::function<void()> callback) {
  frames_->waitForFrame("ready", std::move(callback));
  viewComponent->gotoAndPlay("activate");
}

void Helmet::makeActive() {
  frames_->destroy();
  viewComponent->gotoAndStop("ready");
}

void Helmet::initiate() {
  frames_->destroy();
  viewComponent->gotoAndPlay("initiate");
}

void Helmet::terminate(std::function<void()> callback) {
  frames_->waitForFrame("idle", std::move(callback));
  viewComponent->gotoAndPlay("terminate");
}

}  // namespace pelloria
