// A clip with a timeline: frames, labels, play and goto, frame actions and persistent children.
#include "platform/display/Clip.h"

#include <algorithm>

#include "platform/core/Trace.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"
#include "platform/timeline/ClassRegistry.h"

namespace platform {
namespace {

// Moves a clip along its timeline by matching real child objects to the spans in a shared
// definition. Gotos and the frame tick meet in seek(), which removes, adds and repositions
// children, and then runActions() runs what the new frame asks for, which may be another goto.
// Each slot holds the live object for the definition's child at the same index. Multi-frame clips
// also register in one process-wide list, which advancePlayingClips() walks on each tick.
struct PlayEntry {
  Clip* clip;
  // The raw pointer does not keep the clip alive, so this token must be tested before the pointer
  // is used.
  std::weak_ptr<void> alive;
};

// Every clip that plays, on the stage or not; held by liveness token only.
std::vector<PlayEntry> gPlaying;

// Returned by reference when there is no definition, so it has to outlive the call.
const std::vector<FrameLabel> kNoLabels;
const std::string kNoName;

// Frame actions that jump to each other stop after this many in a row.
constexpr int kMaxActionDepth = 8;

}  // namespace

Clip::Clip() = default;

// Frame 1 is built directly, since frame_ already starts there and seek() would have nothing to
// compare. Actions run last, so they find the children in place.
Clip::Clip(std::shared_ptr<const ClipDefinition> definition) : def_(std::move(definition)) {
  if (!def_) return;
  slots_.resize(def_->children.size());
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (def_->children[i].spans(1)) placeChild(i, 1);
  }
  enterPlayList();
  runActions(1);
}

Clip::~Clip() = default;

const std::string& Clip::className() const { return def_ ? def_->name : kNoName; }

int Clip::totalFrames() const { return def_ ? std::max(def_->totalFrames, 1) : 1; }

std::optional<std::string> Clip::currentLabel() const {
  if (!def_) return std::nullopt;
  if (const std::string* l = def_->labelAt(frame_)) return *l;
  return std::nullopt;
}

const std::vector<FrameLabel>& Clip::currentLabels() const { return def_ ? def_->labels : kNoLabels; }

int Clip::frameOfLabel(std::string_view label) const { return def_ ? def_->frameOfLabel(label) : -1; }

// A second entry would move the clip two frames per tick, so listed_ guards against it. One-frame
// clips have nowhere to go and stay out.
void Clip::enterPlayList() {
  if (listed_ || totalFrames() <= 1) return;
  gPlaying.push_back({this, lifeToken()});
  listed_ = true;
}

void Clip::play() {
  playing_ = true;
  enterPlayList();
}

// Only the flag changes here; the list entry stays until the next tick drops it, so a play()
// before then reuses it.
void Clip::stop() { playing_ = false; }

// Playback stops even when the clip already stands on the frame, but that frame's actions do not
// run again. With 10 frames, 0 becomes 1 and 99 becomes 10.
void Clip::gotoAndStop(int frame) {
  stop();
  const int f = std::clamp(frame, 1, totalFrames());
  if (f == frame_) return;
  seek(f);
  runActions(f);
}

// The label is looked up before stop(), so an unknown one leaves a playing clip playing.
void Clip::gotoAndStop(std::string_view label) {
  const int f = frameOfLabel(label);
  if (f < 1) return;
  gotoAndStop(f);
}

void Clip::gotoAndPlay(int frame) {
  play();
  const int f = std::clamp(frame, 1, totalFrames());
  if (f == frame_) return;
  seek(f);
  runActions(f);
}

void Clip::gotoAndPlay(std::string_view label) {
  const int f = frameOfLabel(label);
  if (f < 1) return;
  gotoAndPlay(f);
}

// On the last frame the target equals the current one, min(5 + 1, 5) = 5, so the clip just stops.
void Clip::nextFrame() { gotoAndStop(std::min(frame_ + 1, totalFrames())); }

void Clip::prevFrame() { gotoAndStop(std::max(frame_ - 1, 1)); }

// An unknown class yields an empty clip rather than null, because placeChild() uses the result
// unchecked.
std::shared_ptr<DisplayObject> Clip::makeChild(const ClipChild& child) {
  std::shared_ptr<DisplayObject> obj;
  switch (child.kind) {
    case ClipChild::Kind::Class:
      if (ClassRegistry::instance) obj = ClassRegistry::instance->create(child.className);
      if (!obj) {
        trace("clip {}: no class {} for its child {}", className(), child.className, child.name);
        obj = std::make_shared<Clip>();
      }
      break;
    case ClipChild::Kind::Shape: {
      auto shape = std::make_shared<Shape>();
      shape->graphics().assign(child.shape);
      obj = shape;
      break;
    }
    case ClipChild::Kind::Text:
      obj = std::make_shared<TextField>(child.text);
      break;
    case ClipChild::Kind::Empty:
      obj = std::make_shared<Clip>();
      break;
  }
  obj->setName(child.name);
  return obj;
}

// Finds the child's depth from its nearest placed neighbour: just above the closest lower slot,
// else just below the closest higher one, else on top. Neighbours that code moved to another
// parent are skipped. If slot 0 sits at index 0 and slot 2 at index 3, slot 1 goes in at 1.
int Clip::insertionIndex(size_t index) const {
  for (size_t j = index; j-- > 0;) {
    const auto& inst = slots_[j].instance;
    if (inst && inst->parent() == this) return getChildIndex(inst.get()) + 1;
  }
  for (size_t j = index + 1; j < slots_.size(); ++j) {
    const auto& inst = slots_[j].instance;
    if (inst && inst->parent() == this) return getChildIndex(inst.get());
  }
  return numChildren();
}

void Clip::placeChild(size_t index, int frame) {
  const ClipChild& child = def_->children[index];
  auto obj = makeChild(child);
  const Placement p = child.placementAt(frame);
  obj->place(p.x, p.y, p.scaleX, p.scaleY, p.rotation, p.color);
  // The slot is filled before the child is added, since adding can run stage listeners that may
  // look at this clip.
  slots_[index].instance = obj;
  addChildAt(obj, insertionIndex(index));
}

void Clip::seek(int to) {
  const int from = frame_;
  // Set before any child changes, so listeners called below already see the new frame.
  frame_ = to;
  markChanged();
  if (!def_) return;
  auto keep = weak_from_this().lock();  // listeners of removed children may let go of us
  // Leaving first, so a child entering at the same depth takes its place.
  for (size_t i = 0; i < slots_.size(); ++i) {
    const ClipChild& child = def_->children[i];
    auto& inst = slots_[i].instance;
    if (!inst || child.spans(to)) continue;
    // Emptying the slot first means listeners never find a leaving child there, while the local
    // pointer keeps it alive through the removal.
    auto obj = std::move(inst);
    inst.reset();
    // A child that code has put under another parent stays there; the clip only gives up its own
    // reference.
    if (obj->parent() == this) removeChild(obj.get());
  }
  for (size_t i = 0; i < slots_.size() && i < def_->children.size(); ++i) {
    const ClipChild& child = def_->children[i];
    if (!child.spans(to)) continue;
    auto inst = slots_[i].instance;
    if (!inst) {
      placeChild(i, to);
      continue;
    }
    // Code took it over (moved it, or placed it elsewhere): the timeline leaves it alone.
    if (inst->parent() != this || inst->movedByCode()) continue;
    const Placement p = child.placementAt(to);
    // Between frames with equal placements nothing is written, so a child that holds still is not
    // touched.
    if (p == child.placementAt(from)) continue;
    inst->place(p.x, p.y, p.scaleX, p.scaleY, p.rotation, p.color);
  }
}

void Clip::runActions(int frame) {
  if (!def_) return;
  auto it = def_->actions.find(frame);
  if (it == def_->actions.end()) return;
  // Gotos inside actions recurse into this method, and actionDepth_ counts the calls still open.
  // If frames 2 and 3 jump to each other, eight calls nest and the ninth stops the clip.
  if (actionDepth_ >= kMaxActionDepth) {
    trace("clip {}: frame actions keep jumping at frame {}; stopped", className(), frame);
    stop();
    return;
  }
  ++actionDepth_;
  const auto def = def_;  // the actions outlive anything they change
  // A goto runs the target frame's actions to the end before the rest of this list continues, so a
  // later action here has the last word.
  for (const FrameAction& a : it->second) {
    switch (a.kind) {
      case FrameAction::Kind::Stop:
        stop();
        break;
      case FrameAction::Kind::Play:
        play();
        break;
      case FrameAction::Kind::PointerOff:
        setMouseEnabled(false);
        setMouseChildren(false);
        break;
      case FrameAction::Kind::PointerOn:
        setMouseEnabled(true);
        setMouseChildren(true);
        break;
      case FrameAction::Kind::GotoAndStop:
        // A label takes precedence; the frame number counts only when the label is empty.
        if (a.label.empty()) {
          gotoAndStop(a.frame);
        } else {
          gotoAndStop(std::string_view(a.label));
        }
        break;
      case FrameAction::Kind::GotoAndPlay:
        if (a.label.empty()) {
          gotoAndPlay(a.frame);
        } else {
          gotoAndPlay(std::string_view(a.label));
        }
        break;
    }
  }
  --actionDepth_;
}

void Clip::advancePlayingClips() {
  // Drop the dead and the stopped, then work on a snapshot.
  gPlaying.erase(std::remove_if(gPlaying.begin(), gPlaying.end(),
                                [](const PlayEntry& e) {
                                  // Tested first, because the next check reads through the
                                  // pointer.
                                  if (e.alive.expired()) return true;
                                  if (!e.clip->playing_) {
                                    // Without this reset a later play() would think the clip still
                                    // listed and it would never advance again.
                                    e.clip->listed_ = false;
                                    return true;
                                  }
                                  return false;
                                }),
                 gPlaying.end());
  // Actions may start clips and grow gPlaying, which would invalidate iteration over the list
  // itself.
  const std::vector<PlayEntry> snapshot = gPlaying;
  for (const PlayEntry& e : snapshot) {
    // Actions of a clip earlier in the pass may have destroyed or stopped this one, so both
    // conditions are checked again.
    if (e.alive.expired()) continue;
    Clip* c = e.clip;
    if (!c->playing_) continue;
    // Holds the clip through its own step, in case a listener or action drops the last other
    // reference.
    auto keep = c->weak_from_this().lock();
    const int next = c->frame_ >= c->totalFrames() ? 1 : c->frame_ + 1;
    if (next == c->frame_) continue;
    c->seek(next);
    c->runActions(next);
  }
}

void Clip::forgetPlayingClips() {
  for (const PlayEntry& e : gPlaying) {
    // Clearing the flag lets a later play() list the clip again; playing_ itself is left as it
    // was.
    if (!e.alive.expired()) e.clip->listed_ = false;
  }
  gPlaying.clear();
}

// Dead and stopped entries linger until the next tick, so they are filtered out here.
size_t Clip::playingClipCount() {
  return static_cast<size_t>(std::count_if(gPlaying.begin(), gPlaying.end(),
                                           [](const PlayEntry& e) { return !e.alive.expired() && e.clip->playing_; }));
}

}  // namespace platform
