// The SVG text of a vector art class with its natural size and registration point.
#include "platform/display/SvgSource.h"

#include "platform/display/Graphic.h"
#include "platform/display/Stage.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

// The value of an attribute of the element that starts at `tag` (up to its '>').
bool attribute(std::string_view element, std::string_view name, std::string& value) {
  size_t pos = 0;
  while ((pos = element.find(name, pos)) != std::string_view::npos) {
    // The name must follow whitespace, so a search for "width" does not stop at the end of
    // `stroke-width="2"`. The check for '=' below rejects longer names that merely begin with it.
    const bool startsWord = pos > 0 && std::isspace(static_cast<unsigned char>(element[pos - 1]));
    size_t p = pos + name.size();
    while (p < element.size() && std::isspace(static_cast<unsigned char>(element[p]))) ++p;
    if (!startsWord || p >= element.size() || element[p] != '=') {
      pos += name.size();
      continue;
    }
    ++p;
    while (p < element.size() && std::isspace(static_cast<unsigned char>(element[p]))) ++p;
    // A value without quotes, or with no closing quote, ends the search at once and leaves `value`
    // untouched.
    if (p >= element.size() || (element[p] != '"' && element[p] != '\'')) return false;
    const char quote = element[p++];
    const size_t end = element.find(quote, p);
    if (end == std::string_view::npos) return false;
    value = std::string(element.substr(p, end - p));
    return true;
  }
  return false;
}

// A length in px (or without unit); percentages and other units do not count.
bool pixelLength(const std::string& text, double& out) {
  const char* s = text.c_str();
  char* end = nullptr;
  const double v = std::strtod(s, &end);
  // Zero and negative lengths count as not given. What follows the number decides the rest: "24px"
  // gives 24, while "100%" leaves "%" and is refused.
  if (end == s || v <= 0) return false;
  std::string unit(end);
  while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
  if (!unit.empty() && unit != "px") return false;
  out = v;
  return true;
}

}  // namespace

SvgSource::SvgSource(std::string name, std::string svg, double registrationX, double registrationY)
    : name_(std::move(name)), svg_(std::move(svg)), regX_(registrationX), regY_(registrationY) {
  // Reads the member, since the parameter has already been moved from. A text without a usable
  // size gets 0 by 0.
  if (!readSize(svg_, width_, height_)) width_ = height_ = 0;
}

bool SvgSource::readSize(std::string_view svg, double& width, double& height) {
  size_t start = 0;
  while ((start = svg.find("<svg", start)) != std::string_view::npos) {
    const size_t after = start + 4;
    // Whitespace or '>' must follow, so an element whose name only begins with "svg" is skipped.
    if (after < svg.size() && (std::isspace(static_cast<unsigned char>(svg[after])) || svg[after] == '>')) break;
    start = after;
  }
  if (start == std::string_view::npos) return false;
  const size_t close = svg.find('>', start);
  if (close == std::string_view::npos) return false;
  const std::string_view element = svg.substr(start, close - start);

  std::string w, h, box;
  double vw = 0, vh = 0;
  if (attribute(element, "viewBox", box)) {
    // strtod skips spaces but stops at a comma, so "0,0,24,48" is first turned into "0 0 24 48".
    for (char& c : box) {
      if (c == ',') c = ' ';
    }
    char* p = box.data();
    char* end = nullptr;
    double vals[4];
    int n = 0;
    for (; n < 4; ++n) {
      vals[n] = std::strtod(p, &end);
      if (end == p) break;
      p = end;
    }
    // Fewer than four numbers leave vw and vh at 0, as if there were no viewBox. The first two
    // numbers do not affect the size.
    if (n == 4) {
      vw = vals[2];
      vh = vals[3];
    }
  }
  double pw = 0, ph = 0;
  const bool hasW = attribute(element, "width", w) && pixelLength(w, pw);
  const bool hasH = attribute(element, "height", h) && pixelLength(h, ph);
  // Two valid lengths win outright, even when their proportions differ from the viewBox's.
  if (hasW && hasH) {
    width = pw;
    height = ph;
    return true;
  }
  if (vw > 0 && vh > 0) {
    // One given side keeps the viewBox's proportions.
    if (hasW) {
      width = pw;
      // With a viewBox of 200 by 100, a width of 50 gives a height of 50 * 100 / 200 = 25.
      height = pw * vh / vw;
    } else if (hasH) {
      height = ph;
      width = ph * vw / vh;
    } else {
      width = vw;
      height = vh;
    }
    return true;
  }
  // The outputs have not been written at this point, so the caller must supply its own fallback.
  return false;
}

bool SvgSource::onStage() const {
  // One graphic on a stage is enough; an empty list gives false.
  for (const Graphic* g : graphics_)
    if (g->stage()) return true;
  return false;
}

}  // namespace platform
