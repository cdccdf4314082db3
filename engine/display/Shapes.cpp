// Polygons keep their vertices about the middle of their bounding box.
#include "engine/display/Shapes.h"

namespace eng {

Polygon::Polygon(const std::vector<float>& xy) : Shape(Kind::Polygon) {
  Bounds b = Bounds::empty();
  for (size_t i = 0; i + 1 < xy.size(); i += 2) b.add(xy[i], xy[i + 1]);
  if (b.isEmpty()) b = {0, 0, 0, 0};
  const float cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
  for (size_t i = 0; i + 1 < xy.size(); i += 2) {
    points_.push_back(xy[i] - cx);
    points_.push_back(xy[i + 1] - cy);
  }
  width_ = b.width();
  height_ = b.height();
}

Bounds Polygon::localBounds() const {
  // The anchor moves the shape about its box like any other object.
  const float dx = (0.5f - anchorX) * width_, dy = (0.5f - anchorY) * height_;
  return {-width_ / 2 + dx, -height_ / 2 + dy, width_ / 2 + dx, height_ / 2 + dy};
}

}  // namespace eng
