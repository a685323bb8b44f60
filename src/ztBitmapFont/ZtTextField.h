// The bitmap text field: lays its text out in a fixed width, draws the glyphs into one bitmap
// and tints it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Container.h"
#include "ztBitmapFont/ZtTextLayout.h"

namespace platform {
class Bitmap;
class BitmapData;
}  // namespace platform

namespace pelloria {

class ZtBitmapFont;

class ZtTextField : public platform::Container {
 public:
  explicit ZtTextField(std::shared_ptr<ZtBitmapFont> font = nullptr);
  ~ZtTextField() override;

  // Each setter acts only on a change: it stores the value and redraws, except `color`, which
  // only re-tints the drawing, and `backgroundColor`, which redraws only with a background.
  const std::string& text() const { return _text; }
  void setText(const std::string& value);
  const std::shared_ptr<ZtBitmapFont>& font() const { return _font; }
  void setFont(std::shared_ptr<ZtBitmapFont> value);
  uint32_t color() const { return _color; }
  void setColor(uint32_t value);
  int alignment() const { return _alignment; }
  void setAlignment(int value);
  // The layout width: below 1 becomes 1, fractions are cut. Reading `width` gives the drawing's.
  void setWidth(double value) override;
  int fieldWidth() const { return _width; }
  bool multiLine() const { return _multiLine; }
  void setMultiLine(bool value);
  bool wordWrap() const { return _wordWrap; }
  void setWordWrap(bool value);
  bool fixedWidth() const { return _fixedWidth; }
  void setFixedWidth(bool value);
  int letterSpacing() const { return _letterSpacing; }
  void setLetterSpacing(int value);
  int lineSpacing() const { return _lineSpacing; }
  void setLineSpacing(int value);
  double fontScale() const { return _fontScale; }
  void setFontScale(double value);
  bool autoUpperCase() const { return _autoUpperCase; }
  void setAutoUpperCase(bool value);
  int padding() const { return _padding; }
  void setPadding(int value);
  bool outline() const { return _outline; }
  void setOutline(bool value);
  uint32_t outlineColor() const { return _outlineColor; }
  void setOutlineColor(uint32_t value);
  bool shadow() const { return _shadow; }
  void setShadow(bool value);
  uint32_t shadowColor() const { return _shadowColor; }
  void setShadowColor(uint32_t value);
  bool background() const { return _background; }
  void setBackground(bool value);
  uint32_t backgroundColor() const { return _backgroundColor; }
  void setBackgroundColor(uint32_t value);
  int numSpacesInTab() const { return _numSpacesInTab; }
  void setNumSpacesInTab(int value);
  // A single line wider than the field is drawn whole and scaled down into the field's
  // width (titles), instead of being cut.
  bool shrinkToFit() const { return _shrinkToFit; }
  void setShrinkToFit(bool value);
  // The height of the art's box, for checks of what the field shows; the layout ignores it.
  int boxHeight() const { return _boxHeight; }
  void setBoxHeight(int value) { _boxHeight = value; }

  // The current drawing.
  std::shared_ptr<platform::BitmapData> bitmapData;

  // Redraws when a change is pending. An empty text clears the drawing.
  void update();
  // Tints the current drawing with `color`.
  void updateColorTransform();
  // Drops the font, removes the bitmap and releases the drawing; the field is not used again.
  void destroy();

  // What the last layout drew: each line with its place in the drawing.
  struct DrawnLine {
    std::u32string text;
    int x = 0;
    int y = 0;
    int width = 0;
  };
  const std::vector<DrawnLine>& drawnLines() const { return _drawnLines; }
  // How many times the text was laid out and drawn.
  int drawCount() const { return _drawCount; }
  // The bitmap child that shows the drawing.
  const std::shared_ptr<platform::Bitmap>& bitmap() const { return _bitmap; }

 private:
  template <class T>
  void change(T& field, const T& value);
  void draw();
  // The lines, the width they are placed in, and the scale a shrinking title is drawn at.
  struct Laid {
    ZtTextLayout layout;
    int fieldWidth = 0;
    double shrink = 1;
  };
  Laid layOut() const;
  // Fills the drawing and draws the laid-out lines into it, noting them in `drawn`.
  void paint(platform::BitmapData& pixels, const Laid& laid, std::vector<DrawnLine>* drawn) const;

  std::string _text;
  std::shared_ptr<ZtBitmapFont> _font;
  uint32_t _color = 0xFFFFFF;
  int _alignment = 1;
  int _width = 1;
  bool _multiLine = false;
  bool _wordWrap = true;
  bool _fixedWidth = true;
  int _letterSpacing = 0;
  int _lineSpacing = 0;
  double _fontScale = 1;
  bool _autoUpperCase = false;
  int _padding = 0;
  bool _outline = false;
  uint32_t _outlineColor = 0;
  bool _shadow = false;
  uint32_t _shadowColor = 0;
  bool _background = false;
  uint32_t _backgroundColor = 0xFFFFFF;
  int _numSpacesInTab = 4;
  bool _shrinkToFit = false;
  int _boxHeight = 0;

  bool _pending = false;
  int _drawCount = 0;
  std::shared_ptr<platform::Bitmap> _bitmap;
  std::vector<DrawnLine> _drawnLines;
};

}  // namespace pelloria
