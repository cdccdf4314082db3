// Where an object stands and a finger on it, for every fixture: the centre of its bounds in content units,
// and a tap there (or a press there moved by a few units before it lifts).
#pragma once
#include <utility>

#include "engine/display/Object.h"
#include "engine/runtime/Engine.h"

namespace eng::test {

inline std::pair<float, float> centreOf(const DisplayObject& o) {
  const Bounds b = o.contentBounds();
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}
inline float centreX(const DisplayObject& o) {
  return centreOf(o).first;
}
inline float centreY(const DisplayObject& o) {
  return centreOf(o).second;
}

// Down at the centre and up there, or at (dx, dy) from it after one move.
inline void tapOn(Engine& e, const DisplayObject& o, float dx = 0, float dy = 0) {
  const auto [x, y] = centreOf(o);
  e.touch(TouchPhase::Began, x, y);
  if (dx != 0 || dy != 0) e.touch(TouchPhase::Moved, x + dx, y + dy);
  e.touch(TouchPhase::Ended, x + dx, y + dy);
}

}  // namespace eng::test
