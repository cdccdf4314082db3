// What a display object draws, found on the frame itself: the frame is drawn with the object and without
// it, and the pixels that differ are its ink. Lets a test say that a text lies inside its band, row or
// panel as a child sees it, whatever the font's metrics claim.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <vector>

#include "engine/display/Object.h"
#include "engine/render/GlRenderer.h"
#include "engine/runtime/Engine.h"

namespace game::test {

struct PixelBox {
  int xMin = 0, yMin = 0, xMax = -1, yMax = -1;  // inclusive
  bool empty() const { return xMax < xMin || yMax < yMin; }
  // Whether `inner` lies inside this box, give or take `slack` pixels of antialiasing.
  bool holds(const PixelBox& inner, int slack = 1) const {
    return inner.xMin >= xMin - slack && inner.yMin >= yMin - slack && inner.xMax <= xMax + slack &&
           inner.yMax <= yMax + slack;
  }
};

inline std::ostream& operator<<(std::ostream& os, const PixelBox& b) {
  return os << "[" << b.xMin << "," << b.yMin << " .. " << b.xMax << "," << b.yMax << "]";
}

// An object's bounds on the frame, in pixels.
inline PixelBox pixelBoxOf(const eng::Engine& e, const eng::DisplayObject& o) {
  const auto b = o.contentBounds();
  const float s = const_cast<eng::Engine&>(e).screen().contentScale();
  return {static_cast<int>(b.xMin * s), static_cast<int>(b.yMin * s), static_cast<int>(b.xMax * s) - 1,
          static_cast<int>(b.yMax * s) - 1};
}

inline std::vector<uint8_t> frameOf(eng::GlRenderer& gl, eng::Engine& e, int& w, int& h) {
  gl.render(e.stage(), e.screen(), e.config().backgroundColor);
  return gl.readPixels(w, h);
}

// The box of the pixels `obj` changes on the frame; empty when it changes none.
inline PixelBox inkOf(eng::GlRenderer& gl, eng::Engine& e, eng::DisplayObject& obj) {
  int w = 0, h = 0, w2 = 0, h2 = 0;
  const auto with = frameOf(gl, e, w, h);
  const bool was = obj.isVisible;
  obj.isVisible = false;
  const auto without = frameOf(gl, e, w2, h2);
  obj.isVisible = was;
  PixelBox box{w, h, -1, -1};
  if (with.size() != without.size()) return box;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
      int d = 0;
      for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(with[i + c]) - int(without[i + c])));
      // Faint antialiasing does not count: a glyph's edge may touch the band's own edge.
      if (d < 48) continue;
      box.xMin = std::min(box.xMin, x);
      box.yMin = std::min(box.yMin, y);
      box.xMax = std::max(box.xMax, x);
      box.yMax = std::max(box.yMax, y);
    }
  return box;
}

}  // namespace game::test
