// The memory game's scene: one level on the jungle background, fitted to the screen, with a back button.
// A solved level locks the back key, is celebrated with a cheer and balloons that can be popped over the
// blocked screen, and after 9 s shows the Next button, which reopens the scene on the next level through
// a detour.
#pragma once
#include <memory>

#include "engine/core/Value.h"
#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/scene/Scene.h"
#include "game/Classes/Games/Memory/Memory.h"

namespace game {

class Game;

// The level a scene parameter asks for: a whole number from 1 to 5; anything else the nearest of them
// (a missing or unreadable one: 1).
int memoryLevelFrom(const eng::Value& params);

// The board's scale to fit a W x H screen: 70 % of its height, and no more than 90 % of its width.
float memoryBoardScale(float W, float H, float boardW, float boardH);

class SceneMemory : public eng::Scene {
 public:
  static constexpr const char* kName = "Scenes.Games.scene-memory";
  static constexpr double kFinishMs = 2000, kCelebrationMs = 7000, kBalloonsAfterMs = 1000;
  static constexpr int kBalloons = 20;

  explicit SceneMemory(Game& g) : g_(g) {}
  void create(const eng::Value& params) override;
  void enter(const eng::Value& params) override;
  void exit() override;

  int level() const { return level_; }
  const std::shared_ptr<Memory>& board() const { return board_; }
  const std::shared_ptr<eng::Image>& backButton() const { return back_; }
  // Null until 9 s after the last match.
  const std::shared_ptr<eng::Image>& nextButton() const { return next_; }
  // The balloons' group on top of the stage, once they are released.
  const std::shared_ptr<eng::Group>& balloons() const { return balloons_; }

 private:
  void finished();
  void celebrate();
  void releaseBalloons();
  void showNextLevelButton();
  void leaveToMenu();
  void nextLevel();

  Game& g_;
  int level_ = 1;
  std::shared_ptr<Memory> board_;
  std::shared_ptr<eng::Image> back_, next_;
  std::shared_ptr<eng::Group> balloons_;
  bool leaving_ = false;
};

// Registers "Scenes.Games.scene-memory".
void registerMemoryScenes(Game& g);

}  // namespace game
