// A native text field of the art.
#include "platform/display/TextField.h"

namespace platform {

// Holds the setters of a text field's settings, which all work the same way: the new value is
// compared with the one in s_, and only a real change is stored and passed on through
// markChanged(). Colour and box size are normalised before that comparison. Hit testing uses the
// same stored box that the size setters write.
void TextField::setText(std::string v) {
  if (s_.text == v) return;
  s_.text = std::move(v);
  markChanged();
}

void TextField::setFont(std::string v) {
  if (s_.font == v) return;
  s_.font = std::move(v);
  markChanged();
}

void TextField::setSize(double v) {
  if (s_.size == v) return;
  s_.size = v;
  markChanged();
}

void TextField::setBold(bool v) {
  if (s_.bold == v) return;
  s_.bold = v;
  markChanged();
}

void TextField::setAlign(TextAlign v) {
  if (s_.align == v) return;
  s_.align = v;
  markChanged();
}

void TextField::setColor(uint32_t rgb) {
  // Bits above the low 24 go first, so 0xFF112233 and 0x112233 count as the same colour.
  rgb &= 0xFFFFFF;
  if (s_.color == rgb) return;
  s_.color = rgb;
  markChanged();
}

void TextField::setMultiline(bool v) {
  if (s_.multiline == v) return;
  s_.multiline = v;
  markChanged();
}

void TextField::setWordWrap(bool v) {
  if (s_.wordWrap == v) return;
  s_.wordWrap = v;
  markChanged();
}

void TextField::setLetterSpacing(double v) {
  if (s_.letterSpacing == v) return;
  s_.letterSpacing = v;
  markChanged();
}

// Not the counterpart of setWidth(): this asks the base class, while the setter writes s_.width,
// which boxWidth() returns.
double TextField::width() const { return DisplayObject::width(); }

double TextField::height() const { return DisplayObject::height(); }

void TextField::setWidth(double v) {
  // A negative width becomes 0, so -5 on a box already 0 wide changes nothing.
  if (v < 0) v = 0;
  if (s_.width == v) return;
  s_.width = v;
  markChanged();
}

void TextField::setHeight(double v) {
  if (v < 0) v = 0;
  if (s_.height == v) return;
  s_.height = v;
  markChanged();
}

// The whole box is hit, even where there is no text, and the shape flag makes no difference.
bool TextField::hitsOwnContent(Point local, bool) const { return Rect{0, 0, s_.width, s_.height}.contains(local); }

// The match is exact and case-sensitive, so "Center" gives Left.
TextAlign TextField::alignFromName(std::string_view name) {
  if (name == "center") return TextAlign::Center;
  if (name == "right") return TextAlign::Right;
  if (name == "justify") return TextAlign::Justify;
  return TextAlign::Left;
}

const char* TextField::alignName(TextAlign a) {
  switch (a) {
    case TextAlign::Center:
      return "center";
    case TextAlign::Right:
      return "right";
    case TextAlign::Justify:
      return "justify";
    case TextAlign::Left:
      break;
  }
  return "left";
}

}  // namespace platform
