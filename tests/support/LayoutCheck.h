// The layout check: what a player sees of the texts on the stage as it stands. Every visible
// bitmap text field shows its whole text inside its box (nothing cut, no glyph outside the box
// or the screen), no two texts overlap, and no picture drawn above a text covers its glyphs.
//
// An opaque picture as large as a quarter of the area checked or more is a layer's backdrop (a
// popup's panel, a page): the texts it lies over belong to the layer below and count as hidden.
// Pictures are tested by their drawn pixels when a renderer exists (its pixel test), else by
// their boxes; shapes painted at 60% opacity or less are shades: they dim, and hide nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Rect.h"

namespace platform {
class DisplayObject;
}

namespace pelloria::test {

class LayoutCheck {
 public:
  struct Options {
    // The area a text must stay within (the build area on the stage); empty: no such test.
    platform::Rect screen{};
    // Pixels a glyph may stand outside its box before it counts.
    double tolerance = 2;
    // Content that scrolls under the screen's edge (the map): its texts may be cut by it.
    std::vector<const platform::DisplayObject*> scrolling;
  };

  // One line per problem: the field's path, its text and what is wrong.
  static std::vector<std::string> problems(const platform::DisplayObject& root, const Options& options);
  static std::vector<std::string> problems(const platform::DisplayObject& root) { return problems(root, Options{}); }

  // The dotted path of names from the root's child down to the object (unnamed parts skipped).
  static std::string pathOf(const platform::DisplayObject& object, const platform::DisplayObject* root);
};

}  // namespace pelloria::test
