// The layout check over a display tree.
#include "LayoutCheck.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Container.h"
#include "platform/display/Graphic.h"
#include "platform/display/Shape.h"
#include "ztBitmapFont/ZtBitmapFont.h"
#include "ztBitmapFont/ZtTextField.h"
#include "ztBitmapFont/ZtTextLayout.h"

namespace pelloria::test {

namespace {

using platform::Rect;

// Walks a display tree once, gathering texts and pictures in drawing order, and turns what it
// finds into lines that name texts which are cut, out of their box, off the screen, covered or
// overlapping. One running number is shared by texts and pictures, so "drawn above" is a plain
// comparison. Glyph boxes stay in the bitmap's space for the box and pixel tests, while line and
// text boxes are on the stage, where different objects can be compared. Hidden texts are marked
// before any reporting, because the later passes skip them. The records point into the tree, so it
// must not change during a check.
struct Glyph {
  Rect inBitmap;  // the bitmap's own space
};

// The field is borrowed from the tree. A line without any glyph area adds nothing to lineInk, so a
// text that draws nothing has an ink box but no line boxes.
struct Text {
  const ZtTextField* field = nullptr;
  int order = 0;
  std::vector<Glyph> glyphs;
  std::vector<Rect> lineInk;  // per drawn line, on the stage
  Rect ink;                   // all glyphs, on the stage
  bool hidden = false;
};

// The object is borrowed too. A shade neither hides a text nor counts as covering it.
struct Picture {
  const platform::DisplayObject* object = nullptr;
  int order = 0;
  Rect bounds;  // on the stage
  bool shade = false;
};

// True when some item has a fill or stroke stronger than 0.02. An item counts with its strongest
// part, so a 0.4 fill with a 0.8 stroke counts as 0.8 and makes the whole shape not translucent.
// One such item is enough.
bool paints(const platform::Shape& shape, bool& translucent) {
  bool any = false;
  translucent = true;
  for (const auto& item : shape.graphics().items()) {
    double alpha = 0;
    switch (item.fill.kind) {
      case platform::Fill::Kind::None:
        break;
      case platform::Fill::Kind::Solid:
        alpha = item.fill.alpha;
        break;
      default:
        for (const auto& stop : item.fill.stops) alpha = std::max(alpha, stop.alpha);
    }
    if (item.stroke.enabled) alpha = std::max(alpha, item.stroke.alpha);
    any = any || alpha > 0.02;
    translucent = translucent && alpha <= 0.6;
  }
  return any;
}

// Counts characters other than blanks and line breaks, so wrapping a text, which changes only
// those, does not look like lost text.
std::size_t inkCount(std::u32string_view text) {
  std::size_t n = 0;
  for (char32_t c : text) n += c != U' ' && c != U'\n' && c != U'\r' && c != U'\t';
  return n;
}

class Walk {
 public:
  std::vector<Text> texts;
  std::vector<Picture> pictures;

  // Opacity multiplies on the way down: a 0.5 field in a 0.5 container has 0.25 and is not checked
  // as a text. A text field ends the descent, so nothing inside it is listed as a picture over its
  // own text.
  void visit(const platform::DisplayObject& object, double parentAlpha) {
    if (!object.visible() || object.maskedObject()) return;
    const double alpha = parentAlpha * object.alpha();
    if (alpha < 0.05) return;
    if (const auto* field = dynamic_cast<const ZtTextField*>(&object)) {
      if (alpha >= 0.3) addText(*field);
      return;
    }
    if (const auto* container = dynamic_cast<const platform::Container*>(&object)) {
      for (const auto& child : container->children())
        if (child) visit(*child, alpha);
      return;
    }
    if (alpha < 0.5) return;
    // The number is used up even if the picture is dropped below; gaps do no harm, as numbers are
    // only compared.
    Picture picture{&object, order_++, object.getBounds(nullptr), false};
    if (const auto* shape = dynamic_cast<const platform::Shape*>(&object)) {
      if (!paints(*shape, picture.shade)) return;
    } else if (!dynamic_cast<const platform::Graphic*>(&object) && !dynamic_cast<const platform::Bitmap*>(&object)) {
      return;
    }
    if (picture.bounds.isEmpty()) return;
    pictures.push_back(picture);
  }

 private:
  // Lays the glyphs out again from the font's metrics, line by line. A character the font lacks is
  // skipped without moving the pen; a space or an empty glyph moves the pen but leaves no ink.
  void addText(const ZtTextField& field) {
    if (field.text().empty() || !field.font() || !field.bitmap()) return;
    Text t;
    t.field = &field;
    t.order = order_++;
    const auto toStage = field.bitmap()->concatenatedMatrix();
    std::optional<Rect> all;
    for (const auto& line : field.drawnLines()) {
      int pen = line.x;
      std::optional<Rect> lineRect;
      for (char32_t c : line.text) {
        const GlyphParams* g = field.font()->glyph(c);
        if (!g) continue;
        if (g->rect.width > 0 && g->rect.height > 0 && c != U' ') {
          const Rect r{static_cast<double>(pen + g->xOffset), static_cast<double>(line.y + g->yOffset),
                       static_cast<double>(g->rect.width), static_cast<double>(g->rect.height)};
          t.glyphs.push_back({r});
          const Rect s = toStage.applyToRect(r);
          lineRect = lineRect ? lineRect->united(s) : s;
        }
        // With the pen at 10, an offset of 2, a width of 8, an advance of 12 and a spacing of 1,
        // the glyph covers 12 to 20 and the next pen is 23.
        pen += g->xAdvance + field.letterSpacing();
      }
      if (lineRect) {
        t.lineInk.push_back(*lineRect);
        all = all ? all->united(*lineRect) : *lineRect;
      }
    }
    // A text that draws nothing at all is still a text the player should see: its place is its box.
    t.ink = all ? *all
                : field.concatenatedMatrix().applyToRect(
                      {0, 0, static_cast<double>(field.fieldWidth()), static_cast<double>(field.boxHeight())});
    texts.push_back(std::move(t));
  }

  int order_ = 0;
};

// The shared area must exceed the margin in both directions, so with a margin of 1 two boxes that
// share a strip one pixel wide do not overlap.
bool overlaps(const Rect& a, const Rect& b, double margin) {
  const Rect common = a.intersected(b);
  return common.width > margin && common.height > margin;
}

// Glyph pixels of the text that the picture's drawing covers, sampled every other pixel.
int coveredPixels(const Text& text, const Picture& picture) {
  const auto& bitmap = text.field->bitmap();
  const auto& data = bitmap->bitmapData();
  if (!data) return 0;
  const auto toStage = bitmap->concatenatedMatrix();
  const auto toBitmap = toStage.inverted();
  // Brought back into the bitmap's space, so that only pixels inside both the picture's box and
  // the text's ink are sampled.
  const Rect area = toBitmap.applyToRect(picture.bounds.intersected(text.ink));
  int covered = 0;
  for (const auto& glyph : text.glyphs) {
    const Rect r = glyph.inBitmap.intersected(area);
    if (r.isEmpty()) continue;
    for (int y = static_cast<int>(r.y); y < r.bottom(); y += 2) {
      for (int x = static_cast<int>(r.x); x < r.right(); x += 2) {
        // The top byte is the pixel's alpha; less than half opaque does not count as part of a
        // glyph.
        if ((data->getPixel32(x, y) >> 24) < 128) continue;
        // The pixel's centre is tested, so a point on the border between two pixels does not
        // decide.
        const auto p = toStage.apply({x + 0.5, y + 0.5});
        if (picture.object->hitTestPoint(p.x, p.y, true)) ++covered;
      }
    }
  }
  return covered;
}

std::string describe(const ZtTextField& field, const platform::DisplayObject& root) {
  return fmt::format("{} \"{}\"", LayoutCheck::pathOf(field, &root), field.text());
}

}  // namespace

// Climbs from the object to the root, which is left out, then joins the names in reverse. Names
// that begin with "instance" are skipped like empty ones: popup, instance12, title gives
// "popup.title". With a null root the climb goes to the top of the tree.
std::string LayoutCheck::pathOf(const platform::DisplayObject& object, const platform::DisplayObject* root) {
  std::vector<std::string> names;
  for (const platform::DisplayObject* o = &object; o && o != root; o = o->parent()) {
    const std::string& name = o->name();
    if (!name.empty() && name.rfind("instance", 0) != 0) names.push_back(name);
  }
  std::string out;
  for (auto it = names.rbegin(); it != names.rend(); ++it) out += (out.empty() ? "" : ".") + *it;
  return out.empty() ? "(unnamed)" : out;
}

// Reports in tree order, first the problems of each text alone and then those of pairs; an empty
// list means nothing was found.
std::vector<std::string> LayoutCheck::problems(const platform::DisplayObject& root, const Options& options) {
  Walk walk;
  walk.visit(root, 1);
  std::vector<std::string> out;
  const Rect area = !options.screen.isEmpty() ? options.screen : root.getBounds(nullptr);
  // For an 800x1280 area this is 256000, so an opaque 640x400 picture is just large enough to be a
  // backdrop.
  const double backdrop = area.width * area.height / 4;

  // Texts under another layer's backdrop, or off the screen altogether, are not seen.
  for (auto& text : walk.texts) {
    // Only a text wholly outside is hidden; one partly outside stays and is reported further down.
    if (!options.screen.isEmpty() && text.ink.intersected(options.screen).isEmpty()) text.hidden = true;
    for (const auto& picture : walk.pictures) {
      if (picture.order < text.order || picture.shade || picture.bounds.width * picture.bounds.height < backdrop)
        continue;
      // Touching the backdrop is enough: the whole text then drops out of the later checks.
      if (!text.ink.intersected(picture.bounds).isEmpty()) text.hidden = true;
    }
  }

  for (const auto& text : walk.texts) {
    if (text.hidden) continue;
    const ZtTextField& field = *text.field;
    const std::string what = describe(field, root);
    std::size_t shown = 0;
    std::string drawn;
    for (const auto& line : field.drawnLines()) {
      shown += inkCount(line.text);
      drawn += (drawn.empty() ? "" : " / ") + ZtTextLayout::encode(line.text);
    }
    // Counts are compared, not strings: "Play now" broken over two lines still gives 7 on both
    // sides.
    if (shown != inkCount(ZtTextLayout::decode(field.text())))
      out.push_back(fmt::format("{} shows only \"{}\" ({} px wide)", what, drawn, field.fieldWidth()));

    // The box of the art's field, in the field's own space.
    const double boxHeight = field.boxHeight() > 0 ? field.boxHeight() : field.font()->getFontHeight();
    // With a tolerance of 2, a field 100 wide accepts glyphs from -2 to 102.
    const Rect box{-options.tolerance, -options.tolerance, field.fieldWidth() + 2 * options.tolerance,
                   boxHeight + 2 * options.tolerance};
    // The bitmap can be moved or scaled within its field, so glyphs pass through its matrix before
    // they are held against the box.
    const auto bitmapToField = field.bitmap()->matrix();
    std::optional<Rect> outside;
    for (const auto& glyph : text.glyphs) {
      const Rect r = bitmapToField.applyToRect(glyph.inBitmap);
      if (r.x < box.x || r.y < box.y || r.right() > box.right() || r.bottom() > box.bottom())
        outside = outside ? outside->united(r) : r;
    }
    if (outside)
      out.push_back(fmt::format("{} runs out of its {}x{} box: glyphs at x {:.0f}..{:.0f}, y {:.0f}..{:.0f}", what,
                                field.fieldWidth(), boxHeight, outside->x, outside->right(), outside->y,
                                outside->bottom()));
    // Climbs from the field itself, so a text anywhere below a scrolling part is excused from the
    // screen's edge, though not from the other tests.
    const bool scrolls = std::any_of(options.scrolling.begin(), options.scrolling.end(), [&](const auto* part) {
      for (const platform::DisplayObject* o = &field; o; o = o->parent())
        if (o == part) return true;
      return false;
    });
    if (!options.screen.isEmpty() && !scrolls) {
      const Rect s = options.screen;
      if (text.ink.x < s.x - options.tolerance || text.ink.right() > s.right() + options.tolerance ||
          text.ink.y < s.y - options.tolerance || text.ink.bottom() > s.bottom() + options.tolerance)
        out.push_back(fmt::format("{} runs off the screen", what));
    }

    for (const auto& picture : walk.pictures) {
      if (picture.order < text.order || picture.shade || !overlaps(picture.bounds, text.ink, 0)) continue;
      // The cheap box test comes first. Sampling every other pixel both ways means three hits
      // stand for about twelve pixels; one or two stray hits are let pass.
      if (coveredPixels(text, picture) >= 3)
        out.push_back(fmt::format("{} is covered by {}", what, pathOf(*picture.object, &root)));
    }
  }

  for (std::size_t i = 0; i < walk.texts.size(); ++i) {
    const Text& a = walk.texts[i];
    if (a.hidden) continue;
    // Starting after i compares each pair once and never a text with itself.
    for (std::size_t j = i + 1; j < walk.texts.size(); ++j) {
      const Text& b = walk.texts[j];
      if (b.hidden || !overlaps(a.ink, b.ink, 1)) continue;
      bool clash = false;
      // Whole ink boxes can cross where no letters meet, such as beside a short last line, so the
      // lines decide.
      for (const auto& la : a.lineInk)
        for (const auto& lb : b.lineInk) clash = clash || overlaps(la, lb, 1);
      if (clash) out.push_back(fmt::format("{} overlaps {}", describe(*a.field, root), describe(*b.field, root)));
    }
  }
  return out;
}

}  // namespace pelloria::test
