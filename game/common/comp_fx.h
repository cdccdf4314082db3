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

// The latest celebration. Its corner blocker lies outside the view it guards and goes when that view
// goes; the celebration's own tweens go with its group.
struct FxState {
  std::shared_ptr<CelebrationGroup> group;
  eng::WeakObject view;
  eng::ListenerId viewGone = 0;  // the view's removal signal
  // The balloon stage's wait runs on the view, which outlives `clean`: `clean` stops it.
  TweenPtr balloonStage;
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

// Parts the games' celebration builds alike.
// The four pictures of the effect, bottom to top, centred on the visible screen in `inner` and still
// clear: ray fans A (the touch catcher) and B, square of side `raysSide` and doubled, additive; the smiley
// and its additive glow, at 169 x 168 and a tenth of that.
struct EffectParts {
  eng::ObjectPtr raysA, raysB, smiley, glow;
};
EffectParts makeEffectParts(Game& g, eng::Group* inner, const char* rays, float raysSide, const char* smiley);
// The transparent 70 x 100 rectangle at the screen's bottom-left corner that swallows every touch and tap.
std::shared_ptr<eng::Rect> makeCornerBlocker(Game& g, eng::Group* parent);
// The picture at w x h, or a clear rectangle of that size when it is missing, so a sequence built on it
// and a touch catcher still stand.
eng::ObjectPtr pictureOrClear(Game& g, eng::Group* parent, const char* path, float w, float h);
// Hit-testable even when transparent, swallowing every touch and tap on it.
void swallowEverything(eng::DisplayObject& o);
}  // namespace comp_fx

}  // namespace game
