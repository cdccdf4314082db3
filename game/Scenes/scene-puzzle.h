// The puzzle scene: one animal's jigsaw on its theme background, and the reward chain of a solved puzzle
// (celebration, the name vehicle with the spoken name and the animal's cry, shakes, character, flag menu).
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Sound.h"
#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/scene/Scene.h"
#include "game/comp_cache.h"
#include "game/comp_puzzle.h"

namespace game {

class EffectSequence;

class Game;
class AnimalAnimation;
class InGameMenu;

// The animal a scene parameter names, when it is one of `ganimals`; otherwise `fallback`, with a line.
std::string puzzleAnimalFrom(const Game& g, const eng::Value& params, const std::string& fallback,
                             const char* who);

// The animal whose puzzle follows `animal`: the next of `ganimals`, the first after the last.
std::string nextAnimalAfter(const Game& g, const std::string& animal);

class ScenePuzzle : public eng::Scene {
 public:
  static constexpr float kBackSize = 36.5f;
  // A back-button touch that ends this far or farther sideways from where it began is a swipe.
  static constexpr float kBackThreshold = 15;
  static constexpr double kDriveMs = 900;
  static constexpr float kBoardLift = game::kBoardLift;
  // The name band on the car: its top and height for a Latin name, and the room kept above and below the
  // letters of a script that needs more.
  static constexpr float kBandTop = 35, kBandHeight = 35, kBandInkMargin = 6;

  explicit ScenePuzzle(Game& g);
  ~ScenePuzzle() override;
  void create(const eng::Value& params) override;
  void enter(const eng::Value& params) override;
  void exit() override;

  const std::string& animal() const { return animal_; }
  const std::shared_ptr<PuzzleBoard>& board() const { return board_; }
  const std::shared_ptr<eng::Image>& backButton() const { return back_; }
  const std::shared_ptr<eng::Group>& nameVehicle() const { return vehicle_; }
  const std::shared_ptr<eng::Text>& nameLabel() const { return label_; }
  const std::shared_ptr<eng::Rect>& nameBand() const { return band_; }
  const std::shared_ptr<AnimalAnimation>& character() const { return character_; }
  const std::shared_ptr<InGameMenu>& flagMenu() const { return menu_; }
  // Photo addresses the prefetch has not asked for yet.
  const std::deque<std::string>& photosToFetch() const { return photos_; }
  // Listeners this visit holds on the sound service.
  size_t soundListeners() const { return soundListeners_.size(); }

 private:
  void prefetchAnimalPhotos();
  void stopPrefetch();
  void onBoardError();
  void onPuzzleComplete();
  void onShakeComplete();
  void onFXEnded();
  void showNameVehicle();
  void vehicleArrived();
  void sayAnimalName();
  void sayNameThenSound();
  void playAnimalSound();
  void showInGameMenu();
  bool onBackTouch(const eng::TouchEvent& e);
  void leaveToMenu(bool byButton);
  // Listens once for the sound service's next "onSoundComplete"; `done` runs then.
  void listenForSoundEnd(std::function<void()> done);
  void dropSoundListeners();
  bool hasCry() const;
  std::string speechFile() const;
  std::string cryFile() const;

  Game& g_;
  std::string animal_;
  CachePtr cache_;
  eng::ListenerId cacheListener_ = 0;
  std::deque<std::string> photos_;
  std::shared_ptr<PuzzleBoard> board_;
  std::shared_ptr<eng::Image> back_;
  std::shared_ptr<eng::Group> vehicle_;
  std::shared_ptr<eng::Text> label_;
  std::shared_ptr<eng::Rect> band_;
  std::shared_ptr<AnimalAnimation> character_;
  std::shared_ptr<InGameMenu> menu_;
  bool firstShakeSeen_ = false;
  bool leaving_ = false;
  bool backBegan_ = false;
  float backStartX_ = 0;
  std::vector<eng::ListenerId> soundListeners_;
  eng::Sound cry_;
  // The name then the cry: stopped at exit, or the cry would sound over the menu.
  std::shared_ptr<EffectSequence> nameAndCry_;
  bool cryLoaded_ = false;
};

// Registers "Scenes.scene-puzzle" and "scene-scene-loader" with the scene manager.
void registerPuzzleScenes(Game& g);

}  // namespace game
