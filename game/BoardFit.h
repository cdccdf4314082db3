// Where the puzzle board stands on a screen, and the area its scattered pieces cover: the puzzle scene
// places its board by these rules, and the resource generator and the tests check every layout against
// them. Plain arithmetic with nothing of the engine, so that the generator can share it.
#pragma once
#include <algorithm>
#include <array>
#include <limits>
#include <string>

namespace game {

// A content area at least 1.5 times as wide as high is a wide one ("wi"), a narrower one a square one
// ("sq").
inline const char* aspectOf(double ratio) {
  return ratio < 1.5 ? "sq" : "wi";
}

struct PuzzleBounds {
  float x = 0, y = 0, w = 0, h = 0;
};

// The area the pieces are scattered over, in board units: each piece counted by its scattered corner
// that lies farthest from its place in the picture. Add the pieces one by one.
struct ScatterBounds {
  float minX = std::numeric_limits<float>::infinity(), minY = minX;
  float maxX = 0, maxY = 0;
  bool any = false;

  void add(float x, float y, float w, float h, float targetX, float targetY) {
    const float rx = x + (x > targetX ? w : 0);
    const float ry = y + (y > targetY ? h : 0);
    minX = std::min(minX, rx), minY = std::min(minY, ry);
    maxX = std::max(maxX, rx), maxY = std::max(maxY, ry);
    any = true;
  }
  PuzzleBounds bounds() const {
    return any ? PuzzleBounds{minX, minY, maxX - minX, maxY - minY} : PuzzleBounds{};
  }
};

// Where the board goes on a W x H screen: its scale on both axes and its position before the lift.
struct BoardPlacement {
  float scale = 1, x = 0, y = 0;
};

// How far the board rises from its placement once the scene has laid it out.
constexpr float kBoardLift = 15;

// `boardHeight` is the board's own unscaled height, its hidden rectangle included; `scattered` the area
// the pieces are scattered over, in board units.
inline BoardPlacement placeBoard(const std::string& aspect, float W, float H, float boardHeight,
                                 const PuzzleBounds& scattered) {
  BoardPlacement p;
  // An empty board (a layout that could not be built) has no height to fit.
  if (!(boardHeight > 0)) return p;
  const bool wide = aspect == "wi";
  const PuzzleBounds& b = scattered;
  p.scale = wide ? (H - 50) / boardHeight : std::min((H - 50) / boardHeight, 1.05f);
  const float s = p.scale;
  p.x = (W - b.w * s) / 2 - b.x * s;
  if (!wide && boardHeight + 30 < H - 50)
    p.y = (H - b.h * s) / 1.2f - b.y * s;
  else
    p.y = H - b.h * s - b.y * s;
  return p;
}

// Where the board stands once lifted: `placeBoard`'s placement raised by the lift.
inline BoardPlacement liftedBoard(const std::string& aspect, float W, float H, float boardHeight,
                                  const PuzzleBounds& scattered) {
  BoardPlacement p = placeBoard(aspect, W, H, boardHeight, scattered);
  p.y -= kBoardLift;
  return p;
}

// The content areas every puzzle layout must fit: the wide 3:2, the square 4:3 and the two widest.
struct BoardScreen {
  int w, h;
};
constexpr std::array<BoardScreen, 4> kBoardScreens{{{480, 320}, {512, 384}, {605, 340}, {680, 340}}};

// What is wrong with a rectangle of the board (in board units) placed by `p` on a W x H screen: "off
// screen" when it leaves the screen by more than half a unit, "under the back button" when its top-left
// corner lies in the screen's 50 x 50 corner; null when it fits.
inline const char* boardRectFault(const BoardPlacement& p, double x, double y, double w, double h, int W,
                                  int H) {
  const double x0 = p.x + x * p.scale, y0 = p.y + y * p.scale;
  const double x1 = x0 + w * p.scale, y1 = y0 + h * p.scale;
  if (x0 < -0.5 || y0 < -0.5 || x1 > W + 0.5 || y1 > H + 0.5) return "off screen";
  if (x0 < 50 && y0 < 50) return "under the back button";
  return nullptr;
}

}  // namespace game
