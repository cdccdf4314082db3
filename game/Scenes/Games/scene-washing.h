// The washing game's scene: the game for the animal the menu names (the zebra without one), a back
// button, and the completed dialog when the game ends, whose Replay washes the same animal again and whose
// Home goes back to the menu, through the advert detour when an advert is due. The back key goes to the
// menu at any time. Only the first way out acts.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Value.h"
#include "engine/display/Image.h"
#include "engine/scene/Scene.h"
#include "game/Classes/Games/Cleaning/Cleaning.h"

namespace game {

class Game;
class CompletedDialog;
class PauseDialog;

class SceneWashing : public eng::Scene {
 public:
  static constexpr const char* kName = "Scenes.Games.scene-washing";
  static constexpr const char* kBack = "Assets/Images/interface/btn-Back.png";

  explicit SceneWashing(Game& g) : g_(g) {}
  void create(const eng::Value& params) override;
  void enter(const eng::Value& params) override;
  void exit() override;
  void destroy() override;

  // The pause routine no control calls: a pause dialog (once) whose Home and Replay route as the end
  // dialog's and whose Resume takes it away; the game itself goes on.
  void pause();

  const std::string& animal() const { return animal_; }
  const std::shared_ptr<cleaning::Cleaning>& game() const { return game_; }
  const std::shared_ptr<eng::Image>& backButton() const { return back_; }
  // The end dialog, once the game has ended.
  const std::shared_ptr<CompletedDialog>& gameOver() const { return gameOver_; }
  const std::shared_ptr<PauseDialog>& pauseDialog() const { return pause_; }
  bool leaving() const { return leaving_; }

 private:
  void gameEnded(int score);
  void route(const std::string& section);
  void backButtonPressed();
  bool advertDue() const;
  // Starts the one change out of the scene; true when it is under way.
  bool leave(bool started);

  Game& g_;
  std::string animal_;
  std::shared_ptr<cleaning::Cleaning> game_;
  std::shared_ptr<eng::Image> back_;
  std::shared_ptr<CompletedDialog> gameOver_;
  std::shared_ptr<PauseDialog> pause_;
  bool leaving_ = false;
};

// Registers "Scenes.Games.scene-washing".
void registerWashingScenes(Game& g);

}  // namespace game
