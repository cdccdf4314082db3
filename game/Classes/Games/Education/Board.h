// The quiz's board of answer tiles: a grid of animal pictures on cards that the child drags. Every move of a
// held tile is reported with "onElementMoved" {element}; a tile let go springs back home with "wrong",
// unless its owner took it out of play first (a match).
#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "game/Assets/GameSheets.h"
#include "game/Assets/SheetModule.h"
#include "game/Classes/Games/Education/QuestionCommon.h"
#include "game/Game.h"
#include "game/common/comp_drag.h"

namespace game {

// One answer tile: the "answer-node" card with the animal's picture on it.
class BoardNode : public eng::Group {
 public:
  static constexpr float kCardScale = 0.8f, kPictureScale = 0.25f;
  static constexpr double kHomeMs = 300;

  // `cards`: the quiz's sheet, loaded once for a whole board.
  static std::shared_ptr<BoardNode> construct(Game& g, const AnimalEntry& entry, const LoadedSheet& cards);
  BoardNode(Game& g, AnimalEntry entry) : name(std::move(entry)), g_(g) {}

  const AnimalEntry name;  // the animal it shows
  float ox = 0, oy = 0;    // its home in the board
  float getWidth() const;
  float getHeight() const;

  // It no longer takes touches: the drag under way ends where the tile is, without springing home, and
  // gives up the touch focus.
  void takeOutOfPlay();
  bool inPlay() const { return drag_ && drag_->isAttached(); }
  bool isHeld() const { return drag_ && drag_->isDragging(); }
  // Lets go of a drag under way and sends the tile home, silently.
  void letGo();
  const std::shared_ptr<eng::Image>& card() const { return card_; }
  const std::shared_ptr<eng::Image>& picture() const { return picture_; }

 private:
  friend class Board;
  void springHome();

  Game& g_;
  std::shared_ptr<eng::Image> card_, picture_;
  std::unique_ptr<Drag> drag_;
};

class Board : public eng::Group {
 public:
  static constexpr const char* kMoved = "onElementMoved";
  static constexpr float kGap = 5, kRise = 40;
  static constexpr double kStagger = 50, kMoveMs = 500;

  // One tile for each of the first rows x columns entries of `animals` (fewer when the list is shorter),
  // row by row, left to right.
  static std::shared_ptr<Board> construct(Game& g, int rows, int columns,
                                          const std::vector<AnimalEntry>& animals);
  explicit Board(Game& g) : g_(g) {}

  // "puzzle-come"; the tiles rise into place one after another, the first `delayMs` + 50 ms from now.
  void show(double delayMs = 0);
  // "puzzle-go"; the tiles sink and fade away one after another.
  void hide();
  // Every tile let go and sent home.
  void letGoAll();

  const std::vector<std::shared_ptr<BoardNode>>& tiles() const { return tiles_; }
  // The tile an "onElementMoved" event names, or null.
  std::shared_ptr<BoardNode> elementOf(const eng::Event& e) const;
  int rows() const { return rows_; }
  int columns() const { return columns_; }

 private:
  Game& g_;
  int rows_ = 0, columns_ = 0;
  std::vector<std::shared_ptr<BoardNode>> tiles_;
};

}  // namespace game
