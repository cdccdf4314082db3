// Where the 45 menu animals stand on the nine slides: the hand-made design (feet on the slides' ground, in
// slide-picture units of 662 x 384), the sizes of the menu pictures taken from the art, and the menu table
// the game reads (canvas x, y, w, h four times the screen, plus the replaced x, y of the aspect bands).
#pragma once
#include <string>
#include <vector>

#include "../Task.h"

namespace assetgen::ui {

struct MenuSpot {
  int slide;  // 1..9
  std::string animal;
  double footX, footY;  // bottom centre on the slide picture
  double size;          // longer side of the menu picture, in units
};
const std::vector<MenuSpot>& menuDesign();

// The menu picture's size in units (w, h), even pixel sizes at every twin; from the animal's art.
struct MenuSize {
  int w, h;
};
MenuSize menuPictureSize(const Context& ctx, const std::string& animal);

struct MenuEntry {
  std::string animal;
  int x, y, w, h;  // canvas units (4 x content units)
};
struct MenuOverride {
  std::string band;  // "le1.5", "1.5to1.9", "ge1.9"
  int slide;
  std::string animal;
  int x, y;
};
struct MenuTable {
  std::vector<std::vector<MenuEntry>> slides;  // 9 slides, back to front
  std::vector<MenuOverride> overrides;
};
MenuTable buildMenuTable(const Context& ctx);

// A screen the table is checked on, and the rectangles (screen units) of a slide's animals there.
struct ScreenRect {
  std::string animal;
  double x0, y0, x1, y1;
};
// r is the screen's aspectRatio, which picks the band and the fit.
std::vector<ScreenRect> placeOnScreen(const MenuTable& t, int slide, int screenW, int screenH, double r);
// What the menu lays over every slide, in screen units: the home button, the pager's previous and next arrows
// (vertically centred, 5 in from the sides) and its row of page dots (20 up from the bottom). A tap on any of
// them never reaches an animal below, so no animal may stand under one.
std::vector<ScreenRect> menuObstacles(int screenW, int screenH);
// How far the animal leaves the screen, sits under the home button, an arrow or the dots, or hides its
// neighbours (0: not at all).
double layoutPenalty(const MenuTable& t, int slide, int w, int h, double r, const std::string& animal);

}  // namespace assetgen::ui
