// Contact sheets of the games' sheets: every frame cut from its packed picture in its untrimmed box (a thin
// line), on a mid-grey checkerboard so that the white particles show too; and the frames put together as the
// games show them (the tools as held, animals dressed for washing, a quiz row, the bars, the end dialog).
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "Image.h"
#include "game/Assets/GameSheets.h"
#include "games/Art.h"
#include "games/Games.h"
#include "pictures/Rng.h"

namespace assetgen::games {

namespace {

// label and dims become the two lines of text drawn under the picture; pic is the cell's own
// surface.
struct Cell {
  std::string label, dims;
  SurfacePtr pic;
};

// Frames by "Sheet/name", untrimmed, at the chosen scale.
using Frames = std::map<std::string, SurfacePtr>;

// An empty only takes every sheet, otherwise only the sheet whose module has that name; an unknown
// name gives an empty map, not an error. A picture that can't be loaded throws. When cells is
// given, it also gets one cell per frame, in sheet order.
Frames cutFrames(const std::string& resDir, int scale, const std::string& only, std::vector<Cell>* cells) {
  Frames out;
  for (const sheetlayout::SheetView& sheet : sheetlayout::kGameSheets) {
    if (!only.empty() && sheet.module != only) continue;
    std::string image = resDir + "/" + std::string(sheet.image);
    // The layout is written for scale 1, so at scale 2 the -hd picture is read and each layout
    // number is doubled: a frame packed at x 10 is cut at pixel 20.
    if (scale == 2) image = withSuffix(image, "-hd");
    const SurfacePtr packed = loadPng(image);
    if (!packed) throw std::runtime_error("no picture " + image);
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
      // specs and frames run in parallel: index i must mean the same frame in both, the first
      // giving its name and untrimmed size, the second its place in the packed picture.
      const sheetlayout::FrameSpec& f = sheet.specs[i];
      const sheetlayout::PackedFrame& p = sheet.frames[i];
      const SurfacePtr cut =
          crop(packed.get(), {p.x * scale, p.y * scale, p.width * scale, p.height * scale});
      // A trimmed frame was packed without its empty border, so it's pasted back at its trim
      // offset: trim.x 3 at scale 2 lands 6 pixels in. Without this, anchors taken as fractions of
      // the full box would miss.
      const int ox = f.trimmed() ? f.trim.x * scale : 0, oy = f.trimmed() ? f.trim.y * scale : 0;
      SurfacePtr whole = padded(cut.get(), f.width * scale, f.height * scale, ox, oy);
      // The cell takes a copy, made by padding with no offset, and must do so before the map takes
      // whole over below.
      if (cells)
        cells->push_back(
            {std::to_string(i + 1) + " " + std::string(f.name),
             std::to_string(f.width) + "x" + std::to_string(f.height) + (f.trimmed() ? " trimmed" : ""),
             padded(whole.get(), width(whole.get()), height(whole.get()), 0, 0)});
      out[std::string(sheet.module) + "/" + std::string(f.name)] = std::move(whole);
    }
  }
  return out;
}

// One picture placed as a game places it: its anchor point at (x, y), scaled, turned, faded, tinted.
struct Part {
  // Borrowed, not owned: the surface must stay alive until put returns.
  cairo_surface_t* pic;
  // The anchor is a fraction of the picture's size, so 0.5, 0.5 is the centre and 0, 0 the top
  // left corner. x and y are canvas units; rotation is in degrees, clockwise on screen because y
  // grows downwards.
  double anchorX, anchorY, x, y, scale = 1, rotation = 0, alpha = 1;
  Rgb tint{1, 1, 1};  // multiplies the colour, as the engine's tint does
  bool add = false;
};

// A picture drawn in scale 1 units: the context is scaled once, so callers use the same
// coordinates at both scales. At scale 2 a 300 by 300 canvas has 600 by 600 pixels.
class Canvas {
 public:
  Canvas(double w, double h, int scale) : scale_(scale), s_(makeSurface(int(w * scale), int(h * scale))) {
    cr_ = makeCairo(s_.get());
    cairo_scale(cr_.get(), scale, scale);
  }
  // For backdrops, clips and extra scaling. Parts put afterwards obey whatever is set here, since
  // put draws through the same context.
  cairo_t* cr() { return cr_.get(); }
  // Cairo applies the last transform first, so read them from the bottom up: pixels become units,
  // the anchor moves to the origin, then the picture is scaled, turned and moved to x, y. Scaling
  // and turning thus happen about the anchor.
  void put(const Part& p) {
    cairo_t* c = cr_.get();
    // Surfaces are measured in pixels and the canvas in units: 200 pixels at scale 2 are 100
    // units.
    const double w = width(p.pic) / double(scale_), h = height(p.pic) / double(scale_);
    cairo_save(c);
    cairo_translate(c, p.x, p.y);
    cairo_rotate(c, p.rotation * M_PI / 180);
    cairo_scale(c, p.scale, p.scale);
    cairo_translate(c, -w * p.anchorX, -h * p.anchorY);
    // Cancels the canvas scale for the picture's own pixels, so a part at scale 1 maps one pixel
    // to one pixel.
    cairo_scale(c, 1.0 / scale_, 1.0 / scale_);
    if (p.add) cairo_set_operator(c, CAIRO_OPERATOR_ADD);
    // A white tint changes nothing, so the group is made only when a channel is below 1.
    if (p.tint.r < 1 || p.tint.g < 1 || p.tint.b < 1) {
      cairo_push_group(c);
      cairo_set_source_surface(c, p.pic, 0, 0);
      cairo_paint(c);
      // MULTIPLY stays within the group: popping it restores the operator from before the push, so
      // the final paint still blends normally, or adds when add is set. An opaque grey of 0.8
      // under a tint of 0.75 comes out as 0.6.
      cairo_set_operator(c, CAIRO_OPERATOR_MULTIPLY);
      cairo_set_source_rgb(c, p.tint.r, p.tint.g, p.tint.b);
      // Masking with the picture's own alpha keeps the tint to its shape; a plain paint would fill
      // the transparent surroundings with the tint colour.
      cairo_mask_surface(c, p.pic, 0, 0);
      cairo_pop_group_to_source(c);
    } else {
      cairo_set_source_surface(c, p.pic, 0, 0);
    }
    cairo_paint_with_alpha(c, p.alpha);
    cairo_restore(c);
  }
  // Moves the surface out, so it must be the last call on a canvas.
  SurfacePtr done() {
    cairo_surface_flush(s_.get());
    return std::move(s_);
  }

 private:
  int scale_;
  SurfacePtr s_;
  CairoPtr cr_;
};

// A white silhouette of a picture, as the quiz makes it.
SurfacePtr whiteOf(cairo_surface_t* pic) {
  // Only the alpha of pic is used as the mask: its colours are dropped, and soft edges stay soft.
  SurfacePtr out = makeSurface(width(pic), height(pic));
  CairoPtr cr = makeCairo(out.get());
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_mask_surface(cr.get(), pic, 0, 0);
  cairo_surface_flush(out.get());
  return out;
}

// Builds each scene on its own canvas. The map f owns all cut frames and lives until the return,
// so the raw pointers fr hands out stay valid throughout.
std::vector<Cell> assembledCells(const std::string& resDir, int scale) {
  const Frames f = cutFrames(resDir, scale, {}, nullptr);
  // A name that isn't in the map makes at throw, so renaming a frame in a sheet means changing it
  // here too.
  auto fr = [&](const std::string& key) { return f.at(key).get(); };
  const std::string twin = scale == 2 ? "-hd" : "";
  // The caller has to keep the returned surface in a variable while its parts are put, as Part
  // only borrows it.
  auto picture = [&](const std::string& rel) {
    SurfacePtr p = loadPicture(resDir + "/" + withSuffix(rel, twin));
    if (!p) throw std::runtime_error("no picture " + rel);
    return p;
  };
  std::vector<Cell> cells;

  {
    // The sun's burst: the explosion in amber, frame by frame, over a backdrop colour.
    Canvas c(300, 300, scale);
    cairo_set_source_rgb(c.cr(), 0.55, 0.8, 0.5);
    cairo_paint(c.cr());
    // Three to a row, 100 units apart: ex5 has column 1 and row 1 and is centred at 150, 150; ex7
    // starts the third row at 50, 250.
    for (int k = 1; k <= 7; ++k) {
      const double x = 50 + ((k - 1) % 3) * 100, y = 50 + ((k - 1) / 3) * 100;
      c.put({fr("FX/ex" + std::to_string(k)), 0.5, 0.5, x, y, 0.55, 0, 1, hex("#ffb400")});
    }
    cells.push_back({"explosion tinted amber", "ex1 to ex7 at 0.55", c.done()});
  }
  {
    // Particles tinted with the bursts' pastel palette, at the sizes the bursts draw them.
    Canvas c(300, 300, scale);
    cairo_set_source_rgb(c.cr(), 0.35, 0.55, 0.3);
    cairo_paint(c.cr());
    const char* palette[] = {"#ffb2b9", "#ffe0b8", "#ffffb7", "#b8ffc8", "#b9e1ff",
                             "#d3dffa", "#dec2e1", "#f4d9e2", "#f8e8de"};
    // Seeded from a fixed text, so the scatter doesn't depend on the time of the run.
    Rng rng(seedOf("particles"));
    for (int i = 0; i < 40; ++i) {
      const char* name = i % 4 == 0   ? "FX/particle-circle"
                         : i % 4 == 1 ? "FX/heart"
                                      : "FX/particle-star-small";
      // Hearts are drawn from scale 1.0 up, the others from 0.2. Dividing by 10.0 matters: the
      // draws are whole numbers, and 2 / 10 would be 0.
      const double size = std::string(name) == "FX/heart" ? rng.range(10, 16) / 10.0 : rng.range(2, 4) / 10.0;
      // Braced values are evaluated from left to right, which fixes the order of the random draws.
      // A heart takes no palette draw, so changing the mix shifts everything after it.
      c.put({fr(name), 0.5, 0.5, rng.uniform(20, 280), rng.uniform(20, 280), size,
             double(rng.range(-180, 180)), 1,
             std::string(name) == "FX/heart" ? hex("#ee6b86") : hex(palette[rng.range(0, 8)])});
    }
    cells.push_back({"particles tinted", "palette and hearts", c.done()});
  }
  {
    // The body is centred at 150, 80 and the other parts are written as offsets from that point.
    // The faint air stream goes first, to lie beneath.
    Canvas c(240, 160, scale);
    c.put({fr("Cleaning/blow-eff"), 0, 0, 150 - 105, 80 - 40, 1, 0, 0.3});
    c.put({fr("Cleaning/blow"), 0.5, 0.5, 150, 80, 1.2});
    c.put({fr("Cleaning/propeler"), 0.5, 0.59, 150 - 33, 80 - 28, 1.2});
    cells.push_back({"blower as held", "body, propeller, air stream", c.done()});
  }
  {
    Canvas c(160, 160, scale);
    // Hung by its top middle below and right of the nozzle's centre at 80, 50, and drawn first so
    // that the nozzle covers the joint.
    c.put({fr("Cleaning/water-hose-btm"), 0.5, 0, 80 + 11, 50 + 32, 1});
    c.put({fr("Cleaning/rain"), 0.5, 0.5, 80, 50, 1});
    c.put({fr("Cleaning/rain-drop1"), 0.5, 0.5, 80 - 30 - 20, 50 - 20 + 8, 0.75, 60});
    c.put({fr("Cleaning/rain-drop2"), 0.5, 0.5, 80 - 30 - 48, 50 - 20 + 24, 0.75, 30});
    cells.push_back({"hose as held", "nozzle, hose, spray", c.done()});
  }
  {
    const SurfacePtr glow = picture("Assets/Images/Games/Cleaning/heater-glow.png");
    Canvas c(240, 240, scale);
    // Added to what lies below rather than painted over it, at half strength; the disc then goes
    // on top, so the glow shows around it.
    c.put({glow.get(), 0.5, 0.5, 120, 120, 2 * 96.5 / 97, 0, 0.5, 1, true});
    c.put({fr("Cleaning/sun-corona"), 0.5, 0.5, 120, 120, 1.1});
    cells.push_back({"sun as held", "disc with its glow flaring", c.done()});
  }

  // Animals dressed for washing: stains, then leaves, on their spots; and one covered in foam and drops.
  std::ifstream in(resDir + "/Assets/Data/wash_spots.json");
  // With exceptions off, a missing or malformed file gives a discarded value; contains is then
  // false for each animal and their cells are left out without an error.
  const nlohmann::json spots = nlohmann::json::parse(in, nullptr, false);
  for (const char* a : {"Zebra", "Deer", "Gorilla", "Hedgehog", "Giraffe", "Yak"}) {
    if (!spots.contains(a)) continue;
    const SurfacePtr pic = picture(std::string("Assets/Images/Puzzles/Puzzles/") + a + "/" + a + ".png");
    // Size in units; the canvas below leaves 30 units free on each side for leaves and foam that
    // reach past the animal.
    const double pw = width(pic.get()) / double(scale), ph = height(pic.get()) / double(scale);
    const double cw = pw + 60, ch = ph + 60;
    for (const bool washed : {false, true}) {
      Canvas c(cw, ch, scale);
      c.put({pic.get(), 0.5, 0.5, cw / 2, ch / 2});
      Rng rng(seedOf(a));
      int i = 0;
      for (const auto& s : spots[a]["stains"]) {
        // i counts from 1 to match the frame names, and the limit of 8 keeps to stain1 to stain8.
        if (++i > 8) break;
        // Spots are stored as offsets from the picture's centre, which is also the canvas centre.
        const double x = cw / 2 + s["x"].get<double>(), y = ch / 2 + s["y"].get<double>();
        if (!washed) {
          c.put({fr("Cleaning/stain" + std::to_string(i)), 0.5, 0.5, x, y, 0.7, 0, 0.9});
          continue;
        }
        // Five blobs per spot, each allowed to stray further: up to 6 units for k = 1 and 30 for k
        // = 5, so foam is dense in the middle and thins outwards.
        for (int k = 1; k <= 5; ++k)
          c.put({fr("Cleaning/foam" + std::to_string(rng.range(1, 9))), 0.5, 0.5,
                 x + rng.range(-6 * k, 6 * k), y + rng.range(-6 * k, 6 * k), rng.range(7, 12) / 13.0, 0,
                 0.9});
        c.put({fr("Cleaning/rain-drop" + std::to_string(rng.range(1, 2))), 0.5, 0.5, x + 8, y + 12, 0.5, 0,
               0.5});
      }
      if (!washed) {
        // The stain loop left its own count in i, so it starts again for the leaves, which go on
        // after all stains and cover them.
        i = 0;
        for (const auto& s : spots[a]["leafs"]) {
          if (++i > 15) break;
          // Steps through the leaves in mixed order: i = 1, 2, 3, 4 gives 5, 9, 4, 8. As 4 and 9
          // share no factor, all nine appear before one repeats.
          const int k = 1 + (i * 4) % 9;
          c.put({fr("Cleaning/leaf-00" + std::to_string(k)), 0.5, 0.5, cw / 2 + s["x"].get<double>(),
                 ch / 2 + s["y"].get<double>(), 0.54, double(rng.range(-90, 90))});
        }
      }
      cells.push_back(
          {std::string(a) + (washed ? " soaped" : " dressed"), "stains 0.7, leaves 0.54", c.done()});
    }
  }

  {
    // The washing bar at 40 % with the sponge riding on it, scaled 0.8 as the game shows it.
    Canvas c(280, 60, scale);
    cairo_save(c.cr());
    // Everything up to the matching restore is in the bar's own units, so the numbers below shrink
    // together.
    cairo_scale(c.cr(), 0.8, 0.8);
    c.put({fr("Cleaning/bar-base"), 0, 0, 25, 30});
    cairo_save(c.cr());
    // The fill is always drawn whole and cut by this clip: 296 * 0.4 shows its first 118.4 units.
    cairo_rectangle(c.cr(), 25 + 1.5, 30 + 1.5, 296 * 0.4, 10);
    cairo_clip(c.cr());
    c.put({fr("Cleaning/bar-progress"), 0, 0, 25 + 1.5, 30 + 1.5});
    // Lifts the clip before the target and sponge are drawn; they would otherwise be cut to the
    // filled part.
    cairo_restore(c.cr());
    c.put({fr("Cleaning/bar-target"), 0.5, 0, 25 + 296, 30});
    c.put({fr("Cleaning/bar-sponge"), 0.5, 0, 25 + 296 * 0.4, 30 - 10});
    cairo_restore(c.cr());
    cells.push_back({"washing bar at 40 %", "base, fill, target, icon", c.done()});
  }
  {
    // The quiz bar at 0.75, tinted grey, with its paw and three stars.
    Canvas c(260, 60, scale);
    cairo_save(c.cr());
    cairo_scale(c.cr(), 0.75, 0.75);
    c.put({fr("Education/bar-base"), 0, 0, 25, 40, 1, 0, 1, {0.75, 0.75, 0.75}});
    cairo_save(c.cr());
    // 55 % of 296 is 162.8 units; the paw below is centred at that same distance, on the end of
    // the fill.
    cairo_rectangle(c.cr(), 25 + 1.5, 40 + 1, 296 * 0.55, 10);
    cairo_clip(c.cr());
    c.put({fr("Education/bar-progress"), 0, 0, 25 + 1.5, 40 + 1});
    cairo_restore(c.cr());
    c.put({fr("Education/bar-target"), 0.5, 0, 25 + 296, 39});
    for (const double at : {0.35, 0.65, 1.0})
      c.put({fr("Education/progress-star"), 0.5, 0.5, 25 + 296 * at, 40 + 7 - 16});
    c.put({fr("Education/bar-position"), 0.5, 0.5, 25 + 296 * 0.55, 40 + 7});
    cairo_restore(c.cr());
    cells.push_back({"quiz bar at 55 %", "tinted grey, paw, three stars", c.done()});
  }
  {
    // A quiz row: the question box with a white silhouette, the equals sign and the target; a tile below.
    const SurfacePtr tiger = picture("Assets/Images/Puzzles/Puzzles/Tiger/Tiger.png");
    const SurfacePtr white = whiteOf(tiger.get());
    // The sizes of the box and tile at the 0.8 they are drawn at: 86.4 and 83.2 units.
    const double boxW = 108 * 0.8, tileW = 104 * 0.8;
    Canvas c(300, 200, scale);
    const double y = 60, bx = 20 + boxW / 2;
    c.put({fr("Education/question-node"), 0.5, 0.5, bx, y, 0.8});
    // The silhouette is the picture at 0.3 in a 90-unit canvas, shown at 0.75.
    c.put({white.get(), 0.5, 0.5, bx, y, 0.3 * 0.75});
    // Lays the row out from the left by centres: box edge at 106.4, a gap of 10 and half the
    // sign's 29 give 130.9; the target's centre follows at 202.
    const double ex = 20 + boxW + 10 + 29 / 2.0;
    c.put({fr("Education/equals"), 0.5, 0.5, ex, y});
    c.put({fr("Education/target-node"), 0.5, 0.5, ex + 29 / 2.0 + 15 + tileW / 2, y, 0.8});
    c.put({fr("Education/answer-node"), 0.5, 0.5, 150, 150, 0.8});
    c.put({tiger.get(), 0.5, 0.5, 150, 150, 0.25});
    cells.push_back({"quiz row", "silhouette = target, and a tile", c.done()});
  }
  {
    // The end dialog with two stars earned out of three, laid out as the dialog lays it out.
    Canvas c(320, 290, scale);
    const double px = 12, py = 10, w = 295;
    c.put({fr("GameDialogs/completedBg"), 0, 0, px, py});
    c.put({fr("GameDialogs/Completed"), 0.5, 0.5, px + w / 2, py + 30});
    for (int i = 0; i < 3; ++i) {
      // The slots are 100 units apart, with the middle one 10 higher: centres at 69.5, 169.5 and
      // 269.5, the outer two tilted 15 degrees away from it.
      const double sx = px + w / 2 + 10 + (i - 1) * (85 + 15), sy = py + 120 + (i == 1 ? 0 : 10);
      const double tilt = (i - 1) * 15.0;
      c.put({fr("GameDialogs/star-empty"), 0.5, 0.5, sx, sy, 1, tilt});
      // The full star uses the slot's place and tilt exactly, so it covers the empty one.
      if (i < 2) c.put({fr("GameDialogs/star-full"), 0.5, 0.5, sx, sy, 1, tilt});
    }
    c.put({fr("GameDialogs/btn-tomenu"), 0.5, 0.5, px + w / 2 - 40, py + 200});
    c.put({fr("GameDialogs/btn-replay"), 0.5, 0.5, px + w / 2 + 40, py + 200});
    cells.push_back({"end dialog, two stars", "title, slots, buttons", c.done()});
  }
  {
    Canvas c(320, 175, scale);
    const double px = 12, py = 10, w = 295;
    c.put({fr("GameDialogs/pausedbg"), 0, 0, px, py});
    c.put({fr("GameDialogs/Paused"), 0.5, 0.5, px + w / 2, py + 30});
    for (int i = 0; i < 3; ++i)
      c.put({fr(std::string("GameDialogs/") + (i == 0   ? "btn-tomenu"
                                               : i == 1 ? "btn-replay"
                                                        : "btn-play")),
             0.5, 0.5, px + w / 2 + (i - 1) * 79, py + 80});
    cells.push_back({"pause dialog", "title, three buttons", c.done()});
  }
  return cells;
}

// cell is the side of a square in output pixels; each has a strip of label height below it for its
// text.
void drawCells(const std::vector<Cell>& cells, const std::string& outPng, int cell) {
  const int label = 24, pad = 8;
  // Slightly more columns than rows: 20 cells give 6 columns and 4 rows. With no cells this is
  // still 1, which keeps the division below valid.
  const int cols = std::max(1, int(std::ceil(std::sqrt(cells.size() * 1.3))));
  const int rows = int((cells.size() + cols - 1) / cols);
  SurfacePtr out = makeSurface(cols * (cell + pad) + pad, rows * (cell + label + pad) + pad);
  CairoPtr cr = makeCairo(out.get());
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  cairo_select_font_face(cr.get(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr.get(), 8);
  for (size_t i = 0; i < cells.size(); ++i) {
    const double x = pad + double(i % cols) * (cell + pad), y = pad + double(i / cols) * (cell + label + pad);
    for (int j = 0; j * 12 < cell; ++j)
      for (int k = 0; k * 12 < cell; ++k) {
        const double v = (j + k) % 2 ? 0.5 : 0.58;
        cairo_set_source_rgb(cr.get(), v, v, v + 0.04);
        // The last square of a row or column is cut at the cell's edge: a cell of 100 would end in
        // one 4 wide.
        cairo_rectangle(cr.get(), x + k * 12, y + j * 12, std::min(12.0, cell - k * 12.0),
                        std::min(12.0, cell - j * 12.0));
        cairo_fill(cr.get());
      }
    const Cell& c = cells[i];
    const int w = width(c.pic.get()), h = height(c.pic.get());
    // Shrinks large pictures but never enlarges small ones: 240 by 160 in a cell of 96 gets 0.4,
    // becomes 96 by 64 and is centred.
    const double s = std::min(1.0, double(cell) / std::max(w, h));
    const double px = x + (cell - w * s) / 2, py = y + (cell - h * s) / 2;
    cairo_save(cr.get());
    cairo_translate(cr.get(), px, py);
    cairo_scale(cr.get(), s, s);
    cairo_set_source_surface(cr.get(), c.pic.get(), 0, 0);
    // The filter belongs to the source pattern, so it has to be set after the surface becomes the
    // source.
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
    cairo_paint(cr.get());
    cairo_restore(cr.get());
    // Half a pixel outside the picture, so the one pixel line surrounds the box without covering
    // its edge.
    cairo_rectangle(cr.get(), px - 0.5, py - 0.5, w * s + 1, h * s + 1);
    cairo_set_source_rgba(cr.get(), 1, 0.9, 0.2, 0.7);
    cairo_set_line_width(cr.get(), 1);
    cairo_stroke(cr.get());
    cairo_set_source_rgb(cr.get(), 0.15, 0.15, 0.15);
    cairo_move_to(cr.get(), x, y + cell + 10);
    cairo_show_text(cr.get(), c.label.c_str());
    cairo_set_source_rgb(cr.get(), 0.45, 0.45, 0.5);
    cairo_move_to(cr.get(), x, y + cell + 21);
    cairo_show_text(cr.get(), c.dims.c_str());
  }
  cairo_surface_flush(out.get());
  writePng(out.get(), outPng);
}

}  // namespace

// The name "assembled" selects the composed scenes; any other value is passed on as a module name,
// or empty for all sheets. Returns the number of cells, so 0 means that no sheet matched.
int writeFrameContactSheet(const std::string& resDir, const std::string& outPng, int scale,
                           const std::string& only) {
  std::vector<Cell> cells;
  if (only == "assembled") {
    cells = assembledCells(resDir, scale);
    drawCells(cells, outPng, 300 * scale);
  } else {
    // The returned map is dropped; the cells hold their own copies.
    cutFrames(resDir, scale, only, &cells);
    drawCells(cells, outPng, 96 * scale);
  }
  return int(cells.size());
}

}  // namespace assetgen::games
