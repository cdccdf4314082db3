// Easing curves of value transitions: t in [0, 1] -> progress.
#pragma once
#include <optional>
#include <string>

namespace eng {

enum class Easing {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InQuart,
  OutQuart,
  InExpo,
  OutExpo,
  InSine,
  OutSine,
  InOutSine,
  InCirc,
  OutCirc,
  InBack,
  OutBack
};

double ease(Easing e, double t);
// By the names the game writes ("outExpo", "linear" ...).
std::optional<Easing> easingByName(const std::string& name);

}  // namespace eng
