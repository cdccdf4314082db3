// Easing curves: progress over t in [0, 1], 0 at the start and 1 at the end (Penner's equations; the
// elastic "out" curve swings with a period of 0.6 of the duration). The one table of curves, read by the
// engine's transitions and the kit's tweens alike.
#pragma once
#include <optional>
#include <string_view>

namespace eng {

enum class Easing {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InSine,
  OutSine,
  InOutSine,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce
};

// 0 at or before the start, 1 at or after the end.
double ease(Easing e, double t);
// By the names the game writes ("outExpo", "linear" ...).
std::optional<Easing> easingByName(std::string_view name);

}  // namespace eng
