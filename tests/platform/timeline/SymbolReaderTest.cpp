// Reading symbols.json: the three kinds of class, defaults, and what a broken file gives.
#include <gtest/gtest.h>

#include "platform/display/SvgSource.h"
#include "platform/timeline/SymbolReader.h"

namespace platform {
namespace {

// Feeds small JSON texts to SymbolReader::read and checks the symbols, warnings and error text
// that come back. Texts meant to be readable go through readOk, which marks the test as failed on
// an error but still returns an empty list, so the caller's own size checks run next. clipOf then
// picks a clip out of that list, and its children are checked field by field or through
// placementAt. The last test leaves symbols aside and checks how SvgSource::readSize finds a
// picture's size.
std::vector<Symbol> readOk(const std::string& json, std::vector<std::string>* warnings = nullptr) {
  std::string error;
  auto symbols = SymbolReader::read(json, error, warnings);
  EXPECT_TRUE(symbols) << error;
  return symbols ? *symbols : std::vector<Symbol>{};
}

// Throws when the index is out of range or the symbol is no clip. The result refers into s, so the
// caller has to keep the list in a variable.
const ClipDefinition& clipOf(const std::vector<Symbol>& s, size_t i = 0) { return std::get<ClipDefinition>(s.at(i)); }

TEST(SymbolReaderTest, BrokenFilesGiveAReason) {
  struct Case {
    const char* json;
    const char* reason;
  };
  // A list at the top level and an object in place of the class list give the same reason; text
  // cut off halfway gives another.
  const std::vector<Case> cases = {
      {"{ \"classes\": [", "not JSON"},
      {"[]", "no \"classes\" list"},
      {R"({"classes": {}})", "no \"classes\" list"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(SymbolReader::read(c.json, error)) << c.json;
    EXPECT_EQ(error, c.reason) << c.json;
  }
}

TEST(SymbolReaderTest, BadClassesAndMembersAreSkippedWithAWarning) {
  std::vector<std::string> warnings;
  auto s = readOk(R"({"classes": [
      {"frames": 3},
      {"name": "g", "graphic": 5},
      {"name": "c", "labels": {"x": 0, "y": 2}, "actions": {"two": ["stop"], "2": ["dance", "stop"]},
       "children": [{"name": "k", "keys": [{"frame": 1, "ease": "wobble"}]}, {"name": "bad", "class": 7}]}
    ]})",
                  &warnings);
  // Stops the test on a wrong count, since the lines below index into the list.
  ASSERT_EQ(s.size(), 1u);
  const ClipDefinition& c = clipOf(s);
  // Frames count from 1, so label x at frame 0 is dropped and y stays.
  EXPECT_EQ(c.labels, (std::vector<FrameLabel>{{"y", 2}}));
  ASSERT_EQ(c.actions.at(2).size(), 1u);
  EXPECT_EQ(c.actions.at(2)[0].kind, FrameAction::Kind::Stop);
  ASSERT_EQ(c.children.size(), 1u);
  EXPECT_EQ(c.children[0].keys[0].ease, nullptr);  // an unknown ease holds
  // One each for the class without a name, the numeric graphic, label x, the action key "two", the
  // action "dance", the ease "wobble" and the child with a numeric class.
  EXPECT_EQ(warnings.size(), 7u);
}

TEST(SymbolReaderTest, ClipDefaultsAndKeyInheritance) {
  auto s = readOk(R"({"classes": [
      {"name": "c", "labels": {"late": 2, "early": 1},
       "actions": {"6": ["gotoAndPlay late", "gotoAndStop 3", "mouseOff", "mouseOn", "play"]},
       "children": [
         {"name": "a", "to": 4, "keys": [{"frame": 2, "x": 10, "scaleX": 2},
                                         {"frame": 4, "y": 5, "rotation": 45, "tint": {"color": "#0000FF"}}]},
         {"name": "b", "from": 3, "x": 7, "alpha": 0.25}
       ]}]})");
  const ClipDefinition& c = clipOf(s);
  // The class gives no frame count. Its labels end at 2, child a at 4, child b starts at 3, and
  // the action key 6 is the highest.
  EXPECT_EQ(c.totalFrames, 6);  // the last frame anything uses
  // Sorted by frame, though the text names "late" first.
  EXPECT_EQ(c.labels, (std::vector<FrameLabel>{{"early", 1}, {"late", 2}}));
  const auto& acts = c.actions.at(6);
  ASSERT_EQ(acts.size(), 5u);
  EXPECT_EQ(acts[0].kind, FrameAction::Kind::GotoAndPlay);
  EXPECT_EQ(acts[0].label, "late");
  // A number after the command is a frame and leaves the label empty; a word, as in the action
  // before, is a label.
  EXPECT_EQ(acts[1].kind, FrameAction::Kind::GotoAndStop);
  EXPECT_EQ(acts[1].frame, 3);
  EXPECT_TRUE(acts[1].label.empty());
  EXPECT_EQ(acts[2].kind, FrameAction::Kind::PointerOff);
  EXPECT_EQ(acts[3].kind, FrameAction::Kind::PointerOn);
  EXPECT_EQ(acts[4].kind, FrameAction::Kind::Play);

  const ClipChild& a = c.children[0];
  // Child a names no class and has no shape, so it is only a holder with a placement.
  EXPECT_EQ(a.kind, ClipChild::Kind::Empty);
  EXPECT_EQ(a.from, 1);
  EXPECT_EQ(a.to, 4);
  // The second key keeps the first key's x and scale.
  const Placement p4 = a.placementAt(4);
  EXPECT_DOUBLE_EQ(p4.x, 10);
  EXPECT_DOUBLE_EQ(p4.scaleX, 2);
  EXPECT_DOUBLE_EQ(p4.y, 5);
  EXPECT_DOUBLE_EQ(p4.rotation, 45);
  // The key gives a colour without a strength, which counts as full strength, 1.
  EXPECT_EQ(p4.color, ColorTransform::tint(0x0000FF, 1));
  // No ease: the first key holds until the next; before the first key it applies too.
  EXPECT_DOUBLE_EQ(a.placementAt(3).y, 0);
  EXPECT_DOUBLE_EQ(a.placementAt(1).x, 10);

  const ClipChild& b = c.children[1];
  // Without a "to", the child stays until the clip's last frame, here 6.
  EXPECT_EQ(b.from, 3);
  EXPECT_EQ(b.to, 6);
  // With no keys, the x and alpha written on the child itself make its placement.
  EXPECT_DOUBLE_EQ(b.placementAt(3).x, 7);
  EXPECT_DOUBLE_EQ(b.placementAt(3).color.alphaMultiplier, 0.25);
}

TEST(SymbolReaderTest, ShapesAndColours) {
  auto s = readOk(R"({"classes": [{"name": "c", "children": [{"name": "s", "shape": [
      {"rect": [1, 2, 3, 4], "fill": 16711680},
      {"roundRect": [0, 0, 40, 20, 10], "fill": {"linear": [0, 0, 0, 20], "stops": [[0, "#FFFFFF"], [1, "#000000", 0.5]]}},
      {"circle": [5, 5, 5], "fill": {"radial": [5, 5, 5, 4, 4], "stops": [[0, "#102030"]]},
       "stroke": {"width": 2, "color": "#00FF00", "alpha": 0.5}},
      {"path": [["M", 0, 0], ["L", 10, 0], ["Q", 10, 10, 0, 10], ["C", 0, 5, 1, 2, 0, 0], ["Z"]], "fill": "#123456"},
      {"path": [["L", 1, 1]]},
      {"rect": [0, 0, 1, 1], "fill": "red"}
    ]}]}]})");
  const auto& items = clipOf(s).children.at(0).shape;
  // Dropped are the path that opens with L before any M, and the rect whose fill is the word
  // "red".
  ASSERT_EQ(items.size(), 4u);  // the two broken items are left out
  EXPECT_EQ(items[0].fill.kind, Fill::Kind::Solid);
  // A colour may be a plain number: 16711680 is 0xFF0000.
  EXPECT_EQ(items[0].fill.color, 0xFF0000u);
  EXPECT_EQ(items[0].rect, (Rect{1, 2, 3, 4}));
  EXPECT_EQ(items[1].kind, ShapeItem::Kind::RoundRect);
  // The fifth number is the whole width of the corner's ellipse, so 10 gives a radius of 5.
  EXPECT_DOUBLE_EQ(items[1].radiusX, 5);
  EXPECT_DOUBLE_EQ(items[1].radiusY, 5);
  EXPECT_EQ(items[1].fill.kind, Fill::Kind::Linear);
  ASSERT_EQ(items[1].fill.stops.size(), 2u);
  EXPECT_DOUBLE_EQ(items[1].fill.stops[1].alpha, 0.5);
  EXPECT_EQ(items[2].kind, ShapeItem::Kind::Ellipse);
  // A circle becomes its bounding box: centre 5, 5 and radius 5 give 0, 0 and a size of 10 by 10.
  EXPECT_EQ(items[2].rect, (Rect{0, 0, 10, 10}));
  EXPECT_EQ(items[2].fill.kind, Fill::Kind::Radial);
  // The last two of the five numbers are the focal point, apart from the centre at 5, 5.
  EXPECT_EQ(items[2].fill.focal, (Point{4, 4}));
  EXPECT_TRUE(items[2].stroke.enabled);
  EXPECT_EQ(items[2].stroke.color, 0x00FF00u);
  EXPECT_EQ(items[3].path.size(), 5u);
  EXPECT_EQ(items[3].path[2].kind, PathOp::Kind::Quad);
  // A Q step lists its control point first and its end point second.
  EXPECT_EQ(items[3].path[2].c1, (Point{10, 10}));
}

TEST(SymbolReaderTest, GraphicsAndSounds) {
  std::vector<std::string> warnings;
  auto s = readOk(R"({"classes": [
      {"name": "g", "graphic": "a/b.svg", "registration": [3, 4]},
      {"name": "h", "graphic": "h.svg", "registration": [1]},
      {"name": "snd", "sound": "s.ogg"}]})",
                  &warnings);
  ASSERT_EQ(s.size(), 3u);
  const auto& g = std::get<GraphicSymbol>(s[0]);
  EXPECT_EQ(g.file, "a/b.svg");
  EXPECT_DOUBLE_EQ(g.registrationX, 3);
  EXPECT_DOUBLE_EQ(g.registrationY, 4);
  // A registration with a single number is ignored as a whole, so x is 0 and not 1. The graphic is
  // kept, with one warning.
  EXPECT_DOUBLE_EQ(std::get<GraphicSymbol>(s[1]).registrationX, 0);
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_EQ(std::get<SoundSymbol>(s[2]).file, "s.ogg");
  EXPECT_EQ(SymbolReader::nameOf(s[2]), "snd");
}

TEST(SymbolReaderTest, SvgNaturalSize) {
  struct Case {
    const char* svg;
    bool ok;
    double w, h;
  };
  // Covers plain numbers, px, and the viewBox as a stand-by for a size that is absent or in
  // percent. With only a width, the height follows the viewBox's ratio: 60 wide from 120 by 60
  // gives 30. The svgx case shows that neither a longer tag name nor stroke-width is taken for the
  // real thing. Centimetres without a viewBox give no size.
  const std::vector<Case> cases = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)", true, 40, 20},
      {R"(<?xml version="1.0"?><svg width='12px' height='8px' viewBox="0 0 1 1">)", true, 12, 8},
      {R"(<svg viewBox="0 0 120 60">)", true, 120, 60},
      {R"(<svg viewBox="0,0,120,60" width="60">)", true, 60, 30},
      {R"(<svg width="100%" height="100%" viewBox="-5 -5 30 40">)", true, 30, 40},
      {R"(<svgx width="1" height="1"><svg stroke-width="3" width="7" height="9">)", true, 7, 9},
      {R"(<svg width="10cm" height="5cm">)", false, 0, 0},
      {R"(<html></html>)", false, 0, 0},
  };
  for (const auto& c : cases) {
    // Both start at 0, the value the failing cases expect to find afterwards.
    double w = 0, h = 0;
    EXPECT_EQ(SvgSource::readSize(c.svg, w, h), c.ok) << c.svg;
    EXPECT_DOUBLE_EQ(w, c.w) << c.svg;
    EXPECT_DOUBLE_EQ(h, c.h) << c.svg;
  }
}

}  // namespace
}  // namespace platform
