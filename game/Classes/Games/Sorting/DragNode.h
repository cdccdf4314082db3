// The sorting game's animal tile: the animal on a rounded tile that the child drags onto a habitat. Its
// `name` is the animal's habitat, which the drop test compares with a panel's. Armed by `init()`, it
// follows the finger with its centre and tells its owner "onReleased" when the finger lets go (or the
// system takes the touch away); the owner then sends it home (`rollBack`) or shrinks it away in a burst of
// stars (`scaleDown`).
#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "game/common/comp_drag.h"

namespace game {

class Game;

// Theme to category ("farm" -> "animals"); handed to the sorting game's pieces, which show nothing of it.
using SortingThemeMap = std::map<std::string, std::string>;

// Where the animals' pictures are, for the tiles and the habitats' icons.
std::string sortingPictureOf(const std::string& animal);

class DragNode : public eng::Group {
 public:
  static constexpr const char* kReleased = "onReleased";
  static constexpr float kWidth = 96.3f, kHeight = 95.85f;
  // The picture's longer side, as a share of the tile's.
  static constexpr float kPictureShare = 0.7f;
  static constexpr double kRollBackMs = 300, kScaleDownMs = 500, kStarsAfterMs = 400;

  static std::shared_ptr<DragNode> construct(Game& g, const SortingThemeMap& themeMap,
                                             const std::string& animal, const std::string& theme);
  explicit DragNode(Game& g) : g_(g) {}

  std::string animal;
  std::shared_ptr<eng::Image> background, picture;
  // The home position, recorded by init().
  float ox = 0, oy = 0;

  // Records the home position and makes the tile draggable.
  void init();
  bool isArmed() const { return drag_ && drag_->isAttached(); }
  bool isDragged() const { return drag_ && drag_->isDragging(); }
  // Back home in 300 ms, overshooting a little.
  void rollBack();
  // Shrinks away in 500 ms and is removed; a burst of stars goes off where it was, in its parent, 400 ms in.
  // The tile takes no more touches.
  void scaleDown();

 private:
  Game& g_;
  std::unique_ptr<Drag> drag_;
};

}  // namespace game
