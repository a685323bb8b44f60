// A clip class as data: frames, labels, frame actions and the children placed over the frames.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Ease.h"
#include "platform/display/ColorTransform.h"
#include "platform/display/Graphics.h"
#include "platform/display/TextField.h"

namespace platform {

struct FrameLabel {
  std::string name;
  int frame = 1;
  bool operator==(const FrameLabel&) const = default;
};

// What the art asks for when the playhead lands on a frame.
struct FrameAction {
  enum class Kind { Stop, Play, GotoAndStop, GotoAndPlay, PointerOff, PointerOn };
  Kind kind = Kind::Stop;
  int frame = 0;      // goto by number (when no label)
  std::string label;  // goto by label
};

// A child's transform and colour on one frame.
struct Placement {
  double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0;
  ColorTransform color;  // tint and alpha
  bool operator==(const Placement&) const = default;
};

struct KeyFrame {
  int frame = 1;
  Placement placement;
  // Eases towards the next key; none holds this placement until the next key.
  EaseFunction ease = nullptr;
};

// One instance of the clip: created when the playhead enters its frames, kept while it stays
// within them, removed when it leaves them.
struct ClipChild {
  enum class Kind { Class, Shape, Text, Empty };
  std::string name;
  Kind kind = Kind::Empty;
  std::string className;         // Class: a clip or graphic class of a library
  std::vector<ShapeItem> shape;  // Shape: its drawing
  TextFieldSettings text;        // Text: a native text field
  int from = 1;                  // the frames it spans, inclusive
  int to = 1;
  std::vector<KeyFrame> keys;  // by frame; the first lies at `from`

  bool spans(int frame) const { return frame >= from && frame <= to; }
  Placement placementAt(int frame) const;
};

struct ClipDefinition {
  std::string name;
  int totalFrames = 1;
  std::vector<FrameLabel> labels;                   // in frame order
  std::map<int, std::vector<FrameAction>> actions;  // by frame
  std::vector<ClipChild> children;                  // bottom first

  // The frame of the first label of that name, or -1.
  int frameOfLabel(std::string_view label) const;
  // The label of exactly this frame, or none.
  const std::string* labelAt(int frame) const;
};

}  // namespace platform
