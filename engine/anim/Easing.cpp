// The standard easing curves.
#include "engine/anim/Easing.h"

#include <cmath>
#include <map>

namespace eng {

double ease(Easing e, double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr double pi = 3.14159265358979323846;
  constexpr double s = 1.70158;
  switch (e) {
    case Easing::Linear:
      return t;
    case Easing::InQuad:
      return t * t;
    case Easing::OutQuad:
      return t * (2 - t);
    case Easing::InOutQuad:
      return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Easing::InCubic:
      return t * t * t;
    case Easing::OutCubic: {
      const double u = t - 1;
      return u * u * u + 1;
    }
    case Easing::InQuart:
      return t * t * t * t;
    case Easing::OutQuart: {
      const double u = t - 1;
      return 1 - u * u * u * u;
    }
    case Easing::InExpo:
      return std::pow(2, 10 * (t - 1));
    case Easing::OutExpo:
      return 1 - std::pow(2, -10 * t);
    case Easing::InSine:
      return 1 - std::cos(t * pi / 2);
    case Easing::OutSine:
      return std::sin(t * pi / 2);
    case Easing::InOutSine:
      return -0.5 * (std::cos(pi * t) - 1);
    case Easing::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Easing::OutCirc: {
      const double u = t - 1;
      return std::sqrt(1 - u * u);
    }
    case Easing::InBack:
      return t * t * ((s + 1) * t - s);
    case Easing::OutBack: {
      const double u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
  }
  return t;
}

std::optional<Easing> easingByName(const std::string& name) {
  static const std::map<std::string, Easing> names = {
      {"linear", Easing::Linear},       {"inQuad", Easing::InQuad},     {"outQuad", Easing::OutQuad},
      {"inOutQuad", Easing::InOutQuad}, {"inCubic", Easing::InCubic},   {"outCubic", Easing::OutCubic},
      {"inQuart", Easing::InQuart},     {"outQuart", Easing::OutQuart}, {"inExpo", Easing::InExpo},
      {"outExpo", Easing::OutExpo},     {"inSine", Easing::InSine},     {"outSine", Easing::OutSine},
      {"inOutSine", Easing::InOutSine}, {"inCirc", Easing::InCirc},     {"outCirc", Easing::OutCirc},
      {"inBack", Easing::InBack},       {"outBack", Easing::OutBack}};
  auto it = names.find(name);
  if (it == names.end()) return std::nullopt;
  return it->second;
}

}  // namespace eng
