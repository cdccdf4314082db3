// Drawing kit of the mini-games' pictures: the game's flat style (a shape lit from the top-left, shaded
// towards the bottom, with a darker rim of its own colour), and the painters of every frame of the four
// games' sheets, looked up by sheet and frame name.
#pragma once
#include <cairo.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "Task.h"
#include "pictures/Rng.h"
#include "ui/Draw.h"

namespace assetgen::games {

using ui::darker;
using ui::hex;
using ui::lighter;
using ui::mix;
using ui::Rgb;
using ui::setColor;

// Fills the current path in the game's style and clears it: a gradient from a lighter tone at the top-left
// to a deeper one at the bottom-right, a soft gloss spot (gloss 0 for none), then the rim (width 0 for
// none) in the given colour, or in the body colour darkened when rimColor is left out.
void flatFill(cairo_t* cr, Rgb body, double rim, double gloss = 0.35);
void flatFill(cairo_t* cr, Rgb body, double rim, Rgb rimColor, double gloss = 0.35);
// Same with a plain fill (no gradient), for small shapes.
void plainFill(cairo_t* cr, Rgb body, double alpha = 1);

void circlePath(cairo_t* cr, double cx, double cy, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry, double angle = 0);
// A soft white gloss ellipse (radial fade), for shine on round things.
void shine(cairo_t* cr, double cx, double cy, double rx, double ry, double angle, double alpha);
// A soft drop shadow of the current path (kept), offset by (dx, dy).
void dropShadow(cairo_t* cr, double dx, double dy, double alpha);
// A path through the points as one closed smooth curve (Catmull-Rom), for blobs and leaves.
void smoothClosed(cairo_t* cr, const std::vector<std::pair<double, double>>& pts);
// A round-cornered five-pointed star path, points up.
void softStar(cairo_t* cr, double cx, double cy, double outer, double inner, double roundness);
// Text fitted into a box (width w, centred on cx, baseline at y), at most `size` high.
double fittedSize(cairo_t* cr, std::string_view text, double w, double size,
                  std::string_view family = "Comic Neue");

// A frame painter draws its frame into the untrimmed box (0, 0)-(w, h) in base units; the context is
// already scaled to the density being drawn.
using FramePainter = std::function<void(cairo_t* cr, const Context& ctx, double w, double h)>;
using PainterTable = std::map<std::string, FramePainter, std::less<>>;

const PainterTable& fxPainters();
const PainterTable& cleaningPainters();
const PainterTable& educationPainters();
const PainterTable& dialogPainters();

// The painters of the sheet whose data module has this name ("FX", "Cleaning", "Education",
// "GameDialogs"); throws for another name.
const PainterTable& paintersOf(std::string_view module);

// Shared by several frames: a tool's look is also its bar icon.
void paintBlower(cairo_t* cr, double w, double h);
void paintPropeller(cairo_t* cr, double w, double h);
void paintNozzle(cairo_t* cr, double w, double h);
void paintSponge(cairo_t* cr, double w, double h);
void paintSun(cairo_t* cr, double w, double h, bool corona);
// The trough of both progress bars: a rim and a slot, each a vertical gradient.
struct Groove {
  Rgb rimTop, rimBottom, slotTop, slotBottom;
};
void barGroove(cairo_t* cr, double w, double h, const Groove& g);
// The fill of both progress bars, lit on top (with a row of small bubbles for the washing game).
void barProgress(cairo_t* cr, double w, double h, Rgb top, Rgb bottom, bool bubbles);
// The gold star medallion at the end of both progress bars.
void goalMark(cairo_t* cr, double w, double h);
// The game's candy panel (end and pause dialogs, next-mode cards): a glossy rim and a cream inside.
void candyPanel(cairo_t* cr, double x, double y, double w, double h, double headerH, Rgb rimTop,
                Rgb rimBottom);
// Title lettering: bright letters with a dark outline and a soft shadow, fitted into the box.
void candyTitle(cairo_t* cr, std::string_view text, double w, double h, Rgb top, Rgb bottom, Rgb outline);

}  // namespace assetgen::games
