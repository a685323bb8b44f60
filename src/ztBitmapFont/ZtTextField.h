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
  const std::string& text() const { return text_; }
  void setText(const std::string& value);
  const std::shared_ptr<ZtBitmapFont>& font() const { return font_; }
  void setFont(std::shared_ptr<ZtBitmapFont> value);
  uint32_t color() const { return color_; }
  void setColor(uint32_t value);
  int alignment() const { return alignment_; }
  void setAlignment(int value);
  // The layout width: below 1 becomes 1, fractions are cut. Reading `width` gives the drawing's.
  void setWidth(double value) override;
  int fieldWidth() const { return width_; }
  bool multiLine() const { return multiLine_; }
  void setMultiLine(bool value);
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool value);
  bool fixedWidth() const { return fixedWidth_; }
  void setFixedWidth(bool value);
  int letterSpacing() const { return letterSpacing_; }
  void setLetterSpacing(int value);
  int lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(int value);
  double fontScale() const { return fontScale_; }
  void setFontScale(double value);
  bool autoUpperCase() const { return autoUpperCase_; }
  void setAutoUpperCase(bool value);
  int padding() const { return padding_; }
  void setPadding(int value);
  bool outline() const { return outline_; }
  void setOutline(bool value);
  uint32_t outlineColor() const { return outlineColor_; }
  void setOutlineColor(uint32_t value);
  bool shadow() const { return shadow_; }
  void setShadow(bool value);
  uint32_t shadowColor() const { return shadowColor_; }
  void setShadowColor(uint32_t value);
  bool background() const { return background_; }
  void setBackground(bool value);
  uint32_t backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(uint32_t value);
  int numSpacesInTab() const { return numSpacesInTab_; }
  void setNumSpacesInTab(int value);
  // A single line wider than the field is drawn whole and scaled down into the field's
  // width (titles), instead of being cut.
  bool shrinkToFit() const { return shrinkToFit_; }
  void setShrinkToFit(bool value);
  // The height of the art's box, for checks of what the field shows; the layout ignores it.
  int boxHeight() const { return boxHeight_; }
  void setBoxHeight(int value) { boxHeight_ = value; }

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
  const std::vector<DrawnLine>& drawnLines() const { return drawnLines_; }
  // How many times the text was laid out and drawn.
  int drawCount() const { return drawCount_; }
  // The bitmap child that shows the drawing.
  const std::shared_ptr<platform::Bitmap>& bitmap() const { return bitmap_; }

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

  std::string text_;
  std::shared_ptr<ZtBitmapFont> font_;
  uint32_t color_ = 0xFFFFFF;
  int alignment_ = 1;
  int width_ = 1;
  bool multiLine_ = false;
  bool wordWrap_ = true;
  bool fixedWidth_ = true;
  int letterSpacing_ = 0;
  int lineSpacing_ = 0;
  double fontScale_ = 1;
  bool autoUpperCase_ = false;
  int padding_ = 0;
  bool outline_ = false;
  uint32_t outlineColor_ = 0;
  bool shadow_ = false;
  uint32_t shadowColor_ = 0;
  bool background_ = false;
  uint32_t backgroundColor_ = 0xFFFFFF;
  int numSpacesInTab_ = 4;
  bool shrinkToFit_ = false;
  int boxHeight_ = 0;

  bool pending_ = false;
  int drawCount_ = 0;
  std::shared_ptr<platform::Bitmap> bitmap_;
  std::vector<DrawnLine> drawnLines_;
};

}  // namespace pelloria
