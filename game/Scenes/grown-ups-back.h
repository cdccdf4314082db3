// The round back button of the grown-ups' screens (parents' area, more apps): top-left, tinted while the
// finger is on it, following its touch, acting on a tap of its own touch only.
#pragma once
#include <functional>
#include <memory>

#include "engine/display/Events.h"
#include "engine/display/Group.h"
#include "engine/display/Image.h"

namespace game {

class Game;

// The press tint of the grown-ups' buttons; white again when released.
void pressTint(eng::DisplayObject& o, bool on);

// Null (with a console line naming `screen`) when the picture is missing; the back key still leads back.
// `onBegan` runs when a touch begins on it, `onTap` for a tap within `threshold` (never a cancelled touch).
// The button's listener goes with it, so neither runs once the screen's view has gone.
std::shared_ptr<eng::Image> makeGrownUpsBackButton(Game& g, eng::Group* parent, const char* screen,
                                                   float threshold, std::function<void()> onBegan,
                                                   std::function<void()> onTap);

}  // namespace game
