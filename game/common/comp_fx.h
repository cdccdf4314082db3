// The celebration of a solved puzzle: a smiley grows with a glow and two turning ray fans, "smile" and
// "cheer" sound, the effect fades, 40 balloons drop, and "onFXEnded" tells the owner. Also the dim
// backdrop the facts popup lays behind itself.
#pragma once
#include <memory>

#include "engine/display/Shapes.h"
#include "engine/runtime/Engine.h"
#include "game/common/comp_easingx.h"

namespace game {

class Game;

class CelebrationGroup : public eng::Group {
 public:
  std::shared_ptr<eng::Rect> bg;  // the corner blocker, outside the view
};

// The latest celebration, and the watch that takes its corner blocker away with the view it guards.
struct FxState {
  explicit FxState(eng::Engine& e);
  ~FxState();
  FxState(const FxState&) = delete;
  FxState& operator=(const FxState&) = delete;

  std::shared_ptr<CelebrationGroup> group;
  eng::WeakObject view;
  // The tweens of the latest celebration and balloon stage, cancelled by `clean` with what they move.
  std::vector<TweenPtr> tweens;

 private:
  eng::Engine& engine_;
  eng::ListenerId watch_ = 0;
};

namespace comp_fx {
constexpr double kBalloonStageMs = 5500;
// Builds and starts the celebration in a scene's view; "onFXEnded" comes on that view. A celebration
// still shown is cleaned first.
void show_smily(Game& g, const std::shared_ptr<eng::Group>& view);
// The balloon stage alone; "onFXEnded" comes on `group` 5500 ms later unless it has been removed.
void play_baloons(Game& g, const std::shared_ptr<eng::Group>& group);
// Removes the latest celebration and its corner blocker and stops their tweens; any number of times.
void clean(Game& g);
// A black rectangle at half opacity over the whole screen, at the top level; `parent` is not used.
std::shared_ptr<eng::Rect> get_blurred_image(Game& g, eng::Group* parent = nullptr);
}  // namespace comp_fx

}  // namespace game
