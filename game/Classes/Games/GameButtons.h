// The game scenes' own buttons: the back button in the top-left corner, the Next button that grows in at
// the right of the screen, and the way a game scene opens itself again: through the advert detour when an
// advert may be shown, else through the plain one.
#pragma once
#include <functional>
#include <memory>

#include "engine/core/Value.h"
#include "engine/display/Group.h"
#include "engine/display/Image.h"

namespace eng {
class Scope;
}

namespace game {

class Game;

// "btn-Back.png" at 36.5 x 36.25, its top-left corner at (10, 10); `press` runs on each press (the game's
// tap rule). Null when the picture is missing.
std::shared_ptr<eng::Image> makeBackButton(Game& g, eng::Group* parent, std::function<void()> press);

// "btn-Next.png" at 53.25 x 53, centred at (width - 70, (height - 30) / 2) of the visible screen: it fades
// in over 500 ms and grows from half its size, a quarter of it right and down, to its place in 1000 ms,
// with "bubble-pop". `press` runs on each press (the game's tap rule). Null when the picture is missing.
std::shared_ptr<eng::Image> showNextButton(Game& g, eng::Group* parent, std::function<void()> press);

// A game scene's back key: the stack emptied and one handler pushed that cross-fades to the menu, once (and
// not once `leaving` is set), for as long as the visit lasts.
void backKeyToMenu(Game& g, eng::Scope& visit, bool& leaving);

// Opens `record`'s "next_scene" anew through "transition-helper-ADS" or "transition-helper".
void reopenThroughDetour(Game& g, const eng::Value& record);

}  // namespace game
