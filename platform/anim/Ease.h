// Easing curves: progress 0..1 in, eased progress out (back and elastic overshoot).
#pragma once

#include <string_view>

namespace platform {

using EaseFunction = double (*)(double);

struct Ease {
  static double linear(double t);
  static double quadIn(double t);
  static double quadOut(double t);
  static double quadInOut(double t);
  static double cubicIn(double t);
  static double cubicOut(double t);
  static double cubicInOut(double t);
  static double sineIn(double t);
  static double sineOut(double t);
  static double sineInOut(double t);
  static double backIn(double t);
  static double backOut(double t);
  static double backInOut(double t);
  static double elasticIn(double t);
  static double elasticOut(double t);
  static double elasticInOut(double t);
  static double bounceIn(double t);
  static double bounceOut(double t);
  static double bounceInOut(double t);

  // By its name in art data ("linear", "quadOut", "backInOut"...); none for an unknown name.
  static EaseFunction byName(std::string_view name);
};

}  // namespace platform
