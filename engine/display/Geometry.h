// Plain geometry of the display tree: colours, bounds and 2D affine transforms.
#pragma once
#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
};

struct Bounds {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  float width() const { return xMax - xMin; }
  float height() const { return yMax - yMin; }
  bool contains(float x, float y) const { return x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
  static Bounds empty() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    return {inf, inf, -inf, -inf};
  }
  bool isEmpty() const { return xMin > xMax || yMin > yMax; }
  void add(float x, float y) {
    xMin = std::min(xMin, x);
    yMin = std::min(yMin, y);
    xMax = std::max(xMax, x);
    yMax = std::max(yMax, y);
  }
  void add(const Bounds& b) {
    if (b.isEmpty()) return;
    add(b.xMin, b.yMin);
    add(b.xMax, b.yMax);
  }
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  // Position, rotation in degrees (clockwise on screen, y down) and scale, in that order of application:
  // scale first, then rotate, then move.
  static Affine make(float x, float y, float rotationDeg, float sx, float sy) {
    if (rotationDeg == 0) return {sx, 0, 0, sy, x, y};
    const float r = rotationDeg * 3.14159265358979f / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
  }
  Affine operator*(const Affine& o) const {  // this ∘ o : apply o first
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  void apply(float x, float y, float& ox, float& oy) const {
    ox = a * x + c * y + tx;
    oy = b * x + d * y + ty;
  }
  bool invertible() const { return std::fabs(a * d - b * c) > 1e-12f; }
  Affine inverse() const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
    const float id = 1.0f / det;
    Affine r{d * id, -b * id, -c * id, a * id, 0, 0};
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
  }
  Bounds map(const Bounds& in) const {
    Bounds out = Bounds::empty();
    float x, y;
    apply(in.xMin, in.yMin, x, y);
    out.add(x, y);
    apply(in.xMax, in.yMin, x, y);
    out.add(x, y);
    apply(in.xMin, in.yMax, x, y);
    out.add(x, y);
    apply(in.xMax, in.yMax, x, y);
    out.add(x, y);
    return out;
  }
};

}  // namespace eng
