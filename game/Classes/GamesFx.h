// The mini-games' smiley celebration: the puzzle's smiley, glow and two turning ray fans on engine
// transitions, so a scene's exit stops it where it stands. `show_smily` ends with the balloon stage and
// "onFXEnded" on the given group; `show_smily_no_baloons` is the celebration alone; `play_baloons` the
// balloon stage alone. Nothing is kept between calls: the caller holds the returned group to `clean` it.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/display/Group.h"
#include "engine/display/Shapes.h"

namespace game {

class Game;

class GamesCelebration : public eng::Group {
 public:
  // The corner blocker, in the given group just below the celebration.
  std::shared_ptr<eng::Rect> bg;
  // Removes the corner blocker only.
  void clean();
};

namespace GamesFx {
constexpr double kBalloonStageMs = 5500;
constexpr int kBalloons = 20;

std::shared_ptr<GamesCelebration> show_smily(Game& g, const std::shared_ptr<eng::Group>& group);
std::shared_ptr<GamesCelebration> show_smily_no_baloons(Game& g, const std::shared_ptr<eng::Group>& group);
// 20 balloons into `group`, one every 10 ms, and "onFXEnded" on it 5500 ms later.
void play_baloons(Game& g, const std::shared_ptr<eng::Group>& group);
// Where a game's finale bursts go, in content units: a ring of ten points round the middle of the screen,
// in the game's random order.
std::vector<std::array<float, 2>> finaleBurstPoints(Game& g);
}  // namespace GamesFx

}  // namespace game
