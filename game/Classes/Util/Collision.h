// Whether two display objects overlap, and how far apart their centres are, from their bounding boxes on
// the screen. The mini-games use it for drops, snaps and tool sensors.
#pragma once
#include <optional>

#include "engine/display/Object.h"

namespace game::Collision {

// False when either object is missing; boxes that only share an edge collide.
bool hasCollided(const eng::DisplayObject* a, const eng::DisplayObject* b);
// Nothing (the "false" answer) when either object is missing, else the distance between the box centres.
std::optional<float> distanceToCenter(const eng::DisplayObject* a, const eng::DisplayObject* b);

}  // namespace game::Collision
