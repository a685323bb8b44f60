// The bitmap text field.
#include "ztBitmapFont/ZtTextField.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "ztBitmapFont/ZtBitmapFont.h"
#include "ztBitmapFont/ZtTextAlign.h"

namespace pelloria {

namespace {
// Setters store a changed value and redraw at once: the text is decoded and laid out, a bitmap of
// fitting size is found or made, and the lines are painted into it. Layout and painting are const
// and separate from the rest of drawing, so the pixels can be rebuilt later from the field's
// current state. Colour is applied as a transform on the bitmap child, outside the painting. Once
// destroyed, the field has no font and draws nothing more.
int floorDiv2(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }
}  // namespace

ZtTextField::ZtTextField(std::shared_ptr<ZtBitmapFont> font)
    : font_(std::move(font)), bitmap_(std::make_shared<platform::Bitmap>()) {
  bitmap_->setSmoothing(true);
}

ZtTextField::~ZtTextField() = default;

// Several changes in a row cost one redraw each. Fonts are compared by pointer, so loading new
// glyphs into the same font object does not redraw the field.
template <class T>
void ZtTextField::change(T& field, const T& value) {
  if (field == value) return;
  field = value;
  pending_ = true;
  update();
}

void ZtTextField::setText(const std::string& value) { change(text_, value); }
void ZtTextField::setFont(std::shared_ptr<ZtBitmapFont> value) { change(font_, value); }
void ZtTextField::setAlignment(int value) { change(alignment_, value); }
void ZtTextField::setWidth(double value) {
  // The cap keeps the cast within int, and NaN fails the comparison and becomes 1. For example,
  // 0.4 gives 1 and 120.9 gives 120.
  int w = value >= 1 ? static_cast<int>(std::min(value, 1e9)) : 1;
  change(width_, w);
}
void ZtTextField::setMultiLine(bool value) { change(multiLine_, value); }
void ZtTextField::setWordWrap(bool value) { change(wordWrap_, value); }
void ZtTextField::setFixedWidth(bool value) { change(fixedWidth_, value); }
void ZtTextField::setLetterSpacing(int value) { change(letterSpacing_, value); }
// The absolute value of INT32_MIN does not fit an int, so it is replaced by the largest one.
void ZtTextField::setLineSpacing(int value) { change(lineSpacing_, value == INT32_MIN ? INT32_MAX : std::abs(value)); }
// NaN is unequal even to itself, so if stored it would make change redraw on every call;
// non-finite values become 1.
void ZtTextField::setFontScale(double value) { change(fontScale_, std::isfinite(value) ? std::fabs(value) : 1.0); }
void ZtTextField::setAutoUpperCase(bool value) { change(autoUpperCase_, value); }
void ZtTextField::setPadding(int value) { change(padding_, value); }
void ZtTextField::setOutline(bool value) {
  if (value == outline_) return;
  // Outline and shadow exclude each other. The other flag is cleared before change, so the single
  // redraw sees both new values.
  if (value) shadow_ = false;
  change(outline_, value);
}
void ZtTextField::setOutlineColor(uint32_t value) { change(outlineColor_, value); }
void ZtTextField::setShadow(bool value) {
  if (value == shadow_) return;
  if (value) outline_ = false;
  change(shadow_, value);
}
void ZtTextField::setShadowColor(uint32_t value) { change(shadowColor_, value); }
void ZtTextField::setBackground(bool value) { change(background_, value); }
void ZtTextField::setBackgroundColor(uint32_t value) {
  if (value == backgroundColor_) return;
  backgroundColor_ = value;
  // The colour is stored even without a background, and setBackground(true) later draws with it.
  if (!background_) return;
  pending_ = true;
  update();
}
void ZtTextField::setNumSpacesInTab(int value) {
  if (value <= 0) return;
  change(numSpacesInTab_, value);
}

void ZtTextField::setShrinkToFit(bool value) { change(shrinkToFit_, value); }

void ZtTextField::setColor(uint32_t value) {
  if (value == color_) return;
  color_ = value;
  updateColorTransform();
}

void ZtTextField::update() {
  if (!pending_) return;
  // Cleared even if draw then finds no font; setting a font later is itself a change and raises it
  // again.
  pending_ = false;
  if (text_.empty()) {
    // Nothing to show: no earlier text stays on the screen.
    drawnLines_.clear();
    if (bitmapData) {
      bitmapData->fillRect(0, 0, bitmapData->width(), bitmapData->height(),
                           background_ ? 0xFF000000u | backgroundColor_ : 0u);
      bitmap_->markChanged();
    }
    return;
  }
  draw();
}

ZtTextField::Laid ZtTextField::layOut() const {
  ZtTextLayout::Settings s;
  s.fieldWidth = width_;
  s.multiLine = multiLine_;
  s.wordWrap = wordWrap_;
  s.fixedWidth = fixedWidth_;
  s.letterSpacing = letterSpacing_;
  s.fontScale = fontScale_;
  s.autoUpperCase = autoUpperCase_;
  s.numSpacesInTab = numSpacesInTab_;
  const std::u32string source = ZtTextLayout::decode(text_);
  // A title is laid out whole, without a trailing blank, and drawn scaled down when it is wider
  // than its field.
  double shrink = 1;
  if (shrinkToFit_ && !multiLine_ && fixedWidth_) {
    s.fixedWidth = false;
    const ZtTextLayout natural = ZtTextLayout::make(*font_, source, s);
    // The 4 leaves 2 pixels on either side of the line. In a field of 100, a title 196 wide needs
    // 200, so it is laid out at 200 and drawn at scale 0.5.
    const int needed =
        natural.lines.empty() ? 0 : font_->getTextWidth(natural.lines.front(), letterSpacing_, fontScale_) + 4;
    if (needed > width_) {
      shrink = static_cast<double>(width_) / needed;
      s.fieldWidth = needed;
    }
  }
  return {ZtTextLayout::make(*font_, source, s), s.fieldWidth, shrink};
}

void ZtTextField::draw() {
  if (!font_) return;
  ++drawCount_;
  const Laid laid = layOut();
  const ZtTextLayout& layout = laid.layout;
  const int lineHeight = static_cast<int>(std::floor(font_->getFontHeight() * fontScale_));
  const int lines = static_cast<int>(layout.lines.size());
  // Base width 100, padding 3 and an outline give 100 + 6 + 6 + 2 = 114.
  const int width = layout.baseWidth + 6 + 2 * padding_ + (outline_ ? 2 : 0);
  // Two lines of 20 with padding 3, a shadow and line spacing 5 give 6 + 41 + 5 + 6 = 58. The
  // inner maximum keeps a text without lines from having no height.
  const int height = 2 * padding_ + std::max(1, lines * lineHeight + (shadow_ ? 1 : 0) + (outline_ ? 2 : 0)) +
                     lineSpacing_ * std::max(0, lines - 1) + 6;
  const uint32_t fill = background_ ? 0xFF000000u | backgroundColor_ : 0u;
  // A drawing of the same size is reused, since paint refills it completely before drawing.
  if (!bitmapData || bitmapData->width() != width || bitmapData->height() != height) {
    bitmapData = std::make_shared<platform::BitmapData>(std::max(1, width), std::max(1, height), !background_, fill);
    // The drawing can be made again from the text: the pixel cache may let it go meanwhile.
    std::weak_ptr<platform::DisplayObject> self = weak_from_this();
    // The callbacks are held by the drawing, which the field owns, so a shared pointer to the
    // field here would keep it alive in a cycle. The repaint passes no line list, which leaves
    // drawnLines_ as the last draw noted it.
    bitmapData->setRedraw(
        [self](platform::BitmapData& pixels) {
          auto field = std::static_pointer_cast<ZtTextField>(self.lock());
          if (field && field->font_) field->paint(pixels, field->layOut(), nullptr);
        },
        [self] {
          auto field = self.lock();
          return field && field->stage();
        });
    bitmap_->setBitmapData(bitmapData);
  }
  if (!bitmap_->parent()) addChild(bitmap_);
  // paint appends to the list, so the earlier lines must go first.
  drawnLines_.clear();
  paint(*bitmapData, laid, &drawnLines_);
  // Scaled down about the middle of its line, so the title keeps its place in the box.
  bitmap_->setScaleX(laid.shrink);
  bitmap_->setScaleY(laid.shrink);
  // A line height of 20 at scale 0.5 gives y = 5, so the 10 pixel line is centred in its 20. At
  // scale 1 this puts y back to 0 after an earlier shrink.
  bitmap_->setY(lineHeight * (1 - laid.shrink) / 2);
  bitmap_->markChanged();
  updateColorTransform();
  bitmap_->setSmoothing(true);
}

void ZtTextField::paint(platform::BitmapData& pixels, const Laid& laid, std::vector<DrawnLine>* drawn) const {
  const uint32_t fill = background_ ? 0xFF000000u | backgroundColor_ : 0u;
  pixels.fillRect(0, 0, pixels.width(), pixels.height(), fill);
  // A scale of 0 leaves just the fill.
  if (!(fontScale_ > 0)) return;
  const ZtTextLayout& layout = laid.layout;
  const int lineHeight = static_cast<int>(std::floor(font_->getFontHeight() * fontScale_));
  const int lines = static_cast<int>(layout.lines.size());
  const int drawingWidth = pixels.width();
  for (int k = 0; k < lines; ++k) {
    const auto& line = layout.lines[static_cast<std::size_t>(k)];
    const int lineWidth = font_->getTextWidth(line, letterSpacing_, fontScale_);
    int x0 = 2;
    if (alignment_ == ZtTextAlign::CENTER) {
      // A line wider than its space gives a negative difference, which is rounded down: -3 becomes
      // -2, where plain division would give -1.
      x0 = floorDiv2((fixedWidth_ ? laid.fieldWidth : drawingWidth) - lineWidth);
    } else if (alignment_ == ZtTextAlign::RIGHT) {
      x0 = fixedWidth_ ? laid.fieldWidth - lineWidth - 2 : drawingWidth - lineWidth - 2 * padding_ - 2;
    }
    const int x = x0 + padding_;
    const int y = k * lineHeight;
    // The font ignores the colour passed here; the tint comes from the bitmap's transform, which
    // is why setColor needs no redraw.
    font_->render(pixels, line, color_, x, y, letterSpacing_);
    if (drawn) drawn->push_back({line, x, y, lineWidth});
  }
}

void ZtTextField::updateColorTransform() {
  // Each channel becomes a factor from 0 to 1: 0xFF8000 gives 1, about 0.502 and 0.
  platform::ColorTransform tint;
  // Exact fractions: white leaves the atlas's colours as they are.
  tint.redMultiplier = ((color_ >> 16) & 0xFF) / 255.0;
  tint.greenMultiplier = ((color_ >> 8) & 0xFF) / 255.0;
  tint.blueMultiplier = (color_ & 0xFF) / 255.0;
  bitmap_->setColorTransform(tint);
}

void ZtTextField::destroy() {
  // With the font gone, a later setter or a redraw callback finds nothing to draw with and stops.
  font_.reset();
  if (bitmap_->parent()) removeChild(bitmap_.get());
  bitmap_->setBitmapData(std::shared_ptr<platform::BitmapData>());
  if (bitmapData) bitmapData->dispose();
  bitmapData.reset();
  drawnLines_.clear();
}

}  // namespace pelloria
