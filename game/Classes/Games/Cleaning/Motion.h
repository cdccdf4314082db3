// The washing game's motions: an engine transition of a time, a curve and a delay, its targets filled in by
// the caller.
#pragma once
#include "engine/anim/Transitions.h"

namespace game::cleaning {

inline eng::TransitionSpec motion(double ms, eng::Easing easing, double delayMs = 0) {
  eng::TransitionSpec s;
  s.timeMs = ms;
  s.delayMs = delayMs;
  s.easing = easing;
  return s;
}

}  // namespace game::cleaning
