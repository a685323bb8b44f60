// The tutorial popup.
#include "screens/tutorial/TutorialPopup.h"

#include "data/tutorial/Tutorial.h"
#include "data/tutorial/TutorialManager.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "screens/PopupArt.h"
#include "screens/tutorial/TutorialPage.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

namespace {
platform::ListenerId pageOkId(const void* owner) { return {owner, "TutorialPopup::onPageOk"}; }
}  // namespace

TutorialPopup::TutorialPopup()
    : AbstractPopupScreen(popupArt(CLASS_NAME, "tutorial popup"),
                          tarnquill::ClassHelper::createClipByName(ANIMATION_CENTER),
                          ScreenConfigs::tutorialScreenTexts) {}

TutorialPopup::~TutorialPopup() { dropPageOkButton(); }

void TutorialPopup::constructView() {
  AbstractPopupScreen::constructView();
  item_ = viewComponent->getChildByNameAs<platform::Container>("item");
  okButton_ = initAnimatedCustomButton("okButton", 1);
  defaultShade_ = popupView()->getChildByName("shade");
}

// A null tutorial is accepted: the refresh then empties the page holder and leaves the shade and
// the OK button as they were.
void TutorialPopup::setTutorial(Tutorial* tutorial) {
  tutorial_ = tutorial;
  updateView();
}

std::shared_ptr<platform::DisplayObject> TutorialPopup::shadeInUse() const {
  return customShade_ ? customShade_ : defaultShade_;
}

// Also does nothing when there is no button, so the refresh, hiding and destruction can each call
// it. The listener goes before the reference, since the page clip that holds the skin belongs to
// the tutorial's record and can outlast this popup.
void TutorialPopup::dropPageOkButton() {
  if (!pageOkButton_) return;
  pageOkButton_->removeEventListener(platform::Event::CLICK, pageOkId(this));
  pageOkButton_.reset();
}

// Settles which shade is in place. A tutorial with a shade class gets a clip of it, and the
// animation's own shade is hidden but stays in the popup. A tutorial without one removes the
// custom clip and shows the default again.
void TutorialPopup::updateShade() {
  const auto* shadeClass = tutorial_ ? &tutorial_->customShadeClass() : nullptr;
  if (shadeClass && *shadeClass) {
    const std::string name = tutorial_->customShade().value_or("");
    // Two tutorials in a row with the same shade name keep the clip already in place.
    if (customShade_ && customShadeClass_ == name) return;
    // Made before the old shade is taken out: if creation fails, the shade in use so far stays.
    auto shade = tarnquill::ClassHelper::createClip(**shadeClass);
    if (!shade) return;
    if (customShade_ && customShade_->parent()) customShade_->parent()->removeChild(customShade_.get());
    if (defaultShade_) defaultShade_->setVisible(false);
    customShade_ = shade;
    customShadeClass_ = name;
    // Index 0 puts the shade behind everything else in the popup.
    popupView()->addChildAt(customShade_, 0);
    return;
  }
  if (!customShade_) return;
  if (customShade_->parent()) customShade_->parent()->removeChild(customShade_.get());
  customShade_.reset();
  customShadeClass_.clear();
  if (defaultShade_) defaultShade_->setVisible(true);
}

void TutorialPopup::updateView() {
  AbstractPopupScreen::updateView();
  removeAllChildrenInClip(item_);
  dropPageOkButton();
  if (!tutorial_) return;
  auto page = TutorialPage::clip(*tutorial_);
  if (page && item_) {
    item_->addChild(page);
    page->setVisible(true);
  }
  // This page brings its own OK button. It is wrapped anew at each refresh, as dropPageOkButton
  // has just released the last one, and its click goes through the popup's own clickButton.
  if (page && tutorial_->isType(Tutorial::TYPE_HAMSTER)) {
    if (auto skin = page->getChildByNameAs<platform::Clip>("okButton")) {
      pageOkButton_ = std::make_shared<tarnquill::CustomButton>(skin);
      pageOkButton_->addEventListener(
          platform::Event::CLICK, pageOkId(this), [this](platform::Event&) { clickButton(pageOkButton_); },
          lifeToken());
    }
  }
  updateShade();
  // The popup's OK button shows for the other types only: a TYPE_HAMSTER tutorial gives false here
  // and is closed by the page's button.
  const bool ok = !tutorial_->isType(Tutorial::TYPE_SPECIFIC) && !tutorial_->isType(Tutorial::TYPE_HAMSTER);
  if (okButton_) okButton_->setVisible(ok);
  if (auto shade = shadeInUse()) shade->setVisible(true);
}

// The tutorial is marked and saved once the popup has been shown, not when setTutorial chooses it,
// so one that was set but never shown stays unmarked.
void TutorialPopup::onShown() {
  AbstractPopupScreen::onShown();
  if (!tutorial_) return;
  tutorial_->setActive(true);
  if (TutorialManager::instance) TutorialManager::instance->save();
}

void TutorialPopup::onHidden() {
  dropPageOkButton();
  AbstractPopupScreen::onHidden();
}

}  // namespace pelloria
