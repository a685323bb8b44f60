// Easing curves.
#include "platform/anim/Ease.h"

#include <cmath>
#include <utility>

namespace platform {
namespace {

// Sets how far the back curves overshoot: backIn dips to about -0.1 near t = 0.42 before it rises
// to 1.
constexpr double kBack = 1.70158;

// Four parabolas of the same steepness, where 7.5625 is 2.75 squared, so neighbouring pieces meet
// at 1. At t = 2 / 2.75 the second piece gives 0.25 + 0.75 = 1, and the third starts from 1 as
// well. The last piece ends at 0.015625 + 0.984375 = 1.
double bounce(double t) {
  if (t < 1 / 2.75) return 7.5625 * t * t;
  if (t < 2 / 2.75) {
    t -= 1.5 / 2.75;
    return 7.5625 * t * t + 0.75;
  }
  if (t < 2.5 / 2.75) {
    t -= 2.25 / 2.75;
    return 7.5625 * t * t + 0.9375;
  }
  t -= 2.625 / 2.75;
  return 7.5625 * t * t + 0.984375;
}

}  // namespace

double Ease::linear(double t) { return t; }
double Ease::quadIn(double t) { return t * t; }
double Ease::quadOut(double t) { return t * (2 - t); }
// Both halves give 0.5 at t = 0.5, so the curve has no jump there.
double Ease::quadInOut(double t) { return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t; }
double Ease::cubicIn(double t) { return t * t * t; }
double Ease::cubicOut(double t) {
  const double u = t - 1;
  return u * u * u + 1;
}
double Ease::cubicInOut(double t) {
  if (t < 0.5) return 4 * t * t * t;
  // Here u runs from -1 to 0, so the second half starts at 0.5 * -1 + 1 = 0.5, where the first
  // half stops.
  const double u = 2 * t - 2;
  return 0.5 * u * u * u + 1;
}
double Ease::sineIn(double t) { return 1 - std::cos(t * M_PI / 2); }
double Ease::sineOut(double t) { return std::sin(t * M_PI / 2); }
double Ease::sineInOut(double t) { return -0.5 * (std::cos(M_PI * t) - 1); }
double Ease::backIn(double t) { return t * t * ((kBack + 1) * t - kBack); }
double Ease::backOut(double t) {
  const double u = t - 1;
  return u * u * ((kBack + 1) * u + kBack) + 1;
}
double Ease::backInOut(double t) {
  // Each half is scaled by 0.5, which would also halve the overshoot; the larger s brings it back
  // to about 0.1.
  const double s = kBack * 1.525;
  double u = t * 2;
  if (u < 1) return 0.5 * (u * u * ((s + 1) * u - s));
  u -= 2;
  return 0.5 * (u * u * ((s + 1) * u + s) + 2);
}
double Ease::elasticIn(double t) {
  // The ends are pinned because the formula does not reach them exactly: at t = 0 it would give
  // about -0.0005. Input outside 0..1 is held at the nearer end too.
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  // The shift of a quarter period puts the sine at -1 when u is 0, so the curve arrives at 1 at
  // full swing.
  const double p = 0.3, s = p / 4;
  const double u = t - 1;
  return -(std::pow(2, 10 * u) * std::sin((u - s) * 2 * M_PI / p));
}
double Ease::elasticOut(double t) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  const double p = 0.3, s = p / 4;
  return std::pow(2, -10 * t) * std::sin((t - s) * 2 * M_PI / p) + 1;
}
double Ease::elasticInOut(double t) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  const double p = 0.3 * 1.5, s = p / 4;
  const double u = t * 2 - 1;
  // At u = 0 the sine is -1 in both branches, and each gives 0.5, so the halves join.
  if (u < 0) return -0.5 * std::pow(2, 10 * u) * std::sin((u - s) * 2 * M_PI / p);
  return 0.5 * std::pow(2, -10 * u) * std::sin((u - s) * 2 * M_PI / p) + 1;
}
double Ease::bounceOut(double t) { return bounce(t); }
// The bounce played backwards and upside down: bounceIn(0) is 1 - bounce(1) = 0.
double Ease::bounceIn(double t) { return 1 - bounce(1 - t); }
double Ease::bounceInOut(double t) { return t < 0.5 ? 0.5 * bounceIn(t * 2) : 0.5 * bounceOut(t * 2 - 1) + 0.5; }

EaseFunction Ease::byName(std::string_view name) {
  static constexpr std::pair<std::string_view, EaseFunction> kNames[] = {
      {"linear", &Ease::linear},           {"quadIn", &Ease::quadIn},
      {"quadOut", &Ease::quadOut},         {"quadInOut", &Ease::quadInOut},
      {"cubicIn", &Ease::cubicIn},         {"cubicOut", &Ease::cubicOut},
      {"cubicInOut", &Ease::cubicInOut},   {"sineIn", &Ease::sineIn},
      {"sineOut", &Ease::sineOut},         {"sineInOut", &Ease::sineInOut},
      {"backIn", &Ease::backIn},           {"backOut", &Ease::backOut},
      {"backInOut", &Ease::backInOut},     {"elasticIn", &Ease::elasticIn},
      {"elasticOut", &Ease::elasticOut},   {"elasticInOut", &Ease::elasticInOut},
      {"bounceIn", &Ease::bounceIn},       {"bounceOut", &Ease::bounceOut},
      {"bounceInOut", &Ease::bounceInOut},
  };
  // Names must match exactly, including case.
  for (const auto& [n, f] : kNames) {
    if (n == name) return f;
  }
  // A null result is usable as a tween's ease: Tweener then runs the progress through unchanged,
  // as linear does.
  return nullptr;
}

}  // namespace platform
