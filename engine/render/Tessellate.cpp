// Shape tessellation for the frame walk.
#include "engine/render/Tessellate.h"

#include <algorithm>
#include <cmath>

namespace eng::tess {

namespace {
// Turns shapes into flat x, y outlines, then into triangle indices or stroke quads. The outline
// functions write points that the triangle and stroke functions can take; the closing side from
// last point to first is implied, so the first is not repeated. Each function clears its output
// before filling it, so a buffer can be reused between calls, and no state is kept here.
constexpr float kPi = 3.14159265f;
}

// Corners go top right, bottom right, bottom left, top left with y down. Both ends of each arc are
// written, so perCorner 4 gives 5 points a corner, 20 in all.
void roundedOutline(const Bounds& b, float r, int perCorner, std::vector<float>& out) {
  out.clear();
  r = std::clamp(r, 0.0f, std::min(b.width(), b.height()) / 2);
  const float cx[4] = {b.xMax - r, b.xMax - r, b.xMin + r, b.xMin + r};
  const float cy[4] = {b.yMin + r, b.yMax - r, b.yMax - r, b.yMin + r};
  const float start[4] = {-90, 0, 90, 180};
  for (int k = 0; k < 4; ++k) {
    const int n = r > 0 ? perCorner : 0;
    for (int i = 0; i <= n; ++i) {
      const float ang =
          (start[k] + 90.0f * static_cast<float>(i) / static_cast<float>(std::max(1, n))) * kPi / 180;
      out.push_back(cx[k] + r * std::cos(ang));
      out.push_back(cy[k] + r * std::sin(ang));
      if (n == 0) break;
    }
  }
}

void circleOutline(float r, int n, std::vector<float>& out) {
  out.clear();
  for (int i = 0; i < n; ++i) {
    const float ang = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    out.push_back(r * std::cos(ang));
    out.push_back(r * std::sin(ang));
  }
}

void fan(size_t n, std::vector<uint32_t>& t) {
  t.clear();
  // Written as i + 1 < n because n - 1 would wrap for n = 0. Five points give (0,1,2), (0,2,3),
  // (0,3,4).
  for (uint32_t i = 1; i + 1 < n; ++i) t.insert(t.end(), {0, i, i + 1});
}

void triangulate(const std::vector<float>& p, std::vector<uint32_t>& t) {
  const size_t n = p.size() / 2;
  t.clear();
  if (n < 3) return;
  double area = 0;
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    area += static_cast<double>(p[i * 2]) * p[j * 2 + 1] - static_cast<double>(p[j * 2]) * p[i * 2 + 1];
  }
  // The sum is twice the signed area; its sign lets the tests below work for either winding.
  const double sign = area >= 0 ? 1 : -1;
  std::vector<uint32_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint32_t>(i);
  auto X = [&](uint32_t i) { return static_cast<double>(p[i * 2]); };
  auto Y = [&](uint32_t i) { return static_cast<double>(p[i * 2 + 1]); };
  auto cross = [&](uint32_t a, uint32_t b, uint32_t c) {
    return (X(b) - X(a)) * (Y(c) - Y(a)) - (Y(b) - Y(a)) * (X(c) - X(a));
  };
  size_t guard = 0;
  while (v.size() > 3 && guard++ < n * n) {
    bool clipped = false;
    for (size_t i = 0; i < v.size(); ++i) {
      const uint32_t a = v[(i + v.size() - 1) % v.size()], b = v[i], c = v[(i + 1) % v.size()];
      // A reflex or straight corner cannot be an ear.
      if (cross(a, b, c) * sign <= 0) continue;
      bool inside = false;
      for (uint32_t q : v) {
        if (q == a || q == b || q == c) continue;
        // A point on the triangle's edge counts as inside and blocks the ear.
        if (cross(a, b, q) * sign >= 0 && cross(b, c, q) * sign >= 0 && cross(c, a, q) * sign >= 0) {
          inside = true;
          break;
        }
      }
      if (inside) continue;
      t.insert(t.end(), {a, b, c});
      v.erase(v.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;
  }
  if (v.size() == 3)
    t.insert(t.end(), {v[0], v[1], v[2]});
  else if (v.size() > 3) {
    // Ears already cut are dropped, since the fan covers all n original points again.
    t.clear();
    fan(n, t);
  }
}

void strokeBand(const std::vector<float>& p, float width, std::vector<StrokeQuad>& out) {
  out.clear();
  const size_t n = p.size() / 2;
  if (n < 2 || width <= 0) return;
  const float hw = width / 2;
  std::vector<float> outer(n * 2), inner(n * 2);
  for (size_t i = 0; i < n; ++i) {
    const size_t pi = (i + n - 1) % n, ni = (i + 1) % n;
    float e0x = p[i * 2] - p[pi * 2], e0y = p[i * 2 + 1] - p[pi * 2 + 1];
    float e1x = p[ni * 2] - p[i * 2], e1y = p[ni * 2 + 1] - p[i * 2 + 1];
    const float l0 = std::max(std::hypot(e0x, e0y), 1e-6f), l1 = std::max(std::hypot(e1x, e1y), 1e-6f);
    e0x /= l0, e0y /= l0, e1x /= l1, e1y /= l1;
    // The two unit directions summed and turned a quarter give the mitre direction; edges that
    // double back cancel out, hence the fallback below.
    float nx = -(e0y + e1y), ny = e0x + e1x;
    const float nl = std::hypot(nx, ny);
    if (nl < 1e-6f)
      nx = -e1y, ny = e1x;
    else
      nx /= nl, ny /= nl;
    // At a right angle with width 2, the cosine is about 0.707 and the length 1.41. The 0.3 floor
    // caps the length at about 3.3 half widths.
    const float cosHalf = std::max(0.3f, nx * -e1y + ny * e1x);
    const float len = hw / cosHalf;
    outer[i * 2] = p[i * 2] + nx * len, outer[i * 2 + 1] = p[i * 2 + 1] + ny * len;
    inner[i * 2] = p[i * 2] - nx * len, inner[i * 2 + 1] = p[i * 2 + 1] - ny * len;
  }
  float u = 0;
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    const float segLen = std::hypot(p[j * 2] - p[i * 2], p[j * 2 + 1] - p[i * 2 + 1]);
    // Neighbouring quads share their corner points, and each starts at the distance where the
    // previous one ended.
    out.push_back({{outer[i * 2], outer[i * 2 + 1], inner[i * 2], inner[i * 2 + 1], inner[j * 2],
                    inner[j * 2 + 1], outer[j * 2], outer[j * 2 + 1]},
                   u,
                   u + segLen});
    u += segLen;
  }
}

}  // namespace eng::tess
