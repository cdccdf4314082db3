// The sorting game's scene: one set of twelve animals after another on the backdrop, for as long as the
// scene shows, the first finished set of a visit celebrated with the games smiley and a cheer. Only the
// back button and the back key leave it. No screen of the game opens it; it is opened by its name.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Value.h"
#include "engine/display/Image.h"
#include "engine/scene/Scene.h"
#include "game/Classes/Games/Sorting/Sorting.h"
#include "game/Classes/GamesFx.h"

namespace game {

class Game;

// The two themes of a new set, left first, and its twelve items: a category and one of its theme pairs
// at random, the pair's sides changed 4 times in 10, and six animals of each theme in a shuffled order.
struct SortingDeal {
  std::string left, right;
  std::vector<AnimalEntry> items;
};
SortingDeal dealSortingSet(Game& g);

class SceneSorting : public eng::Scene {
 public:
  static constexpr const char* kName = "Scenes.Games.scene-sorting";
  static constexpr int kPerTheme = 6;
  static constexpr double kShowAfterMs = 600, kHideAfterMs = 1500;

  explicit SceneSorting(Game& g) : g_(g) {}
  void create(const eng::Value& params) override;
  void enter(const eng::Value& params) override;
  void exit() override;

  // The set in play.
  const std::shared_ptr<Sorting>& set() const { return set_; }
  // Sets started in this visit, the one in play included.
  int sets() const { return sets_; }
  const std::shared_ptr<eng::Image>& backButton() const { return back_; }
  // The first set's smiley, once it has come; it stays under the later sets.
  const std::shared_ptr<GamesCelebration>& smiley() const { return smiley_; }

  // A Next button like the memory game's that opens this scene again through a detour. Nothing shows it.
  void show_next_button();
  const std::shared_ptr<eng::Image>& nextButton() const { return next_; }

 private:
  void startSet();
  void solved();
  void hidden();
  void leaveToMenu();
  void again();

  Game& g_;
  std::shared_ptr<Sorting> set_;
  int sets_ = 0;
  std::shared_ptr<eng::Image> back_, next_;
  std::shared_ptr<GamesCelebration> smiley_;
  bool leaving_ = false;
};

// Registers "Scenes.Games.scene-sorting".
void registerSortingScenes(Game& g);

}  // namespace game
