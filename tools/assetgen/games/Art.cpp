// The mini-games' drawing kit (see Art.h).
#include "games/Art.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen::games {

namespace {

// A bounding box in the context's current units: left, top, right and bottom.
struct Extents {
  double x0, y0, x1, y1;
};

// Measures the path itself, without line width or clip, and leaves it in place. An empty path
// gives all zeros.
Extents pathExtents(cairo_t* cr) {
  Extents e{};
  cairo_path_extents(cr, &e.x0, &e.y0, &e.x1, &e.y1);
  return e;
}

}  // namespace

// Hands over to the version below with a rim colour derived from the body. The two differ in their
// fourth argument, a number here and a colour there.
void flatFill(cairo_t* cr, Rgb body, double rim, double gloss) {
  flatFill(cr, body, rim, darker(body, 0.42), gloss);
}

void flatFill(cairo_t* cr, Rgb body, double rim, Rgb rimColor, double gloss) {
  const Extents e = pathExtents(cr);
  // A flat or empty path would give a gradient of no length, so each side counts as at least a
  // thousandth.
  const double w = std::max(1e-3, e.x1 - e.x0), h = std::max(1e-3, e.y1 - e.y0);
  // Kept so that the rim can be stroked along the original outline whatever the steps between
  // leave as the current path.
  cairo_path_t* path = cairo_copy_path(cr);
  // Light from the top-left: the body runs from a lighter to a deeper tone of its colour.
  cairo_pattern_t* g = cairo_pattern_create_linear(e.x0 + w * 0.2, e.y0, e.x0 + w * 0.6, e.y1);
  const Rgb top = lighter(body, 0.22), bottom = darker(body, 0.12);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  if (gloss > 0) {
    cairo_save(cr);
    // cairo_paint below covers everything inside the clip, so the clip is what holds the gloss to
    // the shape; the restore lifts it again. For a 100 by 50 shape the spot is centred at (32, 13)
    // with a radius of 42.
    cairo_clip_preserve(cr);
    const double r = std::max(w, h) * 0.42;
    cairo_pattern_t* s =
        cairo_pattern_create_radial(e.x0 + w * 0.32, e.y0 + h * 0.26, 0, e.x0 + w * 0.32, e.y0 + h * 0.26, r);
    cairo_pattern_add_color_stop_rgba(s, 0, 1, 1, 1, gloss);
    cairo_pattern_add_color_stop_rgba(s, 1, 1, 1, 1, 0);
    cairo_set_source(cr, s);
    cairo_paint(cr);
    cairo_pattern_destroy(s);
    cairo_restore(cr);
  }
  // Drawn last to cover the edge of the fill. The line is centred on the outline, so half of it
  // lies outside: a rim of 4 makes the shape 2 larger on every side.
  if (rim > 0) {
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_set_line_width(cr, rim);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, rimColor);
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  cairo_path_destroy(path);
}

void plainFill(cairo_t* cr, Rgb body, double alpha) {
  setColor(cr, body, alpha);
  cairo_fill(cr);
}

void circlePath(cairo_t* cr, double cx, double cy, double r) {
  // Without a new sub-path the arc would be joined by a line to the point where the last shape
  // ended. This lets several circles be gathered into one path.
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry, double angle) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  // A unit circle is stretched into the ellipse, so neither radius may be zero, which would make
  // the matrix singular and put the context into an error state.
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  // The path keeps its shape, but a later stroke uses the restored scale, so its line is even all
  // round.
  cairo_restore(cr);
}

// Call it with no path under construction, since the arc is added to whatever is there and the
// fill then clears it. The light keeps 70 percent of alpha out to 0.6 of the radius and fades to
// nothing at the edge.
void shine(cairo_t* cr, double cx, double cy, double rx, double ry, double angle, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  cairo_scale(cr, rx, ry);
  cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha);
  cairo_pattern_add_color_stop_rgba(g, 0.6, 1, 1, 1, alpha * 0.7);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
  cairo_set_source(cr, g);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
}

void dropShadow(cairo_t* cr, double dx, double dy, double alpha) {
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_save(cr);
  cairo_translate(cr, dx, dy);
  cairo_new_path(cr);
  // The copied coordinates are replayed under the moved origin, which is what shifts the shadow.
  // After the restore the same copy rebuilds the path in its old place, ready for the shape to be
  // filled on top.
  cairo_append_path(cr, path);
  setColor(cr, {0.12, 0.08, 0.1}, alpha);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  cairo_path_destroy(path);
}

void smoothClosed(cairo_t* cr, const std::vector<std::pair<double, double>>& p) {
  const size_t n = p.size();
  // Fewer than three points enclose nothing, so the path is left as it was.
  if (n < 3) return;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, p[0].first, p[0].second);
  for (size_t i = 0; i < n; ++i) {
    const auto& p0 = p[(i + n - 1) % n];
    const auto& p1 = p[i];
    const auto& p2 = p[(i + 1) % n];
    const auto& p3 = p[(i + 2) % n];
    // Each piece runs from p1 to p2, with control points a sixth of the way along the chords of
    // the neighbouring points, so pieces meet without a kink. For the square (0,0), (6,0), (6,6),
    // (0,6) the first piece has controls (1,-1) and (5,-1): the curve passes through the corners
    // and bulges beyond the sides.
    cairo_curve_to(cr, p1.first + (p2.first - p0.first) / 6, p1.second + (p2.second - p0.second) / 6,
                   p2.first - (p3.first - p1.first) / 6, p2.second - (p3.second - p1.second) / 6, p2.first,
                   p2.second);
  }
  cairo_close_path(cr);
}

void softStar(cairo_t* cr, double cx, double cy, double outer, double inner, double roundness) {
  // Each point is a corner rounded towards the inner ring: a curve through the tip with its control points
  // pulled back by `roundness` of the edge.
  std::vector<std::pair<double, double>> v;
  for (int i = 0; i < 10; ++i) {
    // Starts straight up, since y grows downwards, and steps 36 degrees, with even points on the
    // outer ring and odd ones on the inner.
    const double a = -M_PI / 2 + i * M_PI / 5;
    const double r = i % 2 ? inner : outer;
    v.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_new_sub_path(cr);
  auto lerp = [](std::pair<double, double> a, std::pair<double, double> b, double t) {
    return std::pair<double, double>{a.first + (b.first - a.first) * t, a.second + (b.second - a.second) * t};
  };
  for (int i = 0; i < 10; ++i) {
    const auto& prev = v[(i + 9) % 10];
    const auto& cur = v[i];
    const auto& next = v[(i + 1) % 10];
    // The curve begins and ends this share of the way along the two edges. At 0 the corners are
    // sharp, and at 0.5 neighbouring curves meet in the middle of an edge, so keep it within that
    // range.
    const auto a = lerp(cur, prev, roundness), b = lerp(cur, next, roundness);
    if (i == 0)
      cairo_move_to(cr, a.first, a.second);
    else
      cairo_line_to(cr, a.first, a.second);
    // Both control points sit on the corner, which draws the curve towards it without reaching it:
    // halfway along it is at (a + 6 * cur + b) / 8. The inner corners are rounded in the same way.
    cairo_curve_to(cr, cur.first, cur.second, cur.first, cur.second, b.first, b.second);
  }
  cairo_close_path(cr);
}

// Shrinks in proportion and never enlarges: text 200 wide at size 40 gets size 30 for a width of
// 150. This takes width to grow evenly with size.
double fittedSize(cairo_t* cr, std::string_view text, double w, double size, std::string_view family) {
  const double tw = ui::textWidth(cr, text, size, family);
  return tw > w ? size * w / tw : size;
}

void candyPanel(cairo_t* cr, double x, double y, double w, double h, double headerH, Rgb rimTop,
                Rgb rimBottom) {
  // A fifth of the shorter side, up to 34. The layers inside use r - 3, r - 8 and r - 12 to stay
  // parallel to the rim, and the last is positive only when both sides are over 60.
  const double r = std::min(34.0, std::min(w, h) * 0.2);
  // Shadow, rim with its own gloss, then the cream inside below the header band.
  ui::roundedRect(cr, x + 2, y + 5, w - 4, h - 5, r);
  setColor(cr, {0.2, 0.05, 0.15}, 0.28);
  cairo_fill(cr);
  // Stops 4 short of the bottom, which leaves the shadow showing below while all of it stays
  // within h.
  ui::roundedRect(cr, x, y, w, h - 4, r);
  setColor(cr, darker(rimBottom, 0.45));
  cairo_fill(cr);
  ui::roundedRect(cr, x + 3, y + 3, w - 6, h - 10, r - 3);
  ui::vgradient(cr, y + 3, y + h - 7, rimTop, rimBottom);
  cairo_fill(cr);
  ui::roundedRect(cr, x + 8, y + 6, w - 16, std::min(headerH * 0.55, h * 0.3), r - 8);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y + 6, 0, y + 6 + headerH * 0.55);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.55);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.05);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Candy dots along the rim at the sides, clear of the title in the middle of the header.
  for (double dy = headerH * 0.5; dy < h - 16; dy += 17) {
    for (const double dx : {7.0, w - 7.0}) {
      circlePath(cr, x + dx, y + dy, 2.2);
      setColor(cr, {1, 1, 1}, 0.55);
      cairo_fill(cr);
    }
  }
  for (const double dx : {24.0, 38.0, w - 38.0, w - 24.0}) {
    circlePath(cr, x + dx, y + headerH * 0.45,
               dx < w / 2 ? (dx < 30 ? 3.0 : 2.0) : (dx > w - 30 ? 3.0 : 2.0));
    setColor(cr, {1, 1, 1}, 0.6);
    cairo_fill(cr);
  }
  const double ix = x + 14, iy = y + headerH, iw = w - 28, ih = h - headerH - 18;
  // A panel with little room under its header stays a plain glossy rim with no cream.
  if (ih > 4) {
    ui::roundedRect(cr, ix, iy - 1.5, iw, ih + 3, r - 12);
    setColor(cr, darker(rimBottom, 0.35), 0.55);
    cairo_fill(cr);
    ui::roundedRect(cr, ix, iy, iw, ih, r - 12);
    ui::vgradient(cr, iy, iy + ih, hex("#FFFDF5"), hex("#FFEFD2"));
    cairo_fill(cr);
    // A soft inner shadow under the top edge, so the inside reads as set into the rim.
    cairo_save(cr);
    ui::roundedRect(cr, ix, iy, iw, ih, r - 12);
    cairo_clip(cr);
    cairo_pattern_t* s = cairo_pattern_create_linear(0, iy, 0, iy + 10);
    cairo_pattern_add_color_stop_rgba(s, 0, 0.55, 0.3, 0.2, 0.25);
    cairo_pattern_add_color_stop_rgba(s, 1, 0.55, 0.3, 0.2, 0);
    cairo_set_source(cr, s);
    cairo_paint(cr);
    cairo_pattern_destroy(s);
    cairo_restore(cr);
  }
}

void candyTitle(cairo_t* cr, std::string_view text, double w, double h, Rgb top, Rgb bottom, Rgb outline) {
  const double outlineW = h * 0.11;
  double size = h * 0.92;
  // Leaves room for the outline on both sides. The measuring font is the default family of
  // fittedSize, so it must stay the one selected below.
  size = fittedSize(cr, text, w - 2 * outlineW - 2, size);
  cairo_save(cr);
  ui::selectFont(cr, "Comic Neue", size);
  const std::string t(text);
  cairo_text_extents_t e;
  cairo_text_extents(cr, t.c_str(), &e);
  // Centred on the ink, so the outline and shadow stay inside the box.
  const double x = (w - e.width) / 2 - e.x_bearing;
  // The bearing is the distance from the baseline to the top of the ink, negative for letters
  // above it. The height is first reduced by the shadow's drop, so letters and shadow are centred
  // together.
  const double y = (h - outlineW * 0.6 - e.height) / 2 - e.y_bearing;
  cairo_move_to(cr, x, y + outlineW * 0.6);
  cairo_text_path(cr, t.c_str());
  setColor(cr, {0.15, 0.02, 0.1}, 0.35);
  cairo_set_line_width(cr, outlineW * 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, t.c_str());
  setColor(cr, outline);
  // Twice the wanted width, because the fill that follows covers the half of the line inside the
  // letters.
  cairo_set_line_width(cr, outlineW * 2);
  cairo_stroke_preserve(cr);
  ui::vgradient(cr, y + e.y_bearing, y + e.y_bearing + e.height, top, bottom);
  cairo_fill(cr);
  // A thin light line on the upper half of each letter.
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, t.c_str());
  // The letters become the clip, so the pale rectangle shows only within them, down to 42 percent
  // of the ink height.
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, w, y + e.y_bearing + e.height * 0.42);
  setColor(cr, {1, 1, 1}, 0.28);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Matches the name exactly, including case. A new sheet needs its own line here as well as its
// table of painters.
const PainterTable& paintersOf(std::string_view module) {
  if (module == "FX") return fxPainters();
  if (module == "Cleaning") return cleaningPainters();
  if (module == "Education") return educationPainters();
  if (module == "GameDialogs") return dialogPainters();
  throw std::runtime_error("games: no painters for sheet " + std::string(module));
}

}  // namespace assetgen::games
