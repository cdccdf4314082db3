// The animal intro scene: between two puzzles the next animal's picture swings up on its theme
// background while its name is spoken, wobbles, and the screen slides on to its puzzle.
#pragma once
#include <memory>
#include <string>

#include "engine/display/Image.h"
#include "engine/scene/Scene.h"
#include "game/common/comp_easingx.h"

namespace game {

class Game;

class SceneSceneLoader : public eng::Scene {
 public:
  static constexpr double kRiseDelayMs = 700, kRiseMs = 800, kWobbleStepMs = 400, kSlideMs = 800;
  static constexpr int kWobbleSteps = 5;

  explicit SceneSceneLoader(Game& g) : g_(g) {}
  void create(const eng::Value& params) override;
  void enter(const eng::Value& params) override;
  void exit() override;

  const std::string& animal() const { return animal_; }
  const std::shared_ptr<eng::Image>& picture() const { return picture_; }

 private:
  void risen();
  void wobble(int step);
  void goToPuzzle();

  Game& g_;
  std::string animal_;
  std::shared_ptr<eng::Image> picture_;
};

}  // namespace game
