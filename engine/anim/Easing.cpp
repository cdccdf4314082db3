// The easing curves and their names.
#include "engine/anim/Easing.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace eng {
namespace {

// Maps a linear progress t to an eased one. ease settles the two ends first, so its switch works
// on values strictly between 0 and 1. Some out and in-out curves are derived from an in curve by
// outOf and inOutOf, others are written out directly. easingByName finds the enum value for a name
// in kNames, and nothing here keeps state between calls.
constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;

// An "in" curve's mirror and its two halves joined.
template <class In>
double outOf(In in, double t) {
  // Runs the in curve backwards and upside down: with u * u, t = 0.25 gives 1 - 0.75 * 0.75 =
  // 0.4375.
  return 1 - in(1 - t);
}
template <class In>
double inOutOf(In in, double t) {
  // Each half plays the curve at double speed and half height. With u * u, t = 0.25 gives 0.125
  // and t = 0.75 gives 0.875; both halves meet at 0.5 because in(1) is 1.
  return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

// Keeps the sign of a negative t for odd n, which is why the out curves below add 1 to an odd
// power of t - 1 but subtract an even one from 1.
double power(double t, int n) {
  double v = 1;
  for (int i = 0; i < n; ++i) v *= t;
  return v;
}
double expoIn(double t) {
  return std::pow(2.0, 10 * (t - 1));
}
double circIn(double t) {
  return 1 - std::sqrt(1 - t * t);
}
double backIn(double t, double s) {
  // Negative while t is below s / (s + 1), so the motion first pulls back: with kBack, t = 0.5
  // gives about -0.088.
  return t * t * ((s + 1) * t - s);
}
// The amplitude is the change itself and the phase a quarter of the period `p`.
double elasticIn(double t, double p) {
  const double u = t - 1;
  return -std::pow(2.0, 10 * u) * std::sin((u - p / 4) * (2 * kPi) / p);
}
// Four parabolas that meet at 1, with low points of 0.75, 0.9375 and 0.984375 after the first. At
// t = 0.5 the second applies: 0.5 - 0.5455 is about -0.0455, giving about 0.766.
double bounceOut(double t) {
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
double bounceIn(double t) {
  return 1 - bounceOut(1 - t);
}

// A new curve needs an enumerator, a case in ease and a pair here, with the array size raised to
// match.
constexpr std::array<std::pair<std::string_view, Easing>, 31> kNames{{
    {"linear", Easing::Linear},
    {"inQuad", Easing::InQuad},
    {"outQuad", Easing::OutQuad},
    {"inOutQuad", Easing::InOutQuad},
    {"inCubic", Easing::InCubic},
    {"outCubic", Easing::OutCubic},
    {"inOutCubic", Easing::InOutCubic},
    {"inQuart", Easing::InQuart},
    {"outQuart", Easing::OutQuart},
    {"inOutQuart", Easing::InOutQuart},
    {"inQuint", Easing::InQuint},
    {"outQuint", Easing::OutQuint},
    {"inOutQuint", Easing::InOutQuint},
    {"inExpo", Easing::InExpo},
    {"outExpo", Easing::OutExpo},
    {"inOutExpo", Easing::InOutExpo},
    {"inSine", Easing::InSine},
    {"outSine", Easing::OutSine},
    {"inOutSine", Easing::InOutSine},
    {"inCirc", Easing::InCirc},
    {"outCirc", Easing::OutCirc},
    {"inOutCirc", Easing::InOutCirc},
    {"inElastic", Easing::InElastic},
    {"outElastic", Easing::OutElastic},
    {"inOutElastic", Easing::InOutElastic},
    {"inBack", Easing::InBack},
    {"outBack", Easing::OutBack},
    {"inOutBack", Easing::InOutBack},
    {"inBounce", Easing::InBounce},
    {"outBounce", Easing::OutBounce},
    {"inOutBounce", Easing::InOutBounce},
}};

}  // namespace

double ease(Easing e, double t) {
  // Makes the ends exact where a formula is not: expoIn(0) would give 2^-10, about 0.001. In
  // between, back and elastic curves may leave the range 0 to 1.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (e) {
    case Easing::Linear:
      return t;
    case Easing::InQuad:
      return t * t;
    case Easing::OutQuad:
      return t * (2 - t);
    case Easing::InOutQuad:
      return inOutOf([](double u) { return u * u; }, t);
    case Easing::InCubic:
      return power(t, 3);
    case Easing::OutCubic:
      return power(t - 1, 3) + 1;
    case Easing::InOutCubic:
      return inOutOf([](double u) { return power(u, 3); }, t);
    case Easing::InQuart:
      return power(t, 4);
    case Easing::OutQuart:
      return 1 - power(t - 1, 4);
    case Easing::InOutQuart:
      return inOutOf([](double u) { return power(u, 4); }, t);
    case Easing::InQuint:
      return power(t, 5);
    case Easing::OutQuint:
      return power(t - 1, 5) + 1;
    case Easing::InOutQuint:
      return inOutOf([](double u) { return power(u, 5); }, t);
    case Easing::InExpo:
      return expoIn(t);
    case Easing::OutExpo:
      return 1 - std::pow(2.0, -10 * t);
    case Easing::InOutExpo:
      return t < 0.5 ? std::pow(2.0, 20 * t - 10) / 2 : (2 - std::pow(2.0, -20 * t + 10)) / 2;
    case Easing::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Easing::OutSine:
      return std::sin(t * kPi / 2);
    case Easing::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Easing::InCirc:
      return circIn(t);
    case Easing::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Easing::InOutCirc:
      return inOutOf(circIn, t);
    case Easing::InElastic:
      return elasticIn(t, 0.3);
    // Overshoots before settling: t = 0.3 gives 1 + 2^-3 = 1.125.
    case Easing::OutElastic:
      // A slower swing than the published 0.3: the pieces settle with fewer wobbles.
      return outOf([](double u) { return elasticIn(u, 0.6); }, t);
    case Easing::InOutElastic:
      return inOutOf([](double u) { return elasticIn(u, 0.45); }, t);
    case Easing::InBack:
      return backIn(t, kBack);
    case Easing::OutBack:
      return outOf([](double u) { return backIn(u, kBack); }, t);
    case Easing::InOutBack:
      return inOutOf([](double u) { return backIn(u, kBack * 1.525); }, t);
    case Easing::InBounce:
      return bounceIn(t);
    case Easing::OutBounce:
      return bounceOut(t);
    case Easing::InOutBounce:
      return inOutOf(bounceIn, t);
  }
  // Reached only by a value that is no enumerator, which then moves linearly.
  return t;
}

std::optional<Easing> easingByName(std::string_view name) {
  // Names must match exactly, case included; an unknown one gives nullopt, leaving the fallback to
  // the caller.
  for (const auto& [n, e] : kNames)
    if (n == name) return e;
  return std::nullopt;
}

}  // namespace eng
