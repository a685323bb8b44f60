// The view base: children in their place, and sounds through the audio manager's settings.
#include "utils/viewmanagers/AbstractViewManager.h"

#include <gtest/gtest.h>

#include "system/AudioManager.h"
#include "system/SystemProperties.h"
#include "platform/display/Clip.h"
#include "platform/sound/Sound.h"
#include "platform/sound/SoundLibrary.h"
#include "platform/sound/SoundMixer.h"
#include "platform/store/LocalStore.h"
#include "support/RecordingAudioBackend.h"
#include "support/TempDir.h"
#include "support/UiFixture.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/SoundPlayer.h"

namespace pelloria {
namespace {

using platform::Clip;

TEST(AbstractViewManager, ChildrenGoOnTopOrAtTheirPlaceAndOnlyOwnChildrenLeave) {
  auto view = AbstractViewManager::create<AbstractViewManager>(std::make_shared<Clip>());
  auto first = std::make_shared<Clip>(), top = std::make_shared<Clip>(), bottom = std::make_shared<Clip>();
  view->addChild(first);
  view->addChild(top);
  // Index 0 puts the clip beneath the others and moves "first" to 1 and "top" to 2. The null child
  // added next is ignored.
  view->addChild(bottom, 0);
  view->addChild(nullptr);
  EXPECT_EQ(view->viewComponent->getChildIndex(bottom.get()), 0);
  EXPECT_EQ(view->viewComponent->getChildIndex(top.get()), 2);
  auto elsewhere = std::make_shared<Clip>();
  auto other = std::make_shared<Clip>();
  other->addChild(elsewhere);
  // The clip belongs to another parent, so the view must leave it there rather than detach it.
  view->removeChild(elsewhere);
  EXPECT_EQ(elsewhere->parent(), other.get());
  view->removeChild(first);
  EXPECT_EQ(first->parent(), nullptr);
  view->removeAllChildren();
  EXPECT_EQ(view->viewComponent->numChildren(), 0);

  auto holder = std::make_shared<Clip>();
  holder->addChild(view->viewComponent);
  // This takes the view's own clip out of its holder; the view and its clip live on, as the calls
  // after it show.
  view->removeFromParent();
  EXPECT_EQ(holder->numChildren(), 0);
  view->hide();
  EXPECT_FALSE(view->visible());
  view->show();
  EXPECT_TRUE(view->visible());
  // Being visible says nothing about the stage: this view has no parent by now, so it is shown but
  // not on stage.
  EXPECT_FALSE(view->isOnStage());
}

class ViewSoundsTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The data directory comes before init() so that the sound setting is read from this test's
    // own store.
    platform::LocalStore::setDataDirectory(dir.path());
    SystemProperties::reset();
    SystemProperties::init();
    platform::SoundLibrary::clear();
    // The button plays its default click by name, so a sound must be registered under that name
    // for the tap to start one.
    platform::SoundLibrary::registerWav(tarnquill::CustomButton::DEFAULT_CLICK_SOUND, test::silentWav(50));
    platform::SoundLibrary::registerWav("sfx_pop", test::silentWav(50));
    // The recording backend is in place before the audio manager exists, so the log sees each
    // sound the manager starts.
    log = test::RecordingAudioBackend::install();
    audio = std::make_unique<AudioManager>();
  }
  void TearDown() override {
    // The manager goes first, while the backend, the sounds and the settings it works with are
    // still there.
    audio.reset();
    platform::SoundMixer::setBackend(nullptr);
    platform::SoundLibrary::clear();
    SystemProperties::reset();
    platform::LocalStore::closeAll();
    platform::LocalStore::setDataDirectory({});
    UiTest::TearDown();
  }
  test::TempDir dir;
  std::shared_ptr<test::RecordingAudioBackend::Log> log;
  std::unique_ptr<AudioManager> audio;
};

TEST_F(ViewSoundsTest, ViewsAndButtonsPlayTheirEffectsOnlyWhileSoundIsOn) {
  auto view = std::make_shared<AbstractViewManager>(std::make_shared<Clip>());
  auto skin = make("testButton");
  stage->addChild(skin);
  auto button = std::make_shared<tarnquill::CustomButton>(skin);
  // The same view and button serve both passes, so the setting must be looked up at each play and
  // not kept from when they were made.
  for (const bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn);
    SystemProperties::setSoundOn(soundOn);
    // Clearing the log makes the count belong to this pass alone; otherwise the silent pass would
    // still see the two earlier starts.
    log->starts.clear();
    view->playSound(platform::Sound::create("sfx_pop"));
    tap(50, 25);
    // With sound on there is one start from the view and then one from the click. This is an
    // ASSERT because the lines below index both entries.
    ASSERT_EQ(log->starts.size(), soundOn ? 2u : 0u);
    if (soundOn) {
      EXPECT_EQ(log->starts[0].sound, "sfx_pop");
      EXPECT_EQ(log->starts[1].sound, tarnquill::CustomButton::DEFAULT_CLICK_SOUND);
    }
  }
  audio.reset();  // gone: the buttons' slot is empty again
  // The buttons reach the audio manager through this static slot. Left filled, it would outlive
  // the manager and the next click would call into a destroyed object.
  EXPECT_FALSE(tarnquill::SoundPlayer::playSfx);
}

}  // namespace
}  // namespace pelloria
