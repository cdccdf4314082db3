// Pie sectors as coarse polygons under a disc mask.
#include "game/Classes/Games/Education/tamselLib.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/display/Shapes.h"
#include "game/Game.h"

namespace game::tamselLib {

std::vector<float> sectorAngles(float start, float sweep) {
  const float end = start + sweep;
  if (sweep <= 180) return {start, start + sweep / 2, end};
  // Past half a turn three points would cut the disc short; four between start and end keep the polygon
  // outside the mask's circle all the way round.
  const float mid1 = start + (sweep - 180) / 2;
  const float mid2 = mid1 + (end - 90 - mid1) / 2;
  const float mid3 = mid2 + (end - 90 - mid2) / 2;
  const float mid4 = mid3 + (end - mid3) / 2;
  return {start, mid1, mid2, mid3, mid4, end};
}

std::shared_ptr<eng::Group> createPieChart(Game& g, const PieChart& chart) {
  auto& d = g.engine.display();
  auto group = d.makeGroup(nullptr);
  const std::string brush = d.pathOf(kBrush, eng::Dir::Resource);
  const float reach = 2 * chart.radius;
  float start = -90;
  for (const PieEntry& entry : chart.values) {
    if (!(entry.percentage > 0)) continue;
    const float percentage = entry.percentage == 100 ? 99.9f : entry.percentage;
    const float sweep = percentage * 3.6f;
    std::vector<float> xy{0, 0};
    for (const float a : sectorAngles(start, sweep)) {
      const double rad = a * std::numbers::pi / 180;
      xy.push_back(static_cast<float>(std::cos(rad) * reach));
      xy.push_back(static_cast<float>(std::sin(rad) * reach));
    }
    // The polygon is placed by the middle of its vertices' box; the centre vertex goes on the origin.
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    for (size_t i = 0; i < xy.size(); i += 2) {
      xMin = std::min(xMin, xy[i]), xMax = std::max(xMax, xy[i]);
      yMin = std::min(yMin, xy[i + 1]), yMax = std::max(yMax, xy[i + 1]);
    }
    auto sector = d.makePolygon(group.get(), (xMin + xMax) / 2, (yMin + yMax) / 2, xy);
    const auto& c = entry.color;
    sector->setFillColor(c[0], c[1], c[2]);
    sector->stroke.width = 2;
    sector->setStrokeColor(c[0], c[1], c[2]);
    sector->stroke.textureFile = brush;
    start += sweep;
  }
  applyMaskFromPolygon(g, *group);
  return group;
}

void applyMaskFromPolygon(Game& g, eng::Group& group) {
  auto mask = g.engine.display().makeMask(kMask);
  if (!mask) return;
  mask->xScale = mask->yScale = kMaskScale;
  group.mask = std::move(mask);
}

}  // namespace game::tamselLib
