// Shapes as triangles: outlines of rounded rectangles and circles, fans, ear clipping of polygons, and
// the band of a stroke around a closed outline. Points are flat x, y pairs in the shape's own units.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/display/Geometry.h"

namespace eng::tess {

// Points around a rounded rectangle (radius 0 gives the four corners), clockwise on screen.
void roundedOutline(const Bounds& b, float r, int perCorner, std::vector<float>& out);
// `n` points on a circle about the origin.
void circleOutline(float r, int n, std::vector<float>& out);
// Triangles of a convex outline of `n` points, fanned from the first.
void fan(size_t n, std::vector<uint32_t>& tris);
// Triangles of a simple polygon by ear clipping; a fan when the outline is degenerate.
void triangulate(const std::vector<float>& pts, std::vector<uint32_t>& tris);

// One quad of a stroke: corners outer-start, inner-start, inner-end, outer-end, and the distance along
// the outline where it starts and ends.
struct StrokeQuad {
  float xy[8];
  float from, to;
};
// The band of width `width` centred on a closed outline, one quad a side, mitred at the corners (the
// mitre is limited so sharp corners do not spike).
void strokeBand(const std::vector<float>& pts, float width, std::vector<StrokeQuad>& out);

}  // namespace eng::tess
