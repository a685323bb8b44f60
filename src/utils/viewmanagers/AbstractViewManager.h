// The base of every view: one art clip, shown and hidden, filled and emptied, with its sounds.
#pragma once

#include <climits>
#include <memory>
#include <utility>

#include "tarnquill/events/CallbackEventDispatcher.h"

namespace platform {
class Clip;
class Container;
class DisplayObject;
class Sound;
class Stage;
}  // namespace platform

namespace pelloria {

class AbstractViewManager : public tarnquill::CallbackEventDispatcher,
                            public std::enable_shared_from_this<AbstractViewManager> {
 public:
  static constexpr const char* EVENT_SHOWN = "EVENT_SHOWN";
  // The position of `addChild` that means "on top".
  static constexpr int TOP = INT_MAX;
  // The application's stage, handed down by the screens (ScreenManager::stage is this slot):
  // views register their key and pointer listeners on it. Held weakly: the backend owns it.
  static inline std::weak_ptr<platform::Stage> applicationStage;

  explicit AbstractViewManager(std::shared_ptr<platform::Clip> clip);
  ~AbstractViewManager() override;

  // Makes a view: its constructor, then its construction step (`setUp`).
  template <class T, class... A>
  static std::shared_ptr<T> create(A&&... args) {
    auto view = std::make_shared<T>(std::forward<A>(args)...);
    view->setUp();
    return view;
  }
  // The construction step after the constructor, run once: each class's `constructView`,
  // the base's first. Views made without `create` call it themselves.
  void setUp();

  // Removes the container's children, bottom first; none given, nothing.
  virtual void removeAllChildrenInClip(const std::shared_ptr<platform::Container>& container);
  virtual void removeAllChildren();
  // Takes the clip off its parent.
  virtual void removeFromParent();
  // Only a direct child of the clip is removed.
  virtual void removeChild(const std::shared_ptr<platform::DisplayObject>& child);
  // On top for TOP, else at that child index; none given, nothing.
  virtual void addChild(const std::shared_ptr<platform::DisplayObject>& child, int position = TOP);
  virtual void hide();
  virtual void show();
  // The application's stage, also while the clip is off it (none before the game has one).
  std::shared_ptr<platform::Stage> stage() const;
  // Hooks: the clip has been put on the stage as the screen / taken off for another screen.
  virtual void onScreenShown();
  virtual void onScreenHide();
  bool isOnStage() const;
  virtual bool visible() const;
  virtual void setVisible(bool value);
  // An effect through the audio manager (skipped while sound is off).
  void playSound(const std::shared_ptr<platform::Sound>& sound);
  // Music from its start through the audio manager, looping unless `once`.
  void playMusic(const std::shared_ptr<platform::Sound>& sound, bool once = false);

  // The wrapped clip; a subclass may replace it.
  std::shared_ptr<platform::Clip> viewComponent;

 protected:
  // Each class's own construction that needs the whole object (overrides call their base
  // first). Here nothing.
  virtual void constructView();

 private:
  bool setUpDone_ = false;
};

}  // namespace pelloria
