// The SVG text of a vector art class with its natural size and registration point.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Graphic;

// One per art class, shared by all its instances. The drawing side keeps its parsed form and
// rasters in `renderData`, so the art is parsed once and rasterised once per display scale.
class SvgSource {
 public:
  // Reads the natural size from the root element (width and height, else the viewBox).
  SvgSource(std::string name, std::string svg, double registrationX = 0, double registrationY = 0);

  const std::string& name() const { return name_; }
  const std::string& svg() const { return svg_; }
  // In SVG pixels; 0 when the text gives no usable size.
  double width() const { return width_; }
  double height() const { return height_; }
  // The SVG point that sits at the graphic's (0, 0), its pivot.
  double registrationX() const { return regX_; }
  double registrationY() const { return regY_; }

  // The root element's size: width and height attributes (px or unitless), else the viewBox;
  // false when neither is usable.
  static bool readSize(std::string_view svg, double& width, double& height);

  // For the renderer only.
  mutable std::shared_ptr<void> renderData;
  // Whether any graphic of this art is on a stage.
  bool onStage() const;

 private:
  friend class Graphic;
  mutable std::vector<const Graphic*> graphics_;  // the graphics showing it, not owned
  std::string name_;
  std::string svg_;
  double regX_ = 0, regY_ = 0;
  double width_ = 0, height_ = 0;
};

}  // namespace platform
