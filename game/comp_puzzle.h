// The jigsaw board of one animal: its layout file and pictures shown assembled, broken and scattered,
// dragged back piece by piece into place with a click and a burst, and the finished picture's shakes.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Timers.h"
#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/io/Xml.h"
#include "game/BoardFit.h"
#include "game/common/comp_drag.h"
#include "game/common/comp_easingx.h"

namespace game {

class Game;

// How the owner of a piece (the board, the editor) shapes its drag; the lifted shadow is the piece's own.
struct PieceDragHooks {
  std::function<DragStart(const eng::TouchEvent&)> canBegin;
  std::function<void()> onGrab;                  // after the shadow has begun to lift
  std::function<bool(const DragEvent&)> onMove;  // false: the move is not claimed
  std::function<void(const DragEvent&)> onDrop;  // after the shadow has begun to settle
  std::function<std::optional<eng::Bounds>()> clamp;
};

// One drawn layer of a layout: its picture, the picture's drop shadow, and for pieces their home (the
// scattered place), their target (the solved place) and the state of the drag under way.
class PuzzleLayer : public eng::Group {
 public:
  static constexpr double kShadowMs = 750;
  static constexpr float kShadowRest = 1.5f, kShadowLifted = 6;

  std::shared_ptr<eng::Image> img;
  // The drop shadow behind `img`, with its own running tween. Gone from fixed layers at once and from a
  // piece once the piece is placed.
  struct Shadow {
    std::shared_ptr<eng::Image> image;
    TweenPtr transition;
  } shadow;
  float start_x = 0, start_y = 0;
  float end_x = 0, end_y = 0;
  TweenPtr transition;  // the running return tween
  // Where the piece was when the drag under way began, and whether one is under way (1) or not (0).
  float markX = 0, markY = 0;
  int hasBegan = 0;
  // The picture's size: limits and bounds use it rather than the group's, which grows with the lifted
  // shadow.
  float pictureWidth = 0, pictureHeight = 0;
  // The piece's drag, from when it can be moved; detached for good once it is placed.
  std::unique_ptr<Drag> drag;

  bool isDraggable() const { return drag && drag->isAttached(); }
  // The drag of a piece as the board and the editor both have it: the piece comes to the front and
  // lifts its shadow at the grab, settles it at the drop (a cancelled touch drops it too).
  void makeDraggable(Game& g, PieceDragHooks hooks);
  // Springs the shadow to (to, to), stopping its running move.
  void moveShadow(Game& g, float to);
  // Removes the shadow for good (a placed piece).
  void dropShadow(Game& g);
};

// One layer as a layout file gives it; numbers already divided into board units.
struct LayoutLayer {
  enum class Kind { Piece, Solution, Silhouette, Decoration };
  std::string name;
  Kind kind = Kind::Piece;
  float x = 0, y = 0;        // home of a piece, place of a fixed layer
  float tx = 0, ty = 0;      // target of a piece
  std::string xText, yText;  // as written, for the layout editor
};

// A layout file read and checked: every layer that is drawn, in file order, or the fault that stops it.
struct PuzzleLayout {
  std::vector<LayoutLayer> layers;
  std::string error;  // empty when the layout can be built
};

// What a layout is read for: the board needs every piece's target and all three kinds of layer; the
// editor places pieces where `x` and `y` say and needs no more.
enum class LayoutUse { Board, Editor };

// Reads `file` (a resource name) and checks it: numbers where numbers belong and a picture for every
// layer in `pictureFolder`. "Background" layers are left out.
PuzzleLayout readPuzzleLayout(Game& g, const std::string& file, const std::string& pictureFolder,
                              LayoutUse use);
// The check itself, on a parsed layout (null: not well-formed); `hasPicture` answers for a picture name.
PuzzleLayout puzzleLayoutFrom(const eng::XmlElement* root, const std::string& pictureFolder, LayoutUse use,
                              const std::function<bool(const std::string&)>& hasPicture);
// Layer groups drawn as the board and the editor both draw them: the picture at its natural size with a
// hidden drop shadow; the silhouette dark; the solution transparent. Null when a picture cannot be made.
std::shared_ptr<PuzzleLayer> makePuzzleLayer(Game& g, const LayoutLayer& entry,
                                             const std::string& picturePath);

class PuzzleBoard;
namespace comp_puzzle {
std::shared_ptr<PuzzleBoard> construct(Game& g, const std::string& theme, const std::string& animal,
                                       eng::Group* parent);
}

class PuzzleBoard : public eng::Group {
 public:
  static constexpr double kScatterDelayMs = 1000;
  static constexpr double kScatterMs = 750;
  static constexpr double kReturnMs = 550;
  static constexpr double kLiftMs = PuzzleLayer::kShadowMs;
  static constexpr double kFadeMs = 400;
  static constexpr float kSnapDistance = 10;
  static constexpr float kShadowRest = PuzzleLayer::kShadowRest, kShadowLifted = PuzzleLayer::kShadowLifted;

  explicit PuzzleBoard(Game& g) : game_(g) {}

  // The scattered area in board units; while adverts are on, each call also leaves a hidden rectangle
  // of that box in the board so that the board's own size covers it.
  PuzzleBounds getBounds();
  float getX() const { return solutionX_; }

  // After completion only; each does nothing while another shake runs.
  void shakeSolution();
  void shakeSolutionLite();
  void shake1();
  void shake2();
  void shake3();
  void shake4();
  void shake5();
  void shake6();
  void shake7();
  bool isShaking = false;

  // Owners' flags, kept on the board for the puzzle scene; the board never reads them.
  bool isAudioPlaying = false;
  bool isPronPlaying = false;

  const std::vector<std::shared_ptr<PuzzleLayer>>& pieces() const { return pieces_; }
  const std::vector<std::shared_ptr<PuzzleLayer>>& fixedLayers() const { return fixed_; }
  const std::shared_ptr<PuzzleLayer>& solution() const { return solution_; }
  const std::shared_ptr<PuzzleLayer>& silhouette() const { return silhouette_; }
  const std::shared_ptr<eng::Image>& shakePicture() const { return shakePicture_; }
  const std::string& solutionPicture() const { return solutionPath_; }
  bool isReady() const { return ready_; }
  int piecesLeft() const { return count_; }
  // Why the layout could not be built; "onPuzzleError" tells the owner the same on the next frame.
  const std::optional<std::string>& loadError() const { return loadError_; }

  // One touch event delivered to a piece as the input would deliver it; answers whether it was claimed.
  bool onPieceTouch(const std::shared_ptr<PuzzleLayer>& piece, const eng::TouchEvent& e);

 private:
  friend std::shared_ptr<PuzzleBoard> comp_puzzle::construct(Game&, const std::string&, const std::string&,
                                                             eng::Group*);
  struct ShakeStep {
    double delay = 0, time = 0;
    const char* easing = "linear";
    std::optional<double> x, y, xScale, yScale, rotation;
    std::optional<double> rotationAfter;  // set at once when the step ends
  };

  bool build(const std::string& theme, const std::string& animal);
  void fail(const std::string& file, const std::string& fault);
  void checkPictures(const std::string& file, const PuzzleLayout& layout);
  void scatterPieces();
  void makePieceDraggable(const std::shared_ptr<PuzzleLayer>& piece);
  void placePiece(const std::shared_ptr<PuzzleLayer>& piece, const eng::TouchEvent& e);
  void releasePiece(const std::shared_ptr<PuzzleLayer>& piece);
  void emitPlacementBurst(float contentX, float contentY);
  void completePuzzle();
  void attachShakes();
  void runShake(std::vector<ShakeStep> steps);
  void runStep(std::shared_ptr<std::vector<ShakeStep>> steps, size_t index);
  void endShake();
  TweenPtr tween(const eng::ObjectPtr& obj, const TweenParams& params);
  std::weak_ptr<PuzzleBoard> weakBoard() { return std::static_pointer_cast<PuzzleBoard>(self()); }

  Game& game_;
  std::string theme_;
  std::vector<std::shared_ptr<PuzzleLayer>> pieces_;
  std::vector<std::shared_ptr<PuzzleLayer>> fixed_;
  std::shared_ptr<PuzzleLayer> solution_, silhouette_;
  std::string solutionPath_;
  float solutionX_ = 0;
  std::shared_ptr<eng::Image> shakePicture_;
  std::weak_ptr<PuzzleLayer> held_;  // the piece a finger holds
  int count_ = 0;
  bool ready_ = false;
  std::optional<std::string> loadError_;
};

namespace comp_puzzle {
inline constexpr const char* kPiecePlaced = "onPuzzlePiecePlaced";
inline constexpr const char* kComplete = "onPuzzleComplete";
inline constexpr const char* kShakeComplete = "onShakeComplete";
// Fields `filename` (the layout file) and `value` (what is wrong with it).
inline constexpr const char* kError = "onPuzzleError";

inline std::string folderOf(const std::string& animal) {
  return "Assets/Images/Puzzles/Puzzles/" + animal + "/";
}

// Builds the board of `animal` in `parent` and schedules the scatter. A bad layout gives an empty board
// with `loadError` set and "onPuzzleError" dispatched on it on the next frame.
std::shared_ptr<PuzzleBoard> construct(Game& g, const std::string& theme, const std::string& animal,
                                       eng::Group* parent);
}  // namespace comp_puzzle

}  // namespace game
