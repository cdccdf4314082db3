// The game dialogs' sheet: candy panels for the end and pause dialogs, their titles lettered as pictures,
// round home, replay and play buttons from the interface's button factory, and a gold star with the empty
// slot it fills.
#include <cmath>

#include "games/Art.h"
#include "ui/Buttons.h"

namespace assetgen::games {

namespace {

struct StarBox {
  double cx, cy, r;
};

// The largest five-pointed star (points up) that fits the box with room for its rim.
StarBox fitStar(double x, double y, double w, double h, double rim) {
  // With outer radius r the star is 2 r sin 72 degrees wide and r (1 + cos 36 degrees) high, as
  // its lower points do not reach a full radius down. The smaller fit wins: 100 x 100 with a rim
  // of 2.2 allows 50.3 by width and 52.8 by height, so r is 50.3.
  const double c36 = std::cos(M_PI / 5);
  const double r = std::min((w - 2 * rim) / (2 * std::sin(2 * M_PI / 5)), (h - 2 * rim) / (1 + c36));
  // The top point touches the rim margin, so when the width decides, the spare height is left at
  // the bottom.
  return {x + w / 2, y + rim + r, r};
}

void fullStar(cairo_t* cr, double x, double y, double w, double h) {
  const StarBox s = fitStar(x, y, w, h, 2.2);
  // The shadow is the same star 1.5 lower, drawn first so that only its lower edge shows.
  softStar(cr, s.cx, s.cy + 1.5, s.r, s.r * 0.5, 0.14);
  setColor(cr, {0.3, 0.12, 0}, 0.25);
  cairo_fill(cr);
  softStar(cr, s.cx, s.cy, s.r, s.r * 0.5, 0.14);
  flatFill(cr, hex("#FFBF1F"), 3.2, hex("#B35C00"), 0.45);
  softStar(cr, s.cx, s.cy + s.r * 0.06, s.r * 0.58, s.r * 0.29, 0.2);
  setColor(cr, hex("#FFE680"), 0.4);
  cairo_fill(cr);
  shine(cr, s.cx - s.r * 0.3, s.cy - s.r * 0.22, s.r * 0.2, s.r * 0.1, -0.6, 0.9);
}

void emptyStar(cairo_t* cr, double x, double y, double w, double h) {
  // The slot: the same star, sunk into the panel.
  const StarBox s = fitStar(x, y, w, h, 2.2);
  softStar(cr, s.cx, s.cy, s.r, s.r * 0.5, 0.14);
  // The fill clears the path, so this copy serves the clip and the outline, and is freed at the
  // end.
  cairo_path_t* path = cairo_copy_path(cr);
  setColor(cr, hex("#C9A88F"), 0.55);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_append_path(cr, path);
  cairo_clip(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, s.cy - s.r, 0, s.cy + s.r);
  // Dark at the top and pale at the bottom, as if the panel's edge threw a shadow into the slot.
  cairo_pattern_add_color_stop_rgba(g, 0, 0.35, 0.18, 0.08, 0.45);
  cairo_pattern_add_color_stop_rgba(g, 0.4, 0.35, 0.18, 0.08, 0.1);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.2);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  // The clip has to go before the outline is stroked, or the outer half of the line would be lost.
  cairo_restore(cr);
  cairo_append_path(cr, path);
  cairo_set_line_width(cr, 3.2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColor(cr, hex("#A9846B"));
  cairo_stroke(cr);
  cairo_path_destroy(path);
}

}  // namespace

const PainterTable& dialogPainters() {
  static const PainterTable t = [] {
    using namespace ui::colors;
    PainterTable p;
    p["Completed"] = [](cairo_t* cr, const Context&, double w, double h) {
      candyTitle(cr, "Completed", w, h, hex("#FFF6A8"), hex("#FFB31A"), hex("#8E2A5E"));
    };
    p["Paused"] = [](cairo_t* cr, const Context&, double w, double h) {
      candyTitle(cr, "Paused", w, h, hex("#FFFFFF"), hex("#BFE9FF"), hex("#1F5C99"));
    };
    const struct {
      const char* name;
      ui::Palette palette;
      const char* glyph;
    } buttons[] = {
        {"btn-play", green, "play"}, {"btn-replay", orange, "replay"}, {"btn-tomenu", blue, "home"}};
    for (const auto& b : buttons) {
      // Palette and glyph are copied into the painter, which outlives the local button table.
      const ui::Palette pal = b.palette;
      const std::string glyph = b.glyph;
      p[b.name] = [pal, glyph](cairo_t* cr, const Context& c, double w, double h) {
        const double r = w / 2 - 0.5;
        // The disc is sized by the width and set high, leaving room below: for 80 x 82 it spans y
        // 1 to 80.
        ui::discButton(cr, c, w / 2, (h - 2) / 2 + 0.5, r, pal, glyph, 0.58);
      };
    }
    p["completedBg"] = [](cairo_t* cr, const Context&, double w, double h) {
      candyPanel(cr, 0, 0, w, h, 58, hex("#FF9ACF"), hex("#D93C8C"));
    };
    p["pausedbg"] = [](cairo_t* cr, const Context&, double w, double h) {
      candyPanel(cr, 0, 0, w, h, 50, hex("#8FDBFF"), hex("#2D86D6"));
    };
    p["star-full"] = [](cairo_t* cr, const Context&, double w, double h) { fullStar(cr, 0, 0, w, h); };
    p["star-empty"] = [](cairo_t* cr, const Context&, double w, double h) {
      // Two units in on every side, so in boxes of equal size the gold star is slightly larger
      // than its slot.
      emptyStar(cr, 2, 2, w - 4, h - 4);
    };
    return p;
  }();
  return t;
}

}  // namespace assetgen::games
