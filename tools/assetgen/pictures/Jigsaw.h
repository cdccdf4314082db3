// The jigsaw cutter: cuts a picture into 6-12 pieces with Bezier tabs that tile it exactly, and lays out
// the pieces' homes around the silhouette so the puzzle scene's fit keeps all of them on screen.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Image.h"

namespace assetgen {

struct JigsawPiece {
  Rect box;          // in the 4x picture; x, y, w, h are multiples of 4
  SurfacePtr image;  // 4x, box.w x box.h
};

// Cuts a picture drawn at 4x (both sizes multiples of 4). Every opaque pixel belongs to one piece, which
// also carries the picture a few pixels beyond its cut; a piece is always the picture's own pixels, so
// pieces laid side by side show the whole picture with no seam. Pieces are in reading order. Throws when no
// cut works; prints a line naming the picture when the best cut still has a piece that falls short.
std::vector<JigsawPiece> cutJigsaw(cairo_surface_t* picture4x, uint64_t seed, const std::string& name);

// Board units (base pixels); layout files hold twice these.
struct BoardRect {
  double x = 0, y = 0, w = 0, h = 0;
};

struct JigsawLayout {
  BoardRect solution;              // also the silhouette's place
  std::vector<BoardRect> homes;    // per piece, its scattered place
  std::vector<BoardRect> targets;  // per piece, its solved place
};

// Places the solution and the pieces' homes (sizes in base units, offsets from the solution's corner).
JigsawLayout layoutJigsaw(int solutionW, int solutionH, const std::vector<Rect>& pieceBoxesBase,
                          uint64_t seed);

// The puzzle scene's fit of a board, replayed: where each home and the solution land on a screen.
struct ScreenFit {
  double scale = 1, x = 0, y = 0;
};
ScreenFit fitBoard(const JigsawLayout& layout, int screenW, int screenH);
// Empty when every home and the silhouette lie on screen and clear of the back button at the four screen
// sizes; otherwise the first problem found.
std::string checkLayoutOnScreen(const JigsawLayout& layout);

// The layout file of a puzzle, names "<A>-shadow", "<A>", "<A>-p01"...
std::string jigsawXml(const std::string& animal, const JigsawLayout& layout);

}  // namespace assetgen
