// One set of the sorting game: two habitat panels side by side at the top of the screen and a run of
// animal tiles, one at a time at the bottom, each named aloud as it grows. A tile dropped on its habitat
// shrinks away and leaves its icon there; on the other habitat it shakes that panel and springs home. The
// screen is blocked for two seconds after each right drop, until the next tile; after the last one the set
// says "onSolved", and "onHidden" once `hide` has taken the panels away.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/Group.h"
#include "game/Classes/Games/Sorting/DragNode.h"
#include "game/Classes/Games/Sorting/ImagePanel.h"
#include "game/Game.h"

namespace game {

// The animals to sort, by category and then theme, in list order; the categories, and each category's
// pairs of themes (the first goes left unless the two change sides); and the theme map.
struct SortingTheme {
  std::string name;
  std::vector<std::string> animals;
};
struct SortingCategory {
  std::string name;
  std::vector<SortingTheme> themes;
  std::vector<std::pair<std::string, std::string>> pairs;
};
const std::vector<SortingCategory>& sortingAnimals();
const SortingThemeMap& sortingThemeMap();
// The animals of a theme in a category, or none.
const std::vector<std::string>* sortingThemeAnimals(const std::string& category, const std::string& theme);

// Habitat panels must keep their icon columns on narrow screens: the factor both panels are scaled by, on
// top of their own, so that each stays `margin` units inside a visible area `visibleWidth` wide (1 where the
// layout fits as it stands).
float sortingPanelsFit(float visibleWidth, float panelWidth, float gap, float margin);

class Sorting : public eng::Group {
 public:
  static constexpr const char* kSolved = "onSolved";
  static constexpr const char* kHidden = "onHidden";
  // The panels rest below the scene's back button (10 + 36.25 units down), which would hide the left
  // column's first icon.
  static constexpr float kGap = 10, kTop = 50, kHiddenRise = 50, kTileBottom = 5;
  // Kept between the panels' outer edges and the screen's, when they have to be made smaller.
  static constexpr float kMargin = 4;
  static constexpr double kPanelMs = 800, kSecondPanelMs = 300;
  static constexpr double kTileFadeMs = 200, kTileGrowMs = 600, kNameAfterMs = 300;
  static constexpr double kRightDropWaitMs = 2000, kBlinkAfterMs = 500, kIconAfterMs = 1000;

  static std::shared_ptr<Sorting> construct(Game& g, const SortingThemeMap& themeMap,
                                            std::vector<AnimalEntry> items, const std::string& leftTheme,
                                            const std::string& rightTheme);
  explicit Sorting(Game& g) : g_(g) {}

  // Brings the panels in (the left after the delay, the right 300 ms later), then the first tile.
  void show(double delayMs = 0);
  // Takes the panels away the same way, then says "onHidden".
  void hide(double delayMs = 0);

  const std::shared_ptr<ImagePanel>& left() const { return left_; }
  const std::shared_ptr<ImagePanel>& right() const { return right_; }
  const std::vector<AnimalEntry>& items() const { return items_; }
  // The item the current tile shows, from 1; past the last once every item has been sorted.
  size_t index() const { return index_; }
  // The tile in play, or null between tiles.
  const std::shared_ptr<DragNode>& tile() const { return tile_; }
  // The panels' rest across and down, and the scale they rest at.
  float homeY() const { return kTop; }
  float panelScale() const { return panelScale_; }

 private:
  void place();
  void nextAnimal();
  void onReleased(const std::shared_ptr<DragNode>& tile);
  void rightDrop(const std::shared_ptr<DragNode>& tile, const std::shared_ptr<ImagePanel>& panel);
  void wrongDrop(const std::shared_ptr<DragNode>& tile, const std::shared_ptr<ImagePanel>& panel);
  void speak(const std::string& animal);
  void movePanel(const std::shared_ptr<ImagePanel>& panel, bool in, double delayMs,
                 std::function<void()> then);

  Game& g_;
  SortingThemeMap themeMap_;
  std::vector<AnimalEntry> items_;
  size_t index_ = 1;
  std::shared_ptr<ImagePanel> left_, right_;
  std::shared_ptr<DragNode> tile_;
  DropTargets targets_;
  float panelScale_ = ImagePanel::kPanelScale;
};

}  // namespace game
