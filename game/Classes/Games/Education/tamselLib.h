// The small drawing module behind the quiz clock's red sector: pie charts drawn as coarse polygons that
// reach past their radius, then clipped to a disc by a mask picture.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/display/Group.h"

namespace game {

class Game;

namespace tamselLib {

inline constexpr const char* kMask = "Assets/Images/Games/Education/mask.jpg";
inline constexpr const char* kBrush = "Assets/Images/Games/Education/brush.png";
inline constexpr float kMaskScale = 0.45f;

struct PieEntry {
  float percentage = 0;                 // 0 to 100
  std::array<float, 3> color{1, 0, 0};  // red, green, blue as fractions
};

struct PieChart {
  float radius = 50;
  std::vector<PieEntry> values;  // drawn in order, clockwise from straight up
};

// The vertex angles of one sector, in degrees clockwise from the x axis (so -90 is straight up): its start,
// its end, and between them one point, or four when the sweep is more than half a turn.
std::vector<float> sectorAngles(float start, float sweep);

// A new group with one filled, brush-stroked polygon per entry of more than 0 % (a whole 100 % drawn as
// 99.9 %), each with its centre vertex on the group's origin, masked to a disc. The chart is not changed.
std::shared_ptr<eng::Group> createPieChart(Game& g, const PieChart& chart);

// Puts the disc mask on the group at 0.45 on both axes.
void applyMaskFromPolygon(Game& g, eng::Group& group);

}  // namespace tamselLib
}  // namespace game
