// A native text field of the art: text, font, size, alignment, colour and its box.
#pragma once

#include <cstdint>
#include <string>

#include "platform/display/DisplayObject.h"

namespace platform {

enum class TextAlign { Left, Center, Right, Justify };

// Everything a text field of the art is made with.
struct TextFieldSettings {
  std::string text;
  std::string font = "DejaVu Sans";  // the font family name as the art gives it
  double size = 12;                  // points
  bool bold = false;
  TextAlign align = TextAlign::Left;
  uint32_t color = 0x000000;  // 0xRRGGBB
  double width = 100;         // the field's box
  double height = 20;
  bool multiline = false;
  bool wordWrap = false;
  double letterSpacing = 0;
  // A one-line text wider than the box is shown whole, scaled down into it (titles).
  bool shrinkToFit = false;
};

class TextField : public DisplayObject {
 public:
  TextField() = default;
  explicit TextField(TextFieldSettings settings) : s_(std::move(settings)) {}

  const TextFieldSettings& settings() const { return s_; }
  const std::string& text() const { return s_.text; }
  void setText(std::string v);
  const std::string& font() const { return s_.font; }
  void setFont(std::string v);
  double size() const { return s_.size; }
  void setSize(double v);
  bool bold() const { return s_.bold; }
  void setBold(bool v);
  TextAlign align() const { return s_.align; }
  void setAlign(TextAlign v);
  uint32_t color() const { return s_.color; }
  void setColor(uint32_t rgb);
  bool multiline() const { return s_.multiline; }
  void setMultiline(bool v);
  bool wordWrap() const { return s_.wordWrap; }
  void setWordWrap(bool v);
  double letterSpacing() const { return s_.letterSpacing; }
  void setLetterSpacing(double v);

  // The box: reading gives its size in the parent's space; setting resizes the box itself.
  double width() const override;
  void setWidth(double v) override;
  double height() const override;
  void setHeight(double v) override;
  // The box in the field's own space.
  double boxWidth() const { return s_.width; }
  double boxHeight() const { return s_.height; }

  // "left", "center", "right", "justify" (anything else reads as left).
  static TextAlign alignFromName(std::string_view name);
  static const char* alignName(TextAlign a);

  bool isInteractive() const override { return true; }
  std::optional<Rect> ownBounds() const override { return Rect{0, 0, s_.width, s_.height}; }
  bool hitsOwnContent(Point local, bool shapeFlag) const override;

 private:
  TextFieldSettings s_;
};

}  // namespace platform
