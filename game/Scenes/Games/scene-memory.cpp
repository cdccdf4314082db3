// The memory game's scene: level, layout, celebration and the ways out.
#include "game/Scenes/Games/scene-memory.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Scope.h"
#include "game/Ads.h"
#include "game/Classes/Background.h"
#include "game/Classes/Games/GameButtons.h"
#include "game/Classes/Util/Director.h"
#include "game/Classes/Util/Overlay.h"
#include "game/Classes/Util/TapRecognizer.h"
#include "game/Game.h"
#include "game/common/comp_backbutton.h"
#include "game/common/comp_baloon_emitter.h"
#include "game/common/comp_sound-control.h"

namespace game {

namespace {
// Plays one memory level per visit: the level number picks a row of the table, which sets the
// board, and the board is scaled and centred. The finished event starts a timed chain of a pause,
// a cheer, balloons and a Next button. The back key is locked for the length of that chain, and
// leaving early has to unlock it. Both ways out share one flag, so only the first acts.
constexpr const char* kMenuScene = "Scenes.scene-menu";
}  // namespace

// 2.6 gives 3, 0 gives 1 and 9 gives 5. NaN has to be caught before the clamp: it compares false
// with both bounds, would pass through, and has no valid conversion to int.
int memoryLevelFrom(const eng::Value& params) {
  const eng::Value& v = params["level"];
  if (!v.isNumber() || std::isnan(v.asNumber())) return 1;
  return static_cast<int>(std::clamp(std::round(v.asNumber()), 1.0, double(kMemoryLevels)));
}

// On a 480 x 320 screen a 400 x 320 board gets min(0.7, 1.08) = 0.7, while an 800 x 320 board is
// held by its width at 0.54. A board without a positive size keeps scale 1, which avoids a
// division by zero.
float memoryBoardScale(float W, float H, float boardW, float boardH) {
  if (!(boardW > 0) || !(boardH > 0)) return 1;
  return std::min(0.7f * H / boardH, 0.9f * W / boardW);
}

void SceneMemory::create(const eng::Value& params) {
  auto& e = g_.engine;
  const auto& s = e.screen();
  auto* view = this->view().get();
  leaving_ = false;

  Background::construct(g_, view);
  level_ = memoryLevelFrom(params);
  // The level counts from 1 and the table from 0; the clamp in memoryLevelFrom keeps the index
  // within it.
  const MemoryLevel& row = memoryLevels()[static_cast<size_t>(level_ - 1)];
  board_ = Memory::construct(g_, row.columns, row.rows, row.swap, row.cardsToFinish);
  view->insert(board_);
  visit().listen(board_, Memory::kFinished, [this](const eng::Event&) { return finished(), false; });

  // Fitted to the visible screen and centred on it.
  const float W = s.viewableWidth(), H = s.viewableHeight();
  const eng::Bounds b = board_->localBounds();
  const float k = memoryBoardScale(W, H, b.width(), b.height());
  board_->setScale(k);
  // The board's origin need not be its corner, so the scaled centre of its bounds is taken off.
  // With xMin = -50, width 400, k = 0.7 and W = 480, x is 240 - 105 = 135, and the centre lands on
  // 240.
  board_->x = s.originX() + W / 2 - (b.xMin + b.width() / 2) * k;
  board_->y = s.originY() + H / 2 - (b.yMin + b.height() / 2) * k;

  back_ = makeBackButton(g_, view, visit().guard([this] { leaveToMenu(); }));
}

void SceneMemory::enter(const eng::Value&) {
  g_.engine.scenes().removeOthers();
  backKeyToMenu(g_, visit(), leaving_);
  if (g_.ads) g_.ads->loadInterstitial();
}

void SceneMemory::exit() {
  g_.engine.transitions().cancelAll();
  Overlay::clean(g_);
  // Leaving in mid-celebration would otherwise keep the back key locked on the next screen.
  if (g_.backbutton) g_.backbutton->unlock();
  // The balloons hang on the stage and not in this scene's view, so they have to be taken away by
  // hand.
  if (balloons_) balloons_->removeSelf();
  balloons_.reset();
}

// Locks the back key first, then waits 2 s before the celebration; the unlock comes 7 s after
// that.
void SceneMemory::finished() {
  if (g_.backbutton) g_.backbutton->lock();
  Overlay::overlayAndWait(g_, kFinishMs, visit().guard([this] { celebrate(); }), false, view());
}

// All three waits start together: balloons after 1 s, then the unlock and the Next button both at
// 7 s. Each callback is guarded by the visit.
void SceneMemory::celebrate() {
  if (g_.sound_controls) g_.sound_controls->play_effectseq({"cheer", "aplause"});
  Game& g = g_;
  Overlay::overlayAndWait(g_, kCelebrationMs, visit().guard([&g] {
    if (g.backbutton) g.backbutton->unlock();
  }),
                          false, view());
  Overlay::overlayAndWait(g_, kCelebrationMs, visit().guard([this] { showNextLevelButton(); }), false,
                          view());
  Overlay::overlayAndWait(g_, kBalloonsAfterMs, visit().guard([this] { releaseBalloons(); }), false, view());
}

void SceneMemory::releaseBalloons() {
  auto& world = physicsOf(g_);
  world.start();
  // With no gravity, the world itself does not pull the balloons down.
  world.setGravity(0, 0);
  auto emitter =
      baloonEmiterLib::createEmitter(g_, 100, 1, 5000, 1, 1, {}, 85, 113, g_.findSharedState<eng::Physics>());
  emitter->setColor(-1);
  // On top of the whole stage, above the blocked screen, so the balloons can be popped.
  if (balloons_) balloons_->removeSelf();
  balloons_ = g_.engine.display().makeGroup(nullptr);
  emitter->emitRepeated(balloons_, 0, g_.engine.screen().contentHeight(), 10, kBalloons);
}

void SceneMemory::showNextLevelButton() {
  next_ = showNextButton(g_, view().get(), visit().guard([this] { nextLevel(); }));
}

void SceneMemory::leaveToMenu() {
  if (leaving_) return;
  leaving_ = true;
  if (g_.backbutton) g_.backbutton->pop();
  if (g_.ads->hasInterstitial() && g_.ads->canShowInterstitial())
    g_.Director->showOverlay("transition-helper-ADS", eng::Value::object({{"next_scene", kMenuScene}}));
  else
    g_.Director->animateFadeTo(kMenuScene);
}

void SceneMemory::nextLevel() {
  if (leaving_) return;
  leaving_ = true;
  if (g_.backbutton) g_.backbutton->pop();
  // After level 5 this asks for 6, which memoryLevelFrom brings back to 5, so the last level
  // repeats.
  reopenThroughDetour(g_, eng::Value::object({{"level", level_ + 1}, {"next_scene", kName}}));
}

void registerMemoryScenes(Game& g) {
  g.engine.scenes().registerScene(SceneMemory::kName, [&g] { return std::make_unique<SceneMemory>(g); });
}

}  // namespace game
