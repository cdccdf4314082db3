// The washing game's sheet: the progress bar and its tool icons, the four tools (a blue blower with its
// propeller and air stream, a yellow sponge, a green spray nozzle on a stretchable hose, a smiling sun),
// what sits on the animal (leaves, mud stains) and what the tools leave (soap bubbles, foam, drops, puffs),
// and the three accessories.
#include <cmath>

#include "games/Art.h"

namespace assetgen::games {

namespace {

using Pts = std::vector<std::pair<double, double>>;

const Rgb kBlowerBlue = hex("#3FA9F5");
const Rgb kNozzleGreen = hex("#5CC15A");
const Rgb kSpongeYellow = hex("#FFD54A");
const Rgb kSunYellow = hex("#FFD23F");

// ---- the bar --------------------------------------------------------------------------------------------

}  // namespace

// Two nested pills make the groove: the rim fills the box less half a unit, and the slot lies one
// unit further in, so a one-unit band of rim stays visible. The radii follow the heights to keep
// the ends round: for h 20 the rim is 19 high with radius 9.5, the slot 17 high with radius 8.5.
// The slot needs w and h above 3.
void barGroove(cairo_t* cr, double w, double h, const Groove& g) {
  ui::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, (h - 1) / 2);
  ui::vgradient(cr, 0, h, g.rimTop, g.rimBottom);
  cairo_fill(cr);
  ui::roundedRect(cr, 1.5, 1.5, w - 3, h - 3, (h - 3) / 2);
  ui::vgradient(cr, 1.5, h - 1.5, g.slotTop, g.slotBottom);
  cairo_fill(cr);
  // Light on the lower lip of the slot, so it reads as a groove.
  cairo_move_to(cr, 6, h - 2);
  cairo_line_to(cr, w - 6, h - 2);
  cairo_set_line_width(cr, 0.6);
  setColor(cr, {1, 1, 1}, 0.25);
  cairo_stroke(cr);
}

void barProgress(cairo_t* cr, double w, double h, Rgb top, Rgb bottom, bool bubbles) {
  // A radius of half the height turns the bar into a pill, with no inset, since no outline is
  // stroked round it.
  ui::roundedRect(cr, 0, 0, w, h, h / 2);
  ui::vgradient(cr, 0, h, top, bottom);
  cairo_fill(cr);
  // The gloss starts 3 units in from either end, so it clears the round caps, and covers about the
  // top third: for h 20 it is 6.4 high with radius 3.2.
  ui::roundedRect(cr, 3, 1, w - 6, h * 0.32, h * 0.16);
  setColor(cr, {1, 1, 1}, 0.5);
  cairo_fill(cr);
  if (!bubbles) return;
  Rng rng(seedOf("bar bubbles"));
  // The gap is drawn anew after each bubble, so the spacing is uneven but two centres are at least
  // 9 apart. A bar 100 wide gets 6 to 10 bubbles, between x 8 and 94; one of width 14 or less gets
  // none.
  for (double x = 8; x < w - 6; x += rng.uniform(9, 16)) {
    circlePath(cr, x, rng.uniform(h * 0.45, h * 0.7), rng.uniform(0.9, 1.9));
    setColor(cr, {1, 1, 1}, 0.45);
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
  }
}

namespace {

// A tool drawn small with a white edge, so it stands out riding on the bar.
void icon(cairo_t* cr, double w, double h, double artW, double artH,
          const std::function<void(cairo_t*, double, double)>& paint) {
  // The art goes to a surface of its own, measured in device pixels, so the small picture keeps
  // the target's full resolution when it is painted back.
  const double ds = ui::deviceScale(cr);
  // The edge is given in device pixels: 1.3 units at a device scale of 2 is 2.6, rounded to 3.
  const int edge = int(std::lround(1.3 * ds));
  // The smaller ratio keeps the art's proportions, and the 3.2 leaves 1.6 on either side for the
  // white edge. A 53 x 68 tool in a 30 x 30 box gets min(0.506, 0.394), so its height decides.
  const double k = std::min((w - 3.2) / artW, (h - 3.2) / artH);
  // Rounding up keeps a part-covered last row or column: at that 0.394 and a device scale of 2, 53
  // x 68 gives 41.8 x 53.6, so the surface is 42 x 54.
  const int pw = int(std::ceil(artW * k * ds)), ph = int(std::ceil(artH * k * ds));
  SurfacePtr art = makeSurface(pw, ph);
  {
    CairoPtr c = makeCairo(art.get());
    // From here the painter draws in its own artW x artH units; fit and device scale are both in
    // this one factor.
    cairo_scale(c.get(), k * ds, k * ds);
    paint(c.get(), artW, artH);
  }
  // Cairo may hold drawing back, so it has to be flushed before the surface's pixels are read
  // directly. The context is already gone by then, closed with the block above.
  cairo_surface_flush(art.get());
  const SurfacePtr stuck = ui::withSticker(art.get(), edge, {1, 1, 1}, 0, 0);
  // The size is read from the finished sticker and turned back into units, so whatever the edge
  // added is counted when the icon is centred.
  const double sw = width(stuck.get()) / ds, sh = height(stuck.get()) / ds;
  ui::paintSurface(cr, stuck.get(), (w - sw) / 2, (h - sh) / 2, sw, sh);
}

// ---- tools ----------------------------------------------------------------------------------------------

}  // namespace

void paintBlower(cairo_t* cr, double w, double h) {
  // Housing across the top (the fan's mouth at the left edge, where the propeller turns), the handle below
  // with a red trigger in front.
  const double sx = w / 58, sy = h / 84;
  // The shapes below use fixed numbers in a 58 x 84 box, and this scale fits them to the caller's.
  // A box of other proportions stretches the blower; the restore at the end undoes both the scale
  // and the later shift.
  cairo_save(cr);
  cairo_scale(cr, sx, sy);
  cairo_new_path(cr);
  cairo_move_to(cr, 30, 29);
  cairo_curve_to(cr, 29, 46, 27, 62, 30, 78);
  cairo_curve_to(cr, 31, 82, 43, 83, 46, 79);
  cairo_curve_to(cr, 47, 62, 48, 46, 47, 29);
  cairo_close_path(cr);
  flatFill(cr, hex("#2B6FB0"), 1.4);
  for (int i = 0; i < 3; ++i) {
    cairo_move_to(cr, 31.5, 52 + i * 8);
    cairo_line_to(cr, 45, 52 + i * 8);
    cairo_set_line_width(cr, 1.4);
    setColor(cr, hex("#1B4C7D"), 0.7);
    cairo_stroke(cr);
  }
  ui::roundedRect(cr, 25, 38, 7, 12, 3);
  flatFill(cr, hex("#F0453A"), 1.1);
  // The housing: wide at the mouth, rounded at the back; the mouth is centred where the propeller turns.
  cairo_translate(cr, 0, 3.2);
  // The shift above moves everything from here on down by 3.2, so the mouth drawn at y 15.5 ends
  // up at 18.7. The bar-blow icon uses that 18.7 to place its propeller, so the two numbers must
  // change together.
  cairo_new_path(cr);
  cairo_move_to(cr, 6, 3);
  cairo_curve_to(cr, 20, 5, 34, 5, 46, 6);
  cairo_curve_to(cr, 58, 7, 58, 30, 46, 31);
  cairo_curve_to(cr, 34, 32, 20, 32, 6, 28);
  cairo_close_path(cr);
  flatFill(cr, kBlowerBlue, 1.5);
  // White band and vents at the back.
  ui::roundedRect(cr, 16, 6.5, 6, 22, 2.5);
  setColor(cr, {1, 1, 1}, 0.9);
  cairo_fill(cr);
  for (int i = 0; i < 3; ++i) {
    ui::roundedRect(cr, 33 + i * 5.5, 11, 2.6, 14, 1.3);
    setColor(cr, hex("#1B4C7D"), 0.65);
    cairo_fill(cr);
  }
  // The mouth: a dark ring the propeller sits in front of.
  ellipsePath(cr, 6, 15.5, 5, 14);
  flatFill(cr, hex("#1F5E96"), 1.3, 0.2);
  ellipsePath(cr, 5.2, 15.5, 2.6, 10.5);
  setColor(cr, hex("#0D2E4D"));
  cairo_fill(cr);
  cairo_restore(cr);
}

void paintPropeller(cairo_t* cr, double w, double h) {
  // Turns about (0.5, 0.59) of its box, so everything is drawn round that point.
  const double cx = w * 0.5, cy = h * 0.59, r = std::min({cx, cy, h - cy}) - 1.2;
  // The radius is the shortest way from the hub to an edge of the box, less 1.2 for the outline,
  // so no blade leaves the box at any angle of a turn. In a 47 x 43 box the hub is at (23.5,
  // 25.37), the bottom edge is nearest at 17.63, and r is 16.43.
  for (int i = 0; i < 4; ++i) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, i * M_PI / 2 + 0.35);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, r * 0.15, -r * 0.45, r * 0.55, -r * 0.62, r * 0.95, -r * 0.28);
    cairo_curve_to(cr, r * 1.02, -r * 0.05, r * 0.6, r * 0.12, 0, 0);
    cairo_close_path(cr);
    // Cairo's restore brings back the axes but keeps the path, which is already stored in its
    // turned position. Filling after it means that flatFill works in the upright axes for all four
    // blades instead of turning with them.
    cairo_restore(cr);
    flatFill(cr, hex("#D6ECFA"), 1.1, hex("#4F7393"), 0.45);
  }
  // The blades all start at the hub's centre, so the cap comes last to cover the point where they
  // meet.
  circlePath(cr, cx, cy, r * 0.26);
  flatFill(cr, hex("#FFC83D"), 1.1, hex("#A66B00"), 0.6);
}

void paintNozzle(cairo_t* cr, double w, double h) {
  // The spray head faces left at the height the drops leave; the handle comes down to where the hose
  // joins, at (37.5, 66) of the 53 x 68 box.
  const double sx = w / 53, sy = h / 68;
  // The numbers below belong to the 53 x 68 box and are scaled to w x h as a whole, line widths
  // included.
  cairo_save(cr);
  cairo_scale(cr, sx, sy);
  cairo_new_path(cr);
  cairo_move_to(cr, 31, 24);
  cairo_curve_to(cr, 31, 40, 32, 54, 33, 66);
  // The foot runs from x 33 to 42 at y 66, and its middle is the 37.5 at which the hose joins.
  // Moving the foot moves that joint.
  cairo_line_to(cr, 42, 66);
  cairo_curve_to(cr, 44, 52, 46, 38, 48, 22);
  cairo_close_path(cr);
  flatFill(cr, darker(kNozzleGreen, 0.1), 1.4);
  for (int i = 0; i < 3; ++i) {
    cairo_move_to(cr, 33, 40 + i * 7);
    cairo_line_to(cr, 45, 40 + i * 7);
    cairo_set_line_width(cr, 1.2);
    setColor(cr, darker(kNozzleGreen, 0.5), 0.6);
    cairo_stroke(cr);
  }
  // The trigger lever in front of the handle.
  cairo_new_path(cr);
  cairo_move_to(cr, 30, 26);
  cairo_curve_to(cr, 22, 30, 20, 40, 23, 48);
  cairo_line_to(cr, 27, 47);
  cairo_curve_to(cr, 26, 40, 28, 33, 32, 31);
  cairo_close_path(cr);
  flatFill(cr, hex("#FFC83D"), 1.1, hex("#A66B00"), 0.3);
  // Barrel and body.
  ui::roundedRect(cr, 9, 9, 34, 11, 4);
  flatFill(cr, kNozzleGreen, 1.4);
  // The body spans y 5 to 27, so drawn here it hides the top of the handle, the upper corner of
  // the trigger and the back end of the barrel, and the parts look like one piece.
  ui::roundedRect(cr, 27, 5, 24, 22, 7);
  flatFill(cr, kNozzleGreen, 1.5);
  ui::roundedRect(cr, 32, 9, 14, 4, 2);
  setColor(cr, {1, 1, 1}, 0.55);
  cairo_fill(cr);
  // The spray head: a round rose with holes, facing left.
  ellipsePath(cr, 7, 14.5, 5.5, 12);
  flatFill(cr, hex("#B0C4CE"), 1.3, hex("#4D6470"), 0.4);
  // Five holes, 4.2 apart and centred on the head: y runs from 6.1 to 22.9, inside the ellipse's
  // 2.5 to 26.5.
  for (int i = -2; i <= 2; ++i) {
    circlePath(cr, 5.6, 14.5 + i * 4.2, 0.9);
    setColor(cr, hex("#37474F"));
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void paintSponge(cairo_t* cr, double w, double h) {
  const double sx = w / 65, sy = h / 88;
  cairo_save(cr);
  cairo_scale(cr, sx, sy);
  const Pts body = {{10, 6},  {32, 3},  {55, 6},  {61, 20}, {59, 44}, {61, 68},
                    {55, 83}, {32, 85}, {10, 83}, {4, 66},  {6, 44},  {4, 20}};
  // The outline is laid three times, for the fill, the clip and the last stroke, because cairo
  // drops the path once it is filled, stroked or clipped.
  smoothClosed(cr, body);
  flatFill(cr, kSpongeYellow, 1.6, hex("#B57F00"), 0.3);
  // A green scouring layer on the back edge.
  cairo_save(cr);
  // The clip lets a plain rectangle serve as the green layer: its outer side takes the wavy edge
  // of the sponge.
  smoothClosed(cr, body);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, 13, 88);
  setColor(cr, hex("#66BB55"));
  cairo_fill(cr);
  cairo_move_to(cr, 13, 0);
  cairo_line_to(cr, 13, 88);
  cairo_set_line_width(cr, 1.2);
  setColor(cr, hex("#3C7A2E"));
  cairo_stroke(cr);
  cairo_restore(cr);
  // The green layer has covered the inner half of the outline on its side, so the outline is
  // stroked again. This has to follow the restore, or the clip would cut off the stroke's outer
  // half.
  smoothClosed(cr, body);
  cairo_set_line_width(cr, 1.6);
  setColor(cr, hex("#B57F00"));
  cairo_stroke(cr);
  Rng rng(seedOf("sponge pores"));
  for (int i = 0; i < 17; ++i) {
    // The pores keep clear of the green layer: the leftmost centre is 19 and the largest radius
    // 3.6, so none reaches below x 15.4, while the layer and its dividing line end at 13.6.
    const double x = rng.uniform(19, 55), y = rng.uniform(10, 78), r = rng.uniform(1.6, 3.6);
    ellipsePath(cr, x, y, r, r * rng.uniform(0.7, 1.0), rng.uniform(0, M_PI));
    setColor(cr, hex("#D9A21B"));
    cairo_fill(cr);
    // The darker, smaller ellipse sits a little down and to the right, which leaves more of the
    // lighter one showing at the upper left and makes the pore look hollow.
    ellipsePath(cr, x + r * 0.2, y + r * 0.25, r * 0.7, r * 0.55, 0);
    setColor(cr, hex("#B57F00"), 0.6);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void paintSun(cairo_t* cr, double w, double h, bool corona) {
  const double cx = w / 2, cy = h / 2;
  // The disc is sized by the shorter side, so it stays a circle in a wide box; with the corona it
  // is smaller, which leaves the rays more room.
  const double disc = std::min(w, h) * (corona ? 0.32 : 0.36);
  if (corona) {
    // Twelve rays on an oval ring, long and short in turn, filling the wide box.
    cairo_new_path(cr);
    // The ring is one closed outline of 24 points, 15 degrees apart, starting straight up. Even
    // points are ray tips and odd ones the valleys between them.
    const int n = 24;
    for (int i = 0; i < n; ++i) {
      const double a = -M_PI / 2 + i * 2 * M_PI / n;
      const double reach = i % 2 ? 0.64 : (i % 4 ? 0.86 : 1.0);
      // Valleys lie on a circle 1.18 discs out, while tips follow the box's half sizes less 1.5
      // for the outline. For 120 x 100 the disc is 32 and a valley 37.8 from the centre; the top
      // tip (i 0) reaches 48.5 up, and the next one (i 2) uses 0.86 of both half sizes, 50.3 and
      // 41.7.
      const double rx = i % 2 ? disc * 1.18 : (w / 2 - 1.5) * reach,
                   ry = i % 2 ? disc * 1.18 : (h / 2 - 1.5) * reach;
      const double x = cx + rx * std::cos(a), y = cy + ry * std::sin(a);
      if (i == 0)
        cairo_move_to(cr, x, y);
      else
        cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    flatFill(cr, hex("#FFA726"), 1.4, hex("#C2410C"), 0.25);
  } else {
    // Without the corona the rays are eight loose triangles that start just outside the disc. In
    // the 60 x 60 art of the bar icon the disc is 21.6, a ray's base lies at 22.7 and its tip at
    // 29.
    for (int i = 0; i < 8; ++i) {
      const double a = i * M_PI / 4;
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_rotate(cr, a);
      cairo_new_path(cr);
      cairo_move_to(cr, disc * 1.05, -disc * 0.28);
      cairo_line_to(cr, std::min(w, h) / 2 - 1, 0);
      cairo_line_to(cr, disc * 1.05, disc * 0.28);
      cairo_close_path(cr);
      cairo_restore(cr);
      flatFill(cr, hex("#FFA726"), 1.0, hex("#C2410C"), 0);
    }
  }
  circlePath(cr, cx, cy, disc);
  flatFill(cr, kSunYellow, std::max(1.0, disc * 0.06), hex("#D9790B"), 0.5);
  // Too small a disc gets no face: that is a shorter side under 31.25 with the corona, or under
  // about 27.8 without. The size counts in the painter's own units, so the bar icon, painted as 60
  // x 60 and shrunk afterwards, does have one.
  if (disc < 10) return;
  // A friendly face: closed happy eyes, a smile and rosy cheeks.
  const double e = disc * 0.34;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, disc * 0.09);
  setColor(cr, hex("#8A3B00"));
  for (const double s : {-1.0, 1.0}) {
    // cairo_arc and its twin draw a line from the current point if there is one, so a fresh path
    // keeps the eye a bare arc.
    cairo_new_path(cr);
    // Angles grow clockwise on screen because y points down. The negative arc runs backwards from
    // -0.2 over the top to the left side, so the eye arches upwards.
    cairo_arc_negative(cr, cx + s * e, cy - disc * 0.08, disc * 0.14, -0.2, M_PI + 0.2);
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  // This one runs forwards from 0.35 through the lowest point to the other side, which gives a
  // curve open at the top, the smile.
  cairo_arc(cr, cx, cy + disc * 0.1, disc * 0.36, 0.35, M_PI - 0.35);
  cairo_stroke(cr);
  for (const double s : {-1.0, 1.0}) {
    ellipsePath(cr, cx + s * disc * 0.58, cy + disc * 0.2, disc * 0.16, disc * 0.1);
    setColor(cr, hex("#FF6F61"), 0.55);
    cairo_fill(cr);
  }
}

void goalMark(cairo_t* cr, double w, double h) {
  // The radius comes from the width alone, so the mark needs a box at least as high as it is wide.
  circlePath(cr, w / 2, h / 2, w / 2 - 0.9);
  flatFill(cr, hex("#FFC21A"), 1.1, hex("#A35A00"), 0.5);
  softStar(cr, w / 2, h / 2 + 0.4, w * 0.3, w * 0.13, 0.12);
  setColor(cr, {1, 1, 1});
  cairo_fill(cr);
}

namespace {

void hairdryer(cairo_t* cr, double w, double h) {
  const double sx = w / 86, sy = h / 90;
  cairo_save(cr);
  // The numbers below belong to an 86 x 90 box, scaled to w x h.
  cairo_scale(cr, sx, sy);
  cairo_new_path(cr);
  cairo_move_to(cr, 46, 52);
  cairo_curve_to(cr, 46, 66, 47, 78, 50, 87);
  cairo_line_to(cr, 66, 87);
  cairo_curve_to(cr, 66, 76, 66, 64, 64, 52);
  cairo_close_path(cr);
  flatFill(cr, hex("#B24FD6"), 1.5);
  ui::roundedRect(cr, 44, 58, 6, 11, 3);
  flatFill(cr, hex("#FFC83D"), 1.1);
  // Nozzle, then the round body over it.
  cairo_new_path(cr);
  cairo_move_to(cr, 3, 22);
  cairo_line_to(cr, 34, 26);
  cairo_line_to(cr, 34, 46);
  cairo_line_to(cr, 3, 50);
  cairo_close_path(cr);
  flatFill(cr, hex("#E46FC8"), 1.5);
  ellipsePath(cr, 4.5, 36, 3, 14);
  setColor(cr, hex("#6A1B5A"));
  cairo_fill(cr);
  // The body spans x 26 to 84 and y 7 to 65, so it hides the nozzle's end at x 34 and the handle's
  // top at y 52. Drawn earlier, it would leave both joints showing.
  circlePath(cr, 55, 36, 29);
  flatFill(cr, hex("#E46FC8"), 1.6);
  circlePath(cr, 62, 36, 14);
  flatFill(cr, hex("#F7B2E6"), 1.2, hex("#9C3A86"), 0.2);
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4;
    // The eight spokes run from 4 to 11 units off the vent's centre, which leaves a clear middle
    // and a clear edge inside its radius of 14.
    cairo_move_to(cr, 62 + 4 * std::cos(a), 36 + 4 * std::sin(a));
    cairo_line_to(cr, 62 + 11 * std::cos(a), 36 + 11 * std::sin(a));
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, hex("#9C3A86"));
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void airStream(cairo_t* cr, double w, double h) {
  // Streaks leave the propeller on the right and thin out towards the left.
  const struct {
    // y is scaled to the box, bend and width are plain units, and start is the share of the width
    // at which the streak begins to show. The upper and lower streaks have opposite bends, so they
    // curve as mirror images.
    double y, bend, width, start;
  } lines[] = {{h * 0.25, -2.5, 2.6, 0.2}, {h * 0.5, 0.5, 3.4, 0.0}, {h * 0.76, 2.5, 2.6, 0.28}};
  for (const auto& l : lines) {
    cairo_pattern_t* g = cairo_pattern_create_linear(w * l.start, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.6, 0.92, 0.97, 1, 0.75);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 1);
    cairo_set_source(cr, g);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, l.width);
    // The ends stop 2 units short of the box because the round caps add half the line width, 1.7
    // on the thickest streak.
    cairo_move_to(cr, w * l.start + 2, l.y + l.bend);
    cairo_curve_to(cr, w * 0.45, l.y - l.bend, w * 0.7, l.y + l.bend * 0.5, w - 2, l.y);
    cairo_stroke(cr);
    // The context took its own reference when the pattern was set as source; this drops ours, and
    // without it each streak would leak a pattern.
    cairo_pattern_destroy(g);
  }
  // Two swirls in the stream.
  for (const double x : {w * 0.36, w * 0.64}) {
    cairo_new_path(cr);
    cairo_arc(cr, x, h * 0.5, h * 0.16, M_PI * 0.1, M_PI * 1.7);
    cairo_set_line_width(cr, 1.6);
    // The left swirl is fainter, in step with the streaks that fade that way.
    setColor(cr, {1, 1, 1}, x < w / 2 ? 0.45 : 0.75);
    cairo_stroke(cr);
  }
}

// A soft wisp of air or steam: a round head on the right and a tail that thins out to the left (the
// blower mirrors it to blow left; the steam turns it to rise tail first).
void wisp(cairo_t* cr, double w, double h, uint64_t seed) {
  Rng rng(seed);
  // The head is a circle of radius r that stops 0.8 short of the top, bottom and right edges. For
  // 40 x 20, r is 9.2 and its centre is at (30, 10).
  const double r = h / 2 - 0.8, hx = w - r - 0.8, cy = h / 2;
  // The seed decides nothing but this wave of the tail, 15 to 30 percent of the height; head and
  // shading are the same for every seed.
  const double wave = rng.uniform(0.15, 0.3) * h;
  cairo_new_path(cr);
  cairo_move_to(cr, 1.2, cy + wave * 0.3);
  cairo_curve_to(cr, w * 0.3, cy - wave, w * 0.55, cy - r * 0.6 - wave * 0.3, hx, cy - r);
  // The arc goes clockwise round the right side and links the upper curve, which ends at (hx, cy -
  // r), to the lower one, which leaves from (hx, cy + r).
  cairo_arc(cr, hx, cy, r, -M_PI / 2, M_PI / 2);
  cairo_curve_to(cr, w * 0.6, cy + r * 0.75, w * 0.3, cy + wave * 0.6, 1.2, cy + wave * 0.3);
  cairo_close_path(cr);
  // The fill below clears the path, so a copy is kept for the rim. It belongs to this function and
  // has to be destroyed after the stroke.
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(1, 0, w, 0);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.1);
  cairo_pattern_add_color_stop_rgba(g, 0.55, 1, 1, 1, 0.7);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.95);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_append_path(cr, path);
  cairo_pattern_t* rim = cairo_pattern_create_linear(1, 0, w, 0);
  // The rim starts fully clear at the tail, so the thin end has no hard outline.
  cairo_pattern_add_color_stop_rgba(rim, 0, 0.7, 0.8, 0.9, 0);
  cairo_pattern_add_color_stop_rgba(rim, 1, 0.7, 0.8, 0.9, 0.8);
  cairo_set_source(cr, rim);
  cairo_set_line_width(cr, std::min(1.2, h * 0.1));
  cairo_stroke(cr);
  cairo_pattern_destroy(rim);
  cairo_path_destroy(path);
  // A curl inside the head.
  if (h >= 12) {
    cairo_new_path(cr);
    cairo_arc(cr, hx - r * 0.1, cy + r * 0.05, r * 0.45, M_PI * 0.9, M_PI * 2.1);
    cairo_set_line_width(cr, 1);
    setColor(cr, hex("#B8CCE0"), 0.7);
    cairo_stroke(cr);
  }
}

void soapBubble(cairo_t* cr, double w, double h) {
  // The 1.2 leaves room for the rim, whose line reaches 0.65 beyond the radius.
  const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 1.2;
  circlePath(cr, cx, cy, r);
  // The gradient starts at 0.55 of the radius, and cairo carries the first stop inwards, so the
  // middle stays nearly clear and the colour gathers at the edge.
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, r * 0.55, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.85, 0.95, 1, 0.12);
  cairo_pattern_add_color_stop_rgba(g, 0.85, 0.75, 0.9, 1, 0.35);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.95, 0.98, 1, 0.85);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // A thin rainbow rim: blue at the top turning to pink below.
  cairo_pattern_t* rim = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
  cairo_pattern_add_color_stop_rgba(rim, 0, 0.45, 0.75, 1, 0.9);
  cairo_pattern_add_color_stop_rgba(rim, 0.5, 0.6, 0.95, 0.8, 0.8);
  cairo_pattern_add_color_stop_rgba(rim, 1, 1, 0.6, 0.85, 0.9);
  cairo_set_source(cr, rim);
  circlePath(cr, cx, cy, r);
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
  cairo_pattern_destroy(rim);
  shine(cr, cx - r * 0.38, cy - r * 0.42, r * 0.3, r * 0.16, -0.7, 0.95);
  circlePath(cr, cx + r * 0.45, cy + r * 0.45, r * 0.08);
  setColor(cr, {1, 1, 1}, 0.8);
  cairo_fill(cr);
}

// Foam: a clump of soap bubbles that reads as one white cloud.
void foam(cairo_t* cr, double w, double h, uint64_t seed) {
  Rng rng(seed);
  struct B {
    double x, y, r;
  };
  std::vector<B> bs;
  // The first bubble is the large one, a little below the middle; the seven added after it are
  // 0.45 to 0.8 of its size and spread round it.
  const double big = std::min(w, h) * 0.3;
  bs.push_back({w * 0.5, h * 0.55, big});
  for (int i = 0; i < 7; ++i) {
    const double r = big * rng.uniform(0.45, 0.8);
    const double a = rng.uniform(0, 2 * M_PI);
    // The margin of 1.5 holds the 1.1 of rim drawn later. The clamp needs its lower bound below
    // its upper one, which for the largest side bubble, 0.24 of the shorter side, means a side of
    // about 6 or more.
    const double x =
        std::clamp(w * 0.5 + std::cos(a) * (w * 0.5 - r - 1.5) * rng.uniform(0.6, 1.0), r + 1.5, w - r - 1.5);
    // The clamp matters here because the clump sits at 0.55 of the height: a bubble thrown
    // straight down could come 0.05 h too low, and is brought back to the margin.
    const double y = std::clamp(h * 0.55 + std::sin(a) * (h * 0.5 - r - 1.5) * rng.uniform(0.6, 1.0), r + 1.5,
                                h - r - 1.5);
    bs.push_back({x, y, r});
  }
  const Rgb rim = hex("#9ED4F0");
  // All the rims go down before any of the bodies. The bodies then cover the rims between
  // neighbours, and the blue remains round the outside of the clump; a single pass would outline
  // every bubble.
  for (const B& b : bs) {
    circlePath(cr, b.x, b.y, b.r + 1.1);
    setColor(cr, rim);
    cairo_fill(cr);
  }
  for (const B& b : bs) {
    circlePath(cr, b.x, b.y, b.r);
    cairo_pattern_t* g =
        cairo_pattern_create_radial(b.x - b.r * 0.3, b.y - b.r * 0.35, b.r * 0.1, b.x, b.y, b.r);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(g, 0.75, 0.95, 0.98, 1);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.84, 0.93, 0.99);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  // Small bubble rings on the clump.
  for (int i = 0; i < 4; ++i) {
    // Index 0 is the large middle bubble, so the rings go on the first four of the seven round it.
    const B& b = bs[size_t(1 + i)];
    circlePath(cr, b.x + b.r * 0.2, b.y + b.r * 0.1, b.r * 0.32);
    cairo_set_line_width(cr, 0.8);
    setColor(cr, rim, 0.9);
    cairo_stroke(cr);
    circlePath(cr, b.x + b.r * 0.1, b.y, b.r * 0.09);
    setColor(cr, {1, 1, 1});
    cairo_fill(cr);
  }
}

// ---- leaves ---------------------------------------------------------------------------------------------

struct LeafLook {
  Rgb body;
  // The kind picks the outline: Maple and Ginkgo go to polarOutline, the others to leafOutline.
  enum Kind { Oval, Maple, Narrow, Oak, Heart, Ginkgo } kind;
  // Enters the exponent that Oval and Narrow share; those two differ in nothing else but the box
  // they are drawn in.
  double tip;  // how pointed (0 round .. 1 sharp)
};

// The outline from the stem (bottom centre) round to the tip (top) and back, in the box.
Pts leafOutline(const LeafLook& look, double w, double h) {
  const double stem = h * 0.12;  // room for the stem below the blade
  const double bx = w / 2, by = h - stem, top = 1.5, len = by - top;
  Pts right, left;
  const int n = 40;
  for (int i = 0; i <= n; ++i) {
    const double t = double(i) / n;  // 0 at the base, 1 at the tip
    // The half width at this height, as a share from 0 to 1 of what the box allows.
    double half = 0;
    switch (look.kind) {
      case LeafLook::Oval:
      case LeafLook::Narrow:
        // A larger exponent thins both ends: tip 0.3 gives 0.88 and tip 0.9 gives 1.24. The inner
        // power puts the widest place at t 0.46, a little below the middle. M_PI is just under pi,
        // so the sine at the tip is a tiny positive number and pow gets no negative base.
        half = std::pow(std::sin(M_PI * std::pow(t, 0.9)), 0.7 + look.tip * 0.6);
        break;
      case LeafLook::Oak:
        // The cosine swings the width between 0.56 and 1 of the plain curve and peaks at t 2/7,
        // 4/7 and 6/7, which makes three lobes a side.
        half = std::pow(std::sin(M_PI * t), 0.7) * (0.78 + 0.22 * std::cos(2 * M_PI * 3.5 * t));
        break;
      case LeafLook::Heart:
        // The power of 0.75 moves the widest place down to t 0.4, and the low exponent makes the
        // leaf broaden quickly. The last factor takes up to a quarter off near the base and has
        // faded out by the middle.
        half = std::pow(std::sin(M_PI * std::pow(t, 0.75)), 0.55) * (1 - 0.25 * std::exp(-t * 14));
        break;
      default:
        half = std::sin(M_PI * t);
    }
    const double x = half * (w / 2 - 1.5);
    const double y = by - t * len;
    right.emplace_back(bx + x, y);
    left.emplace_back(bx - x, y);
  }
  Pts out = right;
  // The left side is added from top to bottom to carry the outline on. Its first and last points
  // are left out, since the width there is 0 and the right side already has them: 41 points and 39
  // make 80.
  for (int i = n - 1; i >= 1; --i) out.push_back(left[size_t(i)]);
  return out;
}

// Maple and ginkgo grow from the stem like a hand or a fan. Outline in the box, the stem's foot at
// (w / 2, 0.8 h).
Pts polarOutline(const LeafLook& look, double w, double h) {
  Pts out;
  if (look.kind == LeafLook::Maple) {
    // Five pointed lobes with teeth: the right half from the stem up to the top point, then mirrored.
    const Pts right = {{0.06, 0.62},  {0.3, 0.5},    {0.76, 0.56},  {0.52, 0.3},  {0.64, 0.2},
                       {0.46, 0.12},  {0.98, -0.1},  {0.78, -0.26}, {0.88, -0.5}, {0.6, -0.42},
                       {0.56, -0.64}, {0.26, -0.36}, {0.3, -0.74},  {0.12, -0.66}};
    // Turns lobe coordinates into the box: x from -1 to 1 spans the width less 1.5 a side, and y
    // from -1 (top) to 0.62 spans 1.5 to 0.8 h. The 1.62 is that range, so it must change if the
    // first point's 0.62 does.
    auto place = [&](double x, double y) {
      return std::pair<double, double>{w / 2 + x * (w / 2 - 1.5), 1.5 + (y + 1) / 1.62 * (h * 0.8 - 1.5)};
    };
    for (const auto& [x, y] : right) out.push_back(place(x, y));
    out.push_back(place(0, -1));
    // The same points with x negated, taken backwards so that the outline runs on down the left
    // side without crossing itself.
    for (auto it = right.rbegin(); it != right.rend(); ++it) out.push_back(place(-it->first, it->second));
    return out;
  }
  const double sx = w / 2, sy = h * 0.8;
  const double spread = M_PI / 3;  // half the fan's angle
  // The fan takes the largest radius that fits both the height above the foot and the width at its
  // outer angle. For 60 x 60 those are 46.5 and 32.9, so the width decides.
  const double R = std::min(sy - 1.5, (w / 2 - 1.5) / std::sin(spread));
  // First and last points lie 1.5 to either side of the foot, which gives the fan a base 3 wide
  // instead of a sharp point.
  out.emplace_back(sx + 1.5, sy);
  const int n = 36;
  for (int i = 0; i <= n; ++i) {
    const double u = double(i) / n;
    // The edge is walked from right to left, from 30 degrees above the horizontal on one side to
    // the same on the other.
    const double a = -M_PI / 2 + spread - u * 2 * spread;
    // A dip in the middle of the edge, 20 percent deep at u 0.5 and gone within a short way on
    // either side. The next line adds five shallow ripples that peak at 1, so r stays within R.
    const double notch = 1 - 0.2 * std::exp(-std::pow((u - 0.5) * 14, 2));
    const double r = R * notch * (0.97 + 0.03 * std::sin(u * 2 * M_PI * 5));
    out.emplace_back(sx + r * std::cos(a), sy + r * std::sin(a));
  }
  out.emplace_back(sx - 1.5, sy);
  return out;
}

void leaf(cairo_t* cr, double w, double h, const LeafLook& look) {
  const bool polar = look.kind == LeafLook::Maple || look.kind == LeafLook::Ginkgo;
  const Pts outline = polar ? polarOutline(look, w, h) : leafOutline(look, w, h);
  const Rgb rim = darker(look.body, 0.45);
  // The stem, under the blade.
  const double baseY = polar ? h * 0.8 : h - h * 0.12;
  // The stem starts 3 units above the foot, and the blade drawn afterwards hides the overlap.
  cairo_move_to(cr, w / 2, baseY - 3);
  cairo_curve_to(cr, w / 2, h - 4, w / 2 + 1.5, h - 2.5, w / 2 + 2.5, h - 1.5);
  cairo_set_line_width(cr, 2.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColor(cr, rim);
  cairo_stroke(cr);
  cairo_new_path(cr);
  for (size_t i = 0; i < outline.size(); ++i)
    (i ? cairo_line_to : cairo_move_to)(cr, outline[i].first, outline[i].second);
  cairo_close_path(cr);
  flatFill(cr, look.body, 1.4, rim, 0.3);
  // Veins: the midrib and pairs of side veins, a little lighter than the blade.
  cairo_save(cr);
  // The outline is laid again as a clip, so the veins can be drawn at rough lengths and end at the
  // blade's edge.
  cairo_new_path(cr);
  for (size_t i = 0; i < outline.size(); ++i)
    (i ? cairo_line_to : cairo_move_to)(cr, outline[i].first, outline[i].second);
  cairo_close_path(cr);
  cairo_clip(cr);
  const Rgb vein = mix(look.body, darker(look.body, 0.5), 0.55);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColor(cr, vein, 0.85);
  if (polar) {
    const bool maple = look.kind == LeafLook::Maple;
    const int rays = maple ? 5 : 9;
    for (int i = 0; i < rays; ++i) {
      // Spreads the rays evenly about straight up: 1.95 radians to either side for the maple,
      // whose side lobes point below the horizontal, and about 0.89 for the ginkgo, inside its
      // fan's 1.05.
      const double a = -M_PI / 2 + (double(i) / (rays - 1) - 0.5) * (maple ? 2 * 1.95 : 2 * M_PI / 3 * 0.85);
      cairo_move_to(cr, w / 2, baseY);
      cairo_line_to(cr, w / 2 + std::cos(a) * w * (maple ? 0.4 : 0.45),
                    baseY + std::sin(a) * h * (maple ? 0.62 : 0.66));
      cairo_set_line_width(cr, 1.1);
      cairo_stroke(cr);
    }
  } else {
    const double top = 3, bottom = baseY;
    cairo_move_to(cr, w / 2, bottom);
    cairo_line_to(cr, w / 2, top + (bottom - top) * 0.08);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    for (int i = 1; i <= 4; ++i) {
      // The pairs sit at 0.33, 0.50, 0.67 and 0.84 of the way up; each vein starts 3 below that
      // height at the midrib and ends 5 above it.
      const double y = bottom - (bottom - top) * (0.16 + 0.17 * i);
      for (const double s : {-1.0, 1.0}) {
        cairo_move_to(cr, w / 2, y + 3);
        cairo_curve_to(cr, w / 2 + s * w * 0.12, y, w / 2 + s * w * 0.22, y - 2, w / 2 + s * w * 0.34, y - 5);
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
      }
    }
  }
  cairo_restore(cr);
}

// ---- stains and drops -----------------------------------------------------------------------------------

void stain(cairo_t* cr, double w, double h, uint64_t seed) {
  // Mud with a pale dried edge, so a stain shows on a dark coat as well as on a light one.
  Rng rng(seed);
  const Rgb mud = hex("#7A4A26"), rim = hex("#3A2210"), dried = hex("#D9B98C");
  // Under 16 units the stain is simplified: a thinner edge, fewer points, no side drops, and a
  // blob that fills more of the box.
  const bool tiny = std::min(w, h) < 16;
  const double edge = tiny ? 0.9 : 1.5;
  const double cx = w / 2, cy = h / 2;
  const double rx = w / 2 - edge - 0.6, ry = h / 2 - edge - 0.6;
  const double mainK = tiny ? 0.95 : 0.72;
  Pts blob;
  const int n = tiny ? 7 : 11;
  for (int i = 0; i < n; ++i) {
    // The shake of 0.15 either way is less than half the step between points, 0.57 for eleven and
    // 0.90 for seven, so the points keep their order and the outline does not fold over.
    const double a = i * 2 * M_PI / n + rng.uniform(-0.15, 0.15);
    const double r = mainK * rng.uniform(0.75, 1.0);
    blob.emplace_back(cx + std::cos(a) * rx * r, cy + std::sin(a) * ry * r);
  }
  struct Drop {
    double x, y, r;
  };
  std::vector<Drop> drops;
  if (!tiny) {
    const int count = rng.range(2, 4);
    for (int i = 0; i < count; ++i) {
      const double a = rng.uniform(0, 2 * M_PI);
      const double r = std::min(w, h) * rng.uniform(0.06, 0.1);
      // The drops sit close to the edge while the main blob stays within 0.72 of it, so a drop may
      // stand free or run into the blob.
      drops.push_back({cx + std::cos(a) * (rx - r), cy + std::sin(a) * (ry - r), r});
    }
  }
  auto shape = [&] {
    cairo_new_path(cr);
    smoothClosed(cr, blob);
    for (const Drop& d : drops) circlePath(cr, d.x, d.y, d.r);
  };
  // The pale edge is a wide stroke laid first. Half of it falls inside the shape and is covered by
  // the mud, so for an edge of 1.5 the line is 4.4 wide and 2.2 lies outside. The path is used up
  // by the stroke and has to be built again.
  shape();
  cairo_set_line_width(cr, edge * 2 + 1.4);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColor(cr, dried, 0.95);
  cairo_stroke(cr);
  shape();
  flatFill(cr, mud, 1.1, rim, 0.2);
  shine(cr, cx - rx * 0.25, cy - ry * 0.3, rx * 0.28, ry * 0.12, -0.5, 0.55);
}

void drop(cairo_t* cr, double w, double h, bool second) {
  // The round bottom takes its radius from the width and rests 1.2 above the lower edge; the
  // height left over goes to the point. For 12 x 18, r is 4.8 and the centre is at y 12.
  const double cx = w / 2, r = w / 2 - 1.2, cy = h - r - 1.2;
  cairo_new_path(cr);
  cairo_move_to(cr, cx, second ? 2.2 : 1.2);
  // The last control point lies straight above the end, so the side meets the half circle without
  // a corner.
  cairo_curve_to(cr, cx + r * 0.35, cy - r * 1.3, cx + r, cy - r * 0.6, cx + r, cy);
  cairo_arc(cr, cx, cy, r, 0, M_PI);
  cairo_curve_to(cr, cx - r, cy - r * 0.6, cx - r * 0.35, cy - r * 1.3, cx, second ? 2.2 : 1.2);
  cairo_close_path(cr);
  flatFill(cr, second ? hex("#3DB2F0") : hex("#62C8F5"), 1.0, hex("#1A6FA8"), 0.2);
  shine(cr, cx - r * 0.38, cy - r * 0.35, r * 0.22, r * 0.42, 0.3, 0.95);
}

void hose(cairo_t* cr, double w, double h) {
  // Shaded across only, so stretching it to any length keeps its look.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
  const Rgb edge = darker(kNozzleGreen, 0.45), mid = lighter(kNozzleGreen, 0.25);
  cairo_pattern_add_color_stop_rgb(g, 0, edge.r, edge.g, edge.b);
  cairo_pattern_add_color_stop_rgb(g, 0.35, mid.r, mid.g, mid.b);
  cairo_pattern_add_color_stop_rgb(g, 0.6, kNozzleGreen.r, kNozzleGreen.g, kNozzleGreen.b);
  cairo_pattern_add_color_stop_rgb(g, 1, edge.r, edge.g, edge.b);
  cairo_set_source(cr, g);
  // The fill runs the full height with no caps or end outlines, which would grow longer as the
  // hose is stretched.
  cairo_rectangle(cr, 0.5, 0, w - 1, h);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void emoji(cairo_t* cr, const Context& ctx, std::string_view name, double w, double h) {
  ui::drawEmoji(cr, ctx, name, 1, 1, w - 2, h - 2);
}

}  // namespace

const PainterTable& cleaningPainters() {
  // Built on the first call and kept until the program ends, so the reference handed out stays
  // good and later calls cost nothing.
  static const PainterTable t = [] {
    PainterTable p;
    p["bar-base"] = [](cairo_t* cr, const Context&, double w, double h) {
      barGroove(cr, w, h, {hex("#2C7DB5"), hex("#17507A"), hex("#0B2F49"), hex("#1F5B86")});
    };
    p["bar-progress"] = [](cairo_t* cr, const Context&, double w, double h) {
      barProgress(cr, w, h, hex("#9BF0FF"), hex("#1E9FE6"), true);
    };
    p["bar-target"] = [](cairo_t* cr, const Context&, double w, double h) { goalMark(cr, w, h); };
    p["bar-blow"] = [](cairo_t* cr, const Context&, double w, double h) {
      // The art is 80 wide: 22 for the blades that stick out on the left, then the blower's 58.
      icon(cr, w, h, 80, 84, [](cairo_t* c, double, double) {
        // The blower with its propeller, as the tool shows them together.
        cairo_save(c);
        cairo_translate(c, 22, 0);
        paintBlower(c, 58, 84);
        cairo_restore(c);
        cairo_save(c);
        // Puts the propeller's hub on the blower's mouth. Across, 22 + 1.5 is the hub's place and
        // 23.5 half of the 47 width, which gives 0; down, 18.7 is the mouth's height and 25.37 is
        // 0.59 of 43, which gives -6.67. Nothing is cut off at the top, since the blades reach up
        // only 16.4 from 18.7.
        cairo_translate(c, 22 + 1.5 - 23.5, 18.7 - 25.37);
        paintPropeller(c, 47, 43);
        cairo_restore(c);
      });
    };
    p["bar-rain"] = [](cairo_t* cr, const Context&, double w, double h) {
      // The art size is the painter's own design box, so nothing is stretched and icon alone does
      // the shrinking. The sponge below follows the same rule.
      icon(cr, w, h, 53, 68, [](cairo_t* c, double aw, double ah) { paintNozzle(c, aw, ah); });
    };
    p["bar-sponge"] = [](cairo_t* cr, const Context&, double w, double h) {
      icon(cr, w, h, 65, 88, [](cairo_t* c, double aw, double ah) { paintSponge(c, aw, ah); });
    };
    p["bar-sun"] = [](cairo_t* cr, const Context&, double w, double h) {
      icon(cr, w, h, 60, 60, [](cairo_t* c, double aw, double ah) { paintSun(c, aw, ah, false); });
    };
    p["blow-eff"] = [](cairo_t* cr, const Context&, double w, double h) { airStream(cr, w, h); };
    for (int i = 1; i <= 3; ++i)
      p["blow-p" + std::to_string(i)] = [i](cairo_t* cr, const Context&, double w, double h) {
        // The number is captured by value, because the painter runs long after the loop has ended,
        // and it gives each wisp a seed of its own.
        wisp(cr, w, h, seedOf("wisp", uint64_t(i)));
      };
    p["blow"] = [](cairo_t* cr, const Context&, double w, double h) { paintBlower(cr, w, h); };
    p["propeler"] = [](cairo_t* cr, const Context&, double w, double h) { paintPropeller(cr, w, h); };
    p["hairdryer"] = [](cairo_t* cr, const Context&, double w, double h) { hairdryer(cr, w, h); };
    p["bubble"] = [](cairo_t* cr, const Context&, double w, double h) { soapBubble(cr, w, h); };
    for (int i = 1; i <= 9; ++i)
      p["foam" + std::to_string(i)] = [i](cairo_t* cr, const Context&, double w, double h) {
        foam(cr, w, h, seedOf("foam", uint64_t(i)));
      };
    const LeafLook leaves[] = {
        {hex("#7CC242"), LeafLook::Oval, 0.6},   {hex("#F0772E"), LeafLook::Maple, 0},
        {hex("#B7CF3A"), LeafLook::Narrow, 0.9}, {hex("#F4C430"), LeafLook::Oval, 0.3},
        {hex("#C9742C"), LeafLook::Oak, 0.2},    {hex("#5DB14C"), LeafLook::Heart, 0.5},
        {hex("#F59A2E"), LeafLook::Oval, 0.8},   {hex("#F2D13C"), LeafLook::Ginkgo, 0},
        {hex("#E0503A"), LeafLook::Oval, 0.9},   {hex("#4FA64A"), LeafLook::Narrow, 0.7},
    };
    for (int i = 0; i < 10; ++i) {
      // The row in the table decides the name: rows 0 to 8 become leaf-001 to leaf-009 and the
      // tenth is plain leaf. Reordering the rows swaps the pictures.
      const std::string name = i < 9 ? "leaf-00" + std::to_string(i + 1) : "leaf";
      // A copy for the painter to keep, since the table goes away when this initialiser returns.
      const LeafLook look = leaves[i];
      p[name] = [look](cairo_t* cr, const Context&, double w, double h) { leaf(cr, w, h, look); };
    }
    p["rain-drop1"] = [](cairo_t* cr, const Context&, double w, double h) { drop(cr, w, h, false); };
    p["rain-drop2"] = [](cairo_t* cr, const Context&, double w, double h) { drop(cr, w, h, true); };
    p["rain"] = [](cairo_t* cr, const Context&, double w, double h) { paintNozzle(cr, w, h); };
    p["sponge"] = [](cairo_t* cr, const Context&, double w, double h) { paintSponge(cr, w, h); };
    for (int i = 1; i <= 8; ++i)
      p["stain" + std::to_string(i)] = [i](cairo_t* cr, const Context&, double w, double h) {
        stain(cr, w, h, seedOf("stain", uint64_t(i)));
      };
    p["sun-corona"] = [](cairo_t* cr, const Context&, double w, double h) { paintSun(cr, w, h, true); };
    p["water-hose-btm"] = [](cairo_t* cr, const Context&, double w, double h) { hose(cr, w, h); };
    p["uacc1"] = [](cairo_t* cr, const Context& c, double w, double h) { emoji(cr, c, "ribbon", w, h); };
    p["uacc2"] = [](cairo_t* cr, const Context& c, double w, double h) { emoji(cr, c, "top-hat", w, h); };
    p["uacc3"] = [](cairo_t* cr, const Context& c, double w, double h) { emoji(cr, c, "glasses", w, h); };
    return p;
  }();
  return t;
}

}  // namespace assetgen::games
