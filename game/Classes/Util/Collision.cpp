// Bounding-box overlap and centre distance of display objects.
#include "game/Classes/Util/Collision.h"

#include <cmath>

namespace game::Collision {

namespace {
// Compares boxes one axis at a time: two spans overlap when either one's start lies within the
// other, ends included, so 0 to 10 meets 10 to 20. A collision needs both axes.
bool overlapsOnAxis(float aMin, float aMax, float bMin, float bMax) {
  return (aMin <= bMin && aMax >= bMin) || (aMin >= bMin && aMin <= bMax);
}
}  // namespace

bool hasCollided(const eng::DisplayObject* a, const eng::DisplayObject* b) {
  if (!a || !b) return false;
  const eng::Bounds ba = a->contentBounds(), bb = b->contentBounds();
  return overlapsOnAxis(ba.xMin, ba.xMax, bb.xMin, bb.xMax) &&
         overlapsOnAxis(ba.yMin, ba.yMax, bb.yMin, bb.yMax);
}

std::optional<float> distanceToCenter(const eng::DisplayObject* a, const eng::DisplayObject* b) {
  if (!a || !b) return std::nullopt;
  const eng::Bounds ba = a->contentBounds(), bb = b->contentBounds();
  const float dx = (ba.xMin + ba.xMax) / 2 - (bb.xMin + bb.xMax) / 2;
  const float dy = (ba.yMin + ba.yMax) / 2 - (bb.yMin + bb.yMax) / 2;
  // Centres 3 apart across and 4 down give 5.
  return std::hypot(dx, dy);
}

}  // namespace game::Collision
