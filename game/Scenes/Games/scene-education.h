// The education quiz's scene: the game with a back button; at its end the completed dialog with the stars
// earned and, 3 s later, a card that starts the next mode. Replay plays the mode just played again; the
// next-mode card, Home and a later visit play the mode that follows it.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Value.h"
#include "engine/display/Image.h"
#include "engine/scene/Scene.h"

namespace game {

class Game;
class Education;
class CompletedDialog;
class PauseDialog;

// The picture of the card that announces the mode of a stored "edu_modeIndex".
std::string nextModePicture(int storedIndex);

class SceneEducation : public eng::Scene {
 public:
  static constexpr const char* kName = "Scenes.Games.scene-education";
  static constexpr float kBackSize = 36.5f, kBackHeight = 36.25f, kBackInset = 10;
  static constexpr float kNextWidth = 149, kNextHeight = 172, kNextDrop = 50, kNextMargin = 4;
  static constexpr double kNextDelayMs = 3000, kNextRiseMs = 500;

  explicit SceneEducation(Game& g) : g_(g) {}
  void create(const eng::Value& params) override;
  void enter(const eng::Value& params) override;
  void exit() override;
  void destroy() override;

  // Pauses the game under the pause dialog (nothing in the game calls it).
  void pause();

  const std::shared_ptr<Education>& game() const { return game_; }
  const std::shared_ptr<eng::Image>& backButton() const { return back_; }
  // The completed dialog (`gameOver`), once the game has ended.
  const std::shared_ptr<CompletedDialog>& gameOver() const { return gameOver_; }
  const std::shared_ptr<eng::Image>& nextButton() const { return next_; }
  const std::shared_ptr<PauseDialog>& pauseDialog() const { return pause_; }
  bool isLeaving() const { return leaving_; }

 private:
  enum class Route { BackButton, BackKey, Home, Replay, NextMode };
  void gameEnded(int score);
  void showNextModeButton(int storedIndex);
  // Takes one route; every later request does nothing.
  void leave(Route route);

  Game& g_;
  std::shared_ptr<Education> game_;
  std::shared_ptr<eng::Image> back_, next_;
  std::shared_ptr<CompletedDialog> gameOver_;
  std::shared_ptr<PauseDialog> pause_;
  int storedAtEnd_ = 1;
  bool leaving_ = false;
};

// Registers "Scenes.Games.scene-education".
void registerEducationScenes(Game& g);

}  // namespace game
