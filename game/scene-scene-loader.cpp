// The animal intro scene.
#include "game/scene-scene-loader.h"

#include "engine/core/TextUtil.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Scope.h"
#include "game/Game.h"
#include "game/Scenes/scene-puzzle.h"
#include "game/common/comp_easingx.h"
#include "game/common/comp_sound-control.h"
#include "game/comp_puzzle.h"
#include "game/transition-helper.h"

namespace game {

// The animal is settled before anything is drawn, because its theme names the background file and
// its own name the picture file. The theme is written to the game's shared state, so it outlasts
// this scene.
void SceneSceneLoader::create(const eng::Value& params) {
  auto& e = g_.engine;
  auto& d = e.display();
  const auto& screen = e.screen();
  const float W = screen.actualWidth(), H = screen.actualHeight();
  auto* view = this->view().get();

  animal_ = puzzleAnimalFrom(g_, params, "Bee", "scene-scene-loader");
  g_.selected_theme = g_.getAnimalTheme(animal_);
  if (auto bg = d.makeImage(view, "Assets/Images/background-" + g_.selected_theme + ".jpg", W + 50, H + 30)) {
    bg->x = screen.centerX();
    bg->y = screen.centerY();
  }
  picture_ = d.makeImage(view, comp_puzzle::folderOf(animal_) + animal_ + ".png");
  if (picture_) {
    picture_->anchorX = 0.5f;
    picture_->anchorY = 1;
    picture_->x = W / 2;
    // With the anchor at its foot, the picture starts with that foot a whole screen height below
    // the bottom edge. The rise ends at H + 50, the foot still 50 below the edge.
    picture_->y = 2 * H;
    picture_->rotation = 45;
    TweenParams rise;
    rise.delay = kRiseDelayMs;
    rise.time = kRiseMs;
    rise.transition = "outQuad";
    rise.rotation = 0;
    rise.y = H + 50;
    rise.onComplete = [this](const eng::ObjectPtr&) { risen(); };
    // The visit's: the picture holds still from the exit on, and nothing of it runs after.
    g_.tweens->to(visit(), picture_, rise);
  } else {
    // Without its picture the interlude still leads on, at its usual time.
    visit().after(kRiseDelayMs + kRiseMs + kWobbleSteps * kWobbleStepMs, [this](int) { goToPuzzle(); });
  }
  g_.native().setFullScreenSystemUi();
}

void SceneSceneLoader::enter(const eng::Value&) {
  g_.engine.scenes().removeOthers();
  pushInertBackHandler(g_);
}

void SceneSceneLoader::exit() {
  g_.engine.transitions().cancelAll();
}

// Runs only when the rise completes, so picture_ is set here and in wobble(). Without sound
// controls the name goes unspoken and the wobble still follows.
void SceneSceneLoader::risen() {
  if (g_.sound_controls) {
    // The speech file is registered under the fixed key "object_name" first, since the play below
    // finds it by that key.
    g_.sound_controls->prepare_effect(
        {{"object_name", "Assets/Sound/Speech/" + g_.language + "/" + eng::toLower(animal_) + ".mp3"}});
    g_.sound_controls->play_effect("object_name");
  }
  wobble(1);
}

// Each step starts the next from its tween's completion. Steps 1 to 5 take 5 * 400 = 2000 ms, and
// the call with 6 leaves for the puzzle.
void SceneSceneLoader::wobble(int step) {
  if (step > kWobbleSteps) {
    goToPuzzle();
    return;
  }
  const float H = g_.engine.screen().actualHeight();
  // Drawn afresh for each step, so the swings differ in size while the switch fixes their
  // direction.
  const double r = g_.engine.random().intIn(5, 10);
  TweenParams p;
  p.time = kWobbleStepMs;
  p.transition = "outQuad";
  p.y = step == 1 ? H - 70 : H - 25;
  switch (step) {
    case 1:
      p.rotation = r, p.xScale = p.yScale = 1.02;
      break;
    case 2:
      p.rotation = -r, p.xScale = p.yScale = 1.07;
      break;
    case 3:
      p.rotation = r, p.xScale = 1.07, p.yScale = 1.02;
      break;
    case 4:
      p.rotation = -r, p.xScale = 1.02, p.yScale = 1.07;
      break;
    default:
      p.rotation = 0, p.xScale = p.yScale = 1;
      break;
  }
  p.onComplete = [this, step](const eng::ObjectPtr&) { wobble(step + 1); };
  g_.tweens->to(visit(), picture_, p);
}

void SceneSceneLoader::goToPuzzle() {
  g_.native().setFullScreenSystemUi();
  eng::SceneOptions o;
  o.effect = eng::SceneEffect::SlideLeft;
  o.timeMs = kSlideMs;
  // The puzzle scene gets the animal by name, so both scenes agree on it.
  o.params = eng::Value::object({{"selected_object", animal_}});
  g_.engine.scenes().gotoScene("Scenes.scene-puzzle", std::move(o));
}

}  // namespace game
