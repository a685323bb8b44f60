// Reads an asset library's symbols.json: clip, graphic and sound classes.
//
// The file is one JSON object: {"classes": [ <class>, ... ]}, classes in any order.
// A class has a "name" and one of three forms:
//   graphic: {"name": "ballBlue", "graphic": "balls/blue.svg", "registration": [30, 30]}
//            an SVG file of the library; the registration point is the SVG point that sits
//            at the graphic's (0, 0), its pivot (default [0, 0]).
//   sound:   {"name": "sfx_btnTapped01", "sound": "sounds/tap.ogg"}
//   clip:    {"name": "btnPlay", "frames": 3,
//             "labels": {"up": 1, "over": 2, "on": 3},
//             "actions": {"1": ["stop"], "3": ["stop", "mouseOff"]},
//             "children": [ <child>, ... ]}             (bottom first)
//     frames defaults to the last frame that any label, action or child uses (at least 1).
//     actions: "stop", "play", "mouseOff" (the clip and its children stop taking pointer
//     input), "mouseOn", "gotoAndStop <frame or label>", "gotoAndPlay <frame or label>".
//   child:   {"name": "bg", "class": "btnPlayBg", "from": 1, "to": 3,
//             "keys": [{"frame": 1, "x": 0, "y": 0},
//                      {"frame": 2, "x": 10, "scaleX": 1.2, "ease": "quadOut"}]}
//     One child is one instance over the frames from..to (defaults: 1 and the last frame):
//     it keeps its identity while the playhead stays within them. Instead of "class" a
//     child may hold "shape" (a drawing), "text" (a native text field) or nothing (an empty
//     clip, e.g. a container filled by code).
//     keys: placements by frame (x, y, scaleX, scaleY, rotation, alpha 0..1, tint
//     {"color": "#RRGGBB", "amount": 0..1}); a key's missing values are the previous key's
//     (the first key's default to 0, 0, 1, 1, 0, 1, no tint). "ease" (linear, quadIn,
//     quadOut, quadInOut, cubic..., sine..., back..., elastic..., bounce...) interpolates
//     towards the next key; without it the key holds until the next. A child without "keys"
//     takes its placement from its own x, y, ... members at frame `from`.
//   text:    {"text": "Play", "font": "Tekton Pro", "size": 40, "bold": true,
//             "align": "center", "color": "#FFFFFF", "width": 300, "height": 60,
//             "multiline": false, "wordWrap": false, "letterSpacing": 0}
//   shape:   [ {"rect": [x, y, w, h]} | {"roundRect": [x, y, w, h, ellipseW, ellipseH?]}
//             | {"circle": [cx, cy, r]} | {"ellipse": [x, y, w, h]}
//             | {"path": [["M", x, y], ["L", x, y], ["Q", cx, cy, x, y],
//                         ["C", c1x, c1y, c2x, c2y, x, y], ["Z"]]},
//             each with "fill": "#RRGGBB" | {"color": "#RRGGBB", "alpha": a}
//               | {"linear": [x0, y0, x1, y1], "stops": [[offset, "#RRGGBB", alpha?], ...]}
//               | {"radial": [cx, cy, r, fx?, fy?], "stops": [...]}
//             and "stroke": {"width": w, "color": "#RRGGBB", "alpha": a} ]
// Colours are "#RRGGBB" texts or numbers. Unknown members are ignored.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/timeline/ClipDefinition.h"

namespace platform {

struct GraphicSymbol {
  std::string name;
  std::string file;
  double registrationX = 0;
  double registrationY = 0;
};

struct SoundSymbol {
  std::string name;
  std::string file;
};

using Symbol = std::variant<ClipDefinition, GraphicSymbol, SoundSymbol>;

class SymbolReader {
 public:
  // Every class of the file in file order; none (with the reason in `error`) when the file
  // is not JSON or not of this form. A single bad class is skipped and named in `warnings`.
  static std::optional<std::vector<Symbol>> read(std::string_view json, std::string& error,
                                                 std::vector<std::string>* warnings = nullptr);
  static const std::string& nameOf(const Symbol& symbol);
};

}  // namespace platform
