// A clip with a timeline: frames, labels, play and goto, frame actions and persistent children.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Container.h"
#include "platform/timeline/ClipDefinition.h"

namespace platform {

// A goto adds and removes only the children that differ between the two frames, so a child
// present in both keeps its identity; only the frame landed on runs its actions. A new clip
// stands on frame 1 (its actions already run) and plays. Playing clips advance once per frame
// tick whether or not they are on the stage; an off-stage clip that nobody holds is dropped.
class Clip : public Container {
 public:
  // An empty clip of one frame.
  Clip();
  explicit Clip(std::shared_ptr<const ClipDefinition> definition);
  ~Clip() override;

  const std::shared_ptr<const ClipDefinition>& definition() const { return def_; }
  // The class name the clip was made from (empty for a clip made by code).
  const std::string& className() const;

  int totalFrames() const;
  // Counted from 1.
  int currentFrame() const { return frame_; }
  // The label of exactly the current frame, or none.
  std::optional<std::string> currentLabel() const;
  // Every label with its frame, in frame order.
  const std::vector<FrameLabel>& currentLabels() const;
  // The frame of a label, or -1.
  int frameOfLabel(std::string_view label) const;
  bool hasLabel(std::string_view label) const { return frameOfLabel(label) > 0; }

  // Frames out of range are clamped; a missing label changes nothing at all.
  void gotoAndStop(int frame);
  void gotoAndStop(std::string_view label);
  void gotoAndStop(const char* label) { gotoAndStop(std::string_view(label)); }
  void gotoAndPlay(int frame);
  void gotoAndPlay(std::string_view label);
  void gotoAndPlay(const char* label) { gotoAndPlay(std::string_view(label)); }
  void play();
  void stop();
  bool isPlaying() const { return playing_; }
  // One frame on or back, stopping there (no wrap).
  void nextFrame();
  void prevFrame();

  // The clip this one wraps, when it serves as an animation wrapper (held weakly).
  std::shared_ptr<DisplayObject> linkToClip() const { return link_.lock(); }
  void setLinkToClip(const std::shared_ptr<DisplayObject>& clip) { link_ = clip; }

  // The frame tick: every playing clip moves one frame on (wrapping at the end) and runs
  // the actions of the frame it enters. Clips started during the pass wait for the next.
  static void advancePlayingClips();
  // Tests: forget every playing clip.
  static void forgetPlayingClips();
  static size_t playingClipCount();

 private:
  struct Slot {
    std::shared_ptr<DisplayObject> instance;  // none while the child is not placed
  };

  void seek(int frame);
  void runActions(int frame);
  void enterPlayList();
  std::shared_ptr<DisplayObject> makeChild(const ClipChild& child);
  void placeChild(size_t index, int frame);
  int insertionIndex(size_t index) const;

  std::shared_ptr<const ClipDefinition> def_;
  int frame_ = 1;
  bool playing_ = true;
  bool listed_ = false;
  int actionDepth_ = 0;
  std::vector<Slot> slots_;
  std::weak_ptr<DisplayObject> link_;
};

}  // namespace platform
