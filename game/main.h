// The second start-up module: the platform prepared, the shared services made and bound, the global
// sound effects loaded, the backdrop laid under every scene, the stored switches applied, and the first
// scene opened.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace game {

class Game;

// The 58 effects every screen may play: name and file.
const std::vector<std::pair<std::string, std::string>>& globalEffects();

void main(Game& g);

// Three helpers start-up defines for the adverts, which no screen calls: true and false in turn from
// true; the next answer made to repeat the last; more than two days since "day_of_install".
bool can_show_interstitial(Game& g);
void decrease_ad_count(Game& g);
bool can_show_house_ad(Game& g);

}  // namespace game
