// The layout editor: one animal's pieces shown assembled, dragged anywhere by the author, and printed as
// layout lines whose `x` and `y` put each piece's home where it was dropped.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "game/comp_puzzle.h"

namespace game {

class Game;
class PuzzleEditor;
namespace comp_puzzle_edit {
std::shared_ptr<PuzzleEditor> construct(Game& g, const std::string& theme, const std::string& animal,
                                        eng::Group* parent);
}

class PuzzleEditor : public eng::Group {
 public:
  static constexpr double kStartDelayMs = 1000;
  static constexpr double kShowMs = 750;
  static constexpr float kBackSlop = 15;

  explicit PuzzleEditor(Game& g) : game_(g) {}

  PuzzleBounds getBounds() const { return {0, 0, 200, 200}; }
  float getX() const;

  // Prints each piece's name, then the block of layer lines (the print button's work).
  void printLayout() const;
  // The block's lines as printed, without the empty first one.
  std::vector<std::string> layoutLines() const;

  struct Piece {
    std::shared_ptr<PuzzleLayer> layer;
    std::string xText, yText;  // the file's `x` and `y`, printed as `tx` and `ty`
  };
  const std::vector<Piece>& pieces() const { return pieces_; }
  const std::vector<std::shared_ptr<PuzzleLayer>>& fixedLayers() const { return fixed_; }
  bool isDraggable() const { return draggable_; }

  std::shared_ptr<eng::Rect> printButton;
  std::shared_ptr<eng::Image> backButton;

 private:
  friend std::shared_ptr<PuzzleEditor> comp_puzzle_edit::construct(Game&, const std::string&,
                                                                   const std::string&, eng::Group*);
  bool build();
  void start();

  Game& game_;
  std::vector<Piece> pieces_;
  std::vector<std::shared_ptr<PuzzleLayer>> fixed_;
  std::shared_ptr<PuzzleLayer> solution_;
  bool draggable_ = false;
};

namespace comp_puzzle_edit {
// The editor always works on this folder, whatever it is asked for.
inline constexpr const char* kTheme = "Farm";
inline constexpr const char* kAnimal = "Parrot";
// Where the back button leads: the puzzle menu.
inline constexpr const char* kBackScene = "Scenes.scene-menu";

inline std::string folder() {
  return std::string("Assets/Images/Puzzles/") + kTheme + "/Animals/" + kAnimal + "/";
}
inline std::string layoutFile() {
  return folder() + kAnimal + ".xml";
}

// Builds the editor above its print and back buttons in `parent`. `theme` and `animal` are not used: the
// source is fixed.
std::shared_ptr<PuzzleEditor> construct(Game& g, const std::string& theme, const std::string& animal,
                                        eng::Group* parent);

// A layout number: no trailing zeros, no point for a whole number.
std::string formatNumber(double v);
std::string layerLine(const std::string& name, const std::string& x, const std::string& y,
                      const std::string& tx, const std::string& ty);
}  // namespace comp_puzzle_edit

}  // namespace game
