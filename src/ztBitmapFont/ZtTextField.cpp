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
int floorDiv2(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }
}  // namespace

ZtTextField::ZtTextField(std::shared_ptr<ZtBitmapFont> font)
    : _font(std::move(font)), _bitmap(std::make_shared<platform::Bitmap>()) {
  _bitmap->setSmoothing(true);
}

ZtTextField::~ZtTextField() = default;

template <class T>
void ZtTextField::change(T& field, const T& value) {
  if (field == value) return;
  field = value;
  _pending = true;
  update();
}

void ZtTextField::setText(const std::string& value) { change(_text, value); }
void ZtTextField::setFont(std::shared_ptr<ZtBitmapFont> value) { change(_font, value); }
void ZtTextField::setAlignment(int value) { change(_alignment, value); }
void ZtTextField::setWidth(double value) {
  int w = value >= 1 ? static_cast<int>(std::min(value, 1e9)) : 1;
  change(_width, w);
}
void ZtTextField::setMultiLine(bool value) { change(_multiLine, value); }
void ZtTextField::setWordWrap(bool value) { change(_wordWrap, value); }
void ZtTextField::setFixedWidth(bool value) { change(_fixedWidth, value); }
void ZtTextField::setLetterSpacing(int value) { change(_letterSpacing, value); }
void ZtTextField::setLineSpacing(int value) { change(_lineSpacing, value == INT32_MIN ? INT32_MAX : std::abs(value)); }
void ZtTextField::setFontScale(double value) { change(_fontScale, std::isfinite(value) ? std::fabs(value) : 1.0); }
void ZtTextField::setAutoUpperCase(bool value) { change(_autoUpperCase, value); }
void ZtTextField::setPadding(int value) { change(_padding, value); }
void ZtTextField::setOutline(bool value) {
  if (value == _outline) return;
  if (value) _shadow = false;
  change(_outline, value);
}
void ZtTextField::setOutlineColor(uint32_t value) { change(_outlineColor, value); }
void ZtTextField::setShadow(bool value) {
  if (value == _shadow) return;
  if (value) _outline = false;
  change(_shadow, value);
}
void ZtTextField::setShadowColor(uint32_t value) { change(_shadowColor, value); }
void ZtTextField::setBackground(bool value) { change(_background, value); }
void ZtTextField::setBackgroundColor(uint32_t value) {
  if (value == _backgroundColor) return;
  _backgroundColor = value;
  if (!_background) return;
  _pending = true;
  update();
}
void ZtTextField::setNumSpacesInTab(int value) {
  if (value <= 0) return;
  change(_numSpacesInTab, value);
}

void ZtTextField::setShrinkToFit(bool value) { change(_shrinkToFit, value); }

void ZtTextField::setColor(uint32_t value) {
  if (value == _color) return;
  _color = value;
  updateColorTransform();
}

void ZtTextField::update() {
  if (!_pending) return;
  _pending = false;
  if (_text.empty()) {
    // Nothing to show: no earlier text stays on the screen.
    _drawnLines.clear();
    if (bitmapData) {
      bitmapData->fillRect(0, 0, bitmapData->width(), bitmapData->height(),
                           _background ? 0xFF000000u | _backgroundColor : 0u);
      _bitmap->markChanged();
    }
    return;
  }
  draw();
}

ZtTextField::Laid ZtTextField::layOut() const {
  ZtTextLayout::Settings s;
  s.fieldWidth = _width;
  s.multiLine = _multiLine;
  s.wordWrap = _wordWrap;
  s.fixedWidth = _fixedWidth;
  s.letterSpacing = _letterSpacing;
  s.fontScale = _fontScale;
  s.autoUpperCase = _autoUpperCase;
  s.numSpacesInTab = _numSpacesInTab;
  const std::u32string source = ZtTextLayout::decode(_text);
  // A title is laid out whole, without a trailing blank, and drawn scaled down when it is wider
  // than its field.
  double shrink = 1;
  if (_shrinkToFit && !_multiLine && _fixedWidth) {
    s.fixedWidth = false;
    const ZtTextLayout natural = ZtTextLayout::make(*_font, source, s);
    const int needed = natural.lines.empty() ? 0 : _font->getTextWidth(natural.lines.front(), _letterSpacing, _fontScale) + 4;
    if (needed > _width) {
      shrink = static_cast<double>(_width) / needed;
      s.fieldWidth = needed;
    }
  }
  return {ZtTextLayout::make(*_font, source, s), s.fieldWidth, shrink};
}

void ZtTextField::draw() {
  if (!_font) return;
  ++_drawCount;
  const Laid laid = layOut();
  const ZtTextLayout& layout = laid.layout;
  const int lineHeight = static_cast<int>(std::floor(_font->getFontHeight() * _fontScale));
  const int lines = static_cast<int>(layout.lines.size());
  const int width = layout.baseWidth + 6 + 2 * _padding + (_outline ? 2 : 0);
  const int height = 2 * _padding + std::max(1, lines * lineHeight + (_shadow ? 1 : 0) + (_outline ? 2 : 0)) +
                     _lineSpacing * std::max(0, lines - 1) + 6;
  const uint32_t fill = _background ? 0xFF000000u | _backgroundColor : 0u;
  if (!bitmapData || bitmapData->width() != width || bitmapData->height() != height) {
    bitmapData = std::make_shared<platform::BitmapData>(std::max(1, width), std::max(1, height), !_background, fill);
    // The drawing can be made again from the text: the pixel cache may let it go meanwhile.
    std::weak_ptr<platform::DisplayObject> self = weak_from_this();
    bitmapData->setRedraw(
        [self](platform::BitmapData& pixels) {
          auto field = std::static_pointer_cast<ZtTextField>(self.lock());
          if (field && field->_font) field->paint(pixels, field->layOut(), nullptr);
        },
        [self] {
          auto field = self.lock();
          return field && field->stage();
        });
    _bitmap->setBitmapData(bitmapData);
  }
  if (!_bitmap->parent()) addChild(_bitmap);
  _drawnLines.clear();
  paint(*bitmapData, laid, &_drawnLines);
  // Scaled down about the middle of its line, so the title keeps its place in the box.
  _bitmap->setScaleX(laid.shrink);
  _bitmap->setScaleY(laid.shrink);
  _bitmap->setY(lineHeight * (1 - laid.shrink) / 2);
  _bitmap->markChanged();
  updateColorTransform();
  _bitmap->setSmoothing(true);
}

void ZtTextField::paint(platform::BitmapData& pixels, const Laid& laid, std::vector<DrawnLine>* drawn) const {
  const uint32_t fill = _background ? 0xFF000000u | _backgroundColor : 0u;
  pixels.fillRect(0, 0, pixels.width(), pixels.height(), fill);
  if (!(_fontScale > 0)) return;
  const ZtTextLayout& layout = laid.layout;
  const int lineHeight = static_cast<int>(std::floor(_font->getFontHeight() * _fontScale));
  const int lines = static_cast<int>(layout.lines.size());
  const int drawingWidth = pixels.width();
  for (int k = 0; k < lines; ++k) {
    const auto& line = layout.lines[static_cast<std::size_t>(k)];
    const int lineWidth = _font->getTextWidth(line, _letterSpacing, _fontScale);
    int x0 = 2;
    if (_alignment == ZtTextAlign::CENTER) {
      x0 = floorDiv2((_fixedWidth ? laid.fieldWidth : drawingWidth) - lineWidth);
    } else if (_alignment == ZtTextAlign::RIGHT) {
      x0 = _fixedWidth ? laid.fieldWidth - lineWidth - 2 : drawingWidth - lineWidth - 2 * _padding - 2;
    }
    const int x = x0 + _padding;
    const int y = k * lineHeight;
    _font->render(pixels, line, _color, x, y, _letterSpacing);
    if (drawn) drawn->push_back({line, x, y, lineWidth});
  }
}

void ZtTextField::updateColorTransform() {
  platform::ColorTransform tint;
  // Exact fractions: white leaves the atlas's colours as they are.
  tint.redMultiplier = ((_color >> 16) & 0xFF) / 255.0;
  tint.greenMultiplier = ((_color >> 8) & 0xFF) / 255.0;
  tint.blueMultiplier = (_color & 0xFF) / 255.0;
  _bitmap->setColorTransform(tint);
}

void ZtTextField::destroy() {
  _font.reset();
  if (_bitmap->parent()) removeChild(_bitmap.get());
  _bitmap->setBitmapData(std::shared_ptr<platform::BitmapData>());
  if (bitmapData) bitmapData->dispose();
  bitmapData.reset();
  _drawnLines.clear();
}

}  // namespace pelloria
