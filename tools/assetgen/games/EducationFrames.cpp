// The quiz's sheet: the answer tile, the question box (dark, so the white silhouette and the speaker show on
// it), the empty target, the equals sign, the true and false buttons, the clock face and hand, and the
// progress bar with its paw marker and stars. The bar's base is drawn light: the quiz tints it grey.
#include <cmath>

#include "games/Art.h"
#include "ui/Buttons.h"

namespace assetgen::games {

namespace {

const Rgb kCardRim = hex("#FF9F1C");

void card(cairo_t* cr, double x, double y, double w, double h, Rgb rim, Rgb top, Rgb bottom) {
  const double r = std::min(w, h) * 0.16;
  ui::roundedRect(cr, x + 0.5, y + 2.2, w - 1, h - 2.2, r);
  setColor(cr, {0.15, 0.1, 0.05}, 0.22);
  cairo_fill(cr);
  ui::roundedRect(cr, x, y, w, h - 2, r);
  ui::vgradient(cr, y, y + h, lighter(rim, 0.15), darker(rim, 0.15));
  cairo_fill(cr);
  const double b = std::max(3.0, w * 0.055);
  ui::roundedRect(cr, x + b, y + b, w - 2 * b, h - 2 - 2 * b, r - b * 0.7);
  ui::vgradient(cr, y + b, y + h - b, top, bottom);
  cairo_fill(cr);
  ui::roundedRect(cr, x + b + 2, y + b + 1.5, w - 2 * b - 4, (h - 2 * b) * 0.3, r - b);
  setColor(cr, {1, 1, 1}, 0.22);
  cairo_fill(cr);
}

void targetFrame(cairo_t* cr, double x, double y, double w, double h) {
  const double r = std::min(w, h) * 0.16;
  ui::roundedRect(cr, x + 1.5, y + 1.5, w - 3, h - 4, r);
  setColor(cr, {1, 1, 1}, 0.35);
  cairo_fill_preserve(cr);
  const double dash[] = {7, 5};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_set_line_width(cr, 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColor(cr, {1, 1, 1}, 0.95);
  cairo_stroke_preserve(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_set_line_width(cr, 1);
  setColor(cr, hex("#2E6B1F"), 0.45);
  cairo_stroke(cr);
  // A faint question mark says what goes here.
  ui::drawText(cr, "?", x + w / 2, y + h * 0.68, h * 0.5, {1, 1, 1}, 0.5, "Comic Neue", 0, {}, true);
}

void equals(cairo_t* cr, double w, double h) {
  for (const double y : {1.5, h / 2 + 1.5}) {
    ui::roundedRect(cr, 1.5, y, w - 3, h / 2 - 4, (h / 2 - 4) / 2);
    flatFill(cr, hex("#FFD23F"), 1.5, hex("#A3570B"), 0.5);
  }
}

void answerButton(cairo_t* cr, const Context& ctx, double w, double h, bool right) {
  using namespace ui::colors;
  const double r = std::min(w, h - 2) / 2 - 0.5;
  ui::discButton(cr, ctx, w / 2, r + 0.5, r, right ? green : red, right ? "check-bold" : "close-thick", 0.6);
}

void clockFace(cairo_t* cr, double w, double h) {
  const double cx = w / 2, cy = h / 2, R = w / 2 - 1;
  // Crown and two side buttons of a stopwatch, under the case.
  ui::roundedRect(cr, cx - 5, 0.5, 10, 6, 2);
  flatFill(cr, hex("#FF7043"), 1.0, 0.3);
  for (const double s : {-1.0, 1.0}) {
    cairo_save(cr);
    cairo_translate(cr, cx + s * R * 0.68, cy - R * 0.7);
    cairo_rotate(cr, s * M_PI / 4);
    ui::roundedRect(cr, -3, -4, 6, 6, 1.5);
    cairo_restore(cr);
    flatFill(cr, hex("#FF7043"), 1.0, 0.2);
  }
  circlePath(cr, cx, cy, R - 3);
  flatFill(cr, hex("#FF5A36"), 1.6, hex("#9C2A10"), 0.45);
  // The dial: white, wide enough for the red time sector the quiz lays on it (radius 28).
  circlePath(cr, cx, cy, 29.5);
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - 6, cy - 8, 2, cx, cy, 30);
  cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.9, 0.93, 0.96);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_line_width(cr, 1);
  setColor(cr, hex("#9C2A10"), 0.6);
  cairo_stroke(cr);
  for (int i = 0; i < 12; ++i) {
    const double a = i * M_PI / 6;
    const double r0 = i % 3 ? 25.5 : 23.5;
    cairo_move_to(cr, cx + r0 * std::sin(a), cy - r0 * std::cos(a));
    cairo_line_to(cr, cx + 27.5 * std::sin(a), cy - 27.5 * std::cos(a));
    cairo_set_line_width(cr, i % 3 ? 1.2 : 2.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, hex("#37474F"));
    cairo_stroke(cr);
  }
}

void clockHand(cairo_t* cr, double w, double h) {
  // Turns about its horizontal middle at 90 % of its height: the hub sits there, the tip at the top.
  const double cx = w / 2, pivot = h * 0.9;
  cairo_new_path(cr);
  cairo_move_to(cr, cx, 0.8);
  cairo_line_to(cr, cx + 1.6, pivot - 2);
  cairo_line_to(cr, cx - 1.6, pivot - 2);
  cairo_close_path(cr);
  flatFill(cr, hex("#263A4F"), 0.6, hex("#0E1A26"), 0);
  circlePath(cr, cx, pivot, w / 2 - 0.6);
  flatFill(cr, hex("#263A4F"), 0.6, hex("#0E1A26"), 0.3);
  circlePath(cr, cx, pivot, 1.1);
  setColor(cr, hex("#FFC83D"));
  cairo_fill(cr);
}

void progressStar(cairo_t* cr, double w, double h) {
  softStar(cr, w / 2, h / 2 + 0.8, w / 2 - 0.9, w * 0.22, 0.12);
  flatFill(cr, hex("#FFC928"), 0.9, hex("#A35A00"), 0.5);
}

void pawMarker(cairo_t* cr, const Context& ctx, double w, double h) {
  circlePath(cr, w / 2, h / 2, w / 2 - 0.8);
  flatFill(cr, {1, 1, 1}, 1.1, hex("#E07B00"), 0.2);
  ui::drawGlyph(cr, ctx, "paw", w / 2, h / 2 + 0.3, w * 0.64, hex("#F57C00"));
}

void speaker(cairo_t* cr, const Context& ctx, double w, double h) {
  // White on the dark question box, with a soft shadow to lift it.
  ui::drawGlyph(cr, ctx, "volume-high", w / 2 + 0.6, h / 2 + 1.6, h * 1.15, {0, 0, 0}, 0.3);
  ui::drawGlyph(cr, ctx, "volume-high", w / 2, h / 2, h * 1.15, {1, 1, 1});
}

}  // namespace

const PainterTable& educationPainters() {
  static const PainterTable t = [] {
    PainterTable p;
    p["answer-node"] = [](cairo_t* cr, const Context&, double w, double h) {
      card(cr, 1, 1, w - 2, h - 2, kCardRim, hex("#FFFFFF"), hex("#FFF4DC"));
    };
    p["question-node"] = [](cairo_t* cr, const Context&, double w, double h) {
      card(cr, 1, 1, w - 2, h - 2, hex("#6A4CC9"), hex("#4F7BE8"), hex("#2F4BB8"));
    };
    p["target-node"] = [](cairo_t* cr, const Context&, double w, double h) {
      targetFrame(cr, 1, 1, w - 2, h - 2);
    };
    p["true-false-question-node"] = [](cairo_t* cr, const Context&, double w, double h) {
      card(cr, 1, 1, w - 2, h - 2, kCardRim, hex("#FFFFFF"), hex("#FFF4DC"));
    };
    p["equals"] = [](cairo_t* cr, const Context&, double w, double h) { equals(cr, w, h); };
    p["true-answer"] = [](cairo_t* cr, const Context& c, double w, double h) {
      answerButton(cr, c, w, h, true);
    };
    p["false-answer"] = [](cairo_t* cr, const Context& c, double w, double h) {
      answerButton(cr, c, w, h, false);
    };
    p["sound-icon"] = [](cairo_t* cr, const Context& c, double w, double h) { speaker(cr, c, w, h); };
    p["clockBase"] = [](cairo_t* cr, const Context&, double w, double h) { clockFace(cr, w, h); };
    p["clockArrow"] = [](cairo_t* cr, const Context&, double w, double h) { clockHand(cr, w, h); };
    // Light greys and white, so the quiz's grey tint darkens it to a groove.
    p["bar-base"] = [](cairo_t* cr, const Context&, double w, double h) {
      barGroove(cr, w, h, {hex("#FFFFFF"), hex("#D9DEE3"), hex("#8E99A4"), hex("#C9D1D8")});
    };
    p["bar-progress"] = [](cairo_t* cr, const Context&, double w, double h) {
      barProgress(cr, w, h, hex("#FFE36E"), hex("#FF8F1F"), false);
    };
    p["bar-target"] = [](cairo_t* cr, const Context&, double w, double h) { goalMark(cr, w, h); };
    p["bar-position"] = [](cairo_t* cr, const Context& c, double w, double h) { pawMarker(cr, c, w, h); };
    p["progress-star"] = [](cairo_t* cr, const Context&, double w, double h) { progressStar(cr, w, h); };
    return p;
  }();
  return t;
}

}  // namespace assetgen::games
