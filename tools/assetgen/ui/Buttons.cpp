// The button factory (see Buttons.h).
#include "Buttons.h"

#include <algorithm>
#include <cmath>

namespace assetgen::ui {

// Paints a button as stacked layers, each fill covering part of the one before: contact shadow,
// dark rim, gradient face, gloss, and last the glyph with its own shadow. Discs and squares share
// the same body and differ in the box, the corner radius and the glyph placement. The two task
// makers wrap these painters in lambdas that copy their arguments, so a task can be run after the
// caller's values are gone.
void buttonBody(cairo_t* cr, double x, double y, double w, double h, double rad, const Palette& p) {
  const double s = std::min(w, h);
  // Rim and drop follow the shorter side, with floors for tiny buttons: a side of 100 gives 5.5
  // and 4, a side of 10 gives 1 and 0.6.
  const double rim = std::max(1.0, s * 0.055);
  const double drop = std::max(0.6, s * 0.04);
  // Contact shadow: the button seems to sit on the screen rather than float.
  roundedRect(cr, x + drop * 0.3, y + drop * 1.4, w - drop * 0.6, h - drop * 1.4, rad);
  setColor(cr, {0, 0, 0}, 0.22);
  cairo_fill(cr);
  // The body gives up the drop at its foot so the shadow shows. A disc of radius 50 gets a height
  // of 96, and roundedRect then limits its corners to 48.
  const double bh = h - drop;
  roundedRect(cr, x, y, w, bh, rad);
  setColor(cr, darker(p.bottom, 0.35));
  cairo_fill(cr);
  roundedRect(cr, x + rim, y + rim, w - 2 * rim, bh - 2 * rim, std::max(0.0, rad - rim));
  vgradient(cr, y + rim, y + bh - rim, p.top, p.bottom);
  cairo_fill(cr);
  // Gloss over the upper half.
  cairo_save(cr);
  roundedRect(cr, x + rim * 1.8, y + rim * 1.5, w - rim * 3.6, (bh - 2 * rim) * 0.48,
              std::max(0.0, rad - rim * 1.8));
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y + rim, 0, y + bh * 0.55);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.55);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.05);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
}

void discButton(cairo_t* cr, const Context& ctx, double cx, double cy, double r, const Palette& p,
                std::string_view glyph, double glyphScale) {
  buttonBody(cr, cx - r, cy - r, 2 * r, 2 * r, r, p);
  if (glyph.empty()) return;
  const double size = 2 * r * glyphScale;
  const double gy = cy - r * 0.04;
  drawGlyph(cr, ctx, glyph, cx, gy + r * 0.06, size, darker(p.bottom, 0.45), 0.55);
  drawGlyph(cr, ctx, glyph, cx, gy, size, {1, 1, 1});
}

void squareButton(cairo_t* cr, const Context& ctx, double x, double y, double w, double h, double rad,
                  const Palette& p, std::string_view glyph, double glyphScale) {
  buttonBody(cr, x, y, w, h, rad, p);
  if (glyph.empty()) return;
  const double size = std::min(w, h) * glyphScale;
  const double cx = x + w / 2, cy = y + h / 2 - std::min(w, h) * 0.04;
  drawGlyph(cr, ctx, glyph, cx, cy + size * 0.05, size, darker(p.bottom, 0.45), 0.55);
  drawGlyph(cr, ctx, glyph, cx, cy, size, {1, 1, 1});
}

void addDisc(TaskList& t, const Context& ctx, const std::string& rel, int w, int h, const Palette& p,
             const std::string& glyph, double glyphScale) {
  addPicture(t, ctx, rel, w, h, "disc1 " + glyph, [=](cairo_t* cr, const Context& c) {
    const double r = std::min(w, h) / 2.0;
    discButton(cr, c, w / 2.0, h / 2.0, r, p, glyph, glyphScale);
  });
}

void addSquare(TaskList& t, const Context& ctx, const std::string& rel, int w, int h, const Palette& p,
               const std::string& glyph, double glyphScale) {
  addPicture(t, ctx, rel, w, h, "square1 " + glyph, [=](cairo_t* cr, const Context& c) {
    // The half-unit inset on each side keeps the box inside the picture: 100 x 80 gives a 99 x 79
    // button with radius 22.4.
    squareButton(cr, c, 0.5, 0.5, w - 1.0, h - 1.0, std::min(w, h) * 0.28, p, glyph, glyphScale);
  });
}

}  // namespace assetgen::ui
