// Filled shapes: rectangles, rounded rectangles, circles and polygons, with an optional stroke.
#pragma once
#include <string>
#include <vector>

#include "engine/display/Object.h"

namespace eng {

struct Stroke {
  float width = 0;
  Color color{1, 1, 1, 1};
  std::string textureFile;  // a picture repeated along the stroke, tinted by `color`; empty = plain colour
};

class Shape : public DisplayObject {
 public:
  using DisplayObject::DisplayObject;
  Stroke stroke;
  void setStrokeColor(float r, float g, float b, float a = 1) { stroke.color = {r, g, b, a}; }
};

class Rect : public Shape {
 public:
  Rect(float w, float h) : Shape(Kind::Rect) {
    width_ = w;
    height_ = h;
  }

 protected:
  explicit Rect(Kind k, float w, float h) : Shape(k) {
    width_ = w;
    height_ = h;
  }
};

class RoundedRect : public Rect {
 public:
  RoundedRect(float w, float h, float r) : Rect(Kind::RoundedRect, w, h), cornerRadius(r) {}
  float cornerRadius;
};

class Circle : public Shape {
 public:
  explicit Circle(float r) : Shape(Kind::Circle), radius(r) {}
  float radius;
  float width() const override { return radius * 2; }
  float height() const override { return radius * 2; }
  void setSize(float w, float) override { radius = w / 2; }
  Bounds localBounds() const override { return {-radius, -radius, radius, radius}; }
};

// A polygon placed by the middle of its vertices' bounding box: vertices are kept relative to it.
class Polygon : public Shape {
 public:
  explicit Polygon(const std::vector<float>& xy);
  const std::vector<float>& points() const { return points_; }  // x0, y0, x1, y1 ... centred
  Bounds localBounds() const override;

 private:
  std::vector<float> points_;
};

}  // namespace eng
