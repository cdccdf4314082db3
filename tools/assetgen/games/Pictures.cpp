// The pictures the mini-games load by file: the quiz's stroke brush, pie mask and next-mode cards, the
// washing game's sun glow and accessory panel, and the sorting game's tile, holder, habitats and their mask.
#include <cmath>

#include "Emoji.h"
#include "games/Art.h"
#include "games/Games.h"
#include "ui/Buttons.h"
#include "ui/Ui.h"

namespace assetgen::games {

namespace {

// Both prefixes are relative to the resource directory and end in a slash. Task output lists use
// them as they are, while the drawing code puts ctx's resDir and a slash in front.
const std::string kEdu = "Assets/Images/Games/Education/";
const std::string kSort = "Assets/Images/Games/Sorting/";

// ---- the quiz -------------------------------------------------------------------------------------------

// A soft white brush texture: dense in the middle, feathered at both edges, a little grain along its
// length. The pie's stroke repeats it, tinted red.
void brush(const Context& c) {
  // Drawn pixel by pixel at its final size, since the feathering is computed and needs no
  // oversampling.
  const int w = 32, h = 16;
  SurfacePtr s = makeSurface(w, h);
  uint32_t* p = pixels(s.get());
  const int st = stridePx(s.get());
  // The seed comes from a fixed word, so the grain is the same on each run and the file does not
  // change without a reason.
  Rng rng(seedOf("brush"));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Distance of the row's centre from the middle of the stroke, 0 at the middle and near 1 at
      // the edges. Row 0 gives |0.5 / 16 * 2 - 1| = 0.9375.
      const double across = std::abs((y + 0.5) / h * 2 - 1);
      // The factor 2.2 makes a plateau: row 0 gets 0.0625 * 2.2 = 0.14, row 3 gets 0.96, and rows
      // 4 to 11 pass 1 and are clamped to full strength.
      const double edge = std::clamp((1 - across) * 2.2, 0.0, 1.0);
      // The grain only takes away, at most 18 percent of a pixel's opacity, so the feathered edge
      // stays below the plateau.
      const double a = std::clamp(edge * rng.uniform(0.82, 1.0), 0.0, 1.0);
      const auto A = uint32_t(std::lround(a * 255));
      // Cairo keeps colour multiplied by alpha, so white at alpha A has A in all four bytes.
      // Writing 255 into the colour bytes would be invalid for a half-clear pixel.
      p[y * st + x] = (A << 24) | (A << 16) | (A << 8) | A;
    }
  // The pixels were written behind cairo's back, so it must be told before anything else reads the
  // surface through it.
  cairo_surface_mark_dirty(s.get());
  writePng(s.get(), c.resDir + "/" + kEdu + "brush.png");
}

// White shows, black hides: a disc centred in the picture. At the quiz's mask scale of 0.45 its radius is
// 124 x 0.45 = 56 units, inside the coarse pie's straight edges (about 70 units for its radius of 50); the
// clock shows the pie at half size, 28 units, within its white dial.
void pieMask(const Context& c) {
  const int size = 280;
  // Everything is drawn four times too large and averaged down at the end, which smooths the
  // disc's edge. The radius of 124 leaves 140 - 124 = 16 pixels of black on each side of the 280.
  SurfacePtr s = makeSurface(size * 4, size * 4);
  CairoPtr cr = makeCairo(s.get());
  // The whole surface is painted opaque first, because JPEG has no alpha and the mask must live in
  // brightness alone.
  cairo_set_source_rgb(cr.get(), 0, 0, 0);
  cairo_paint(cr.get());
  cairo_arc(cr.get(), size * 2, size * 2, 124 * 4, 0, 2 * M_PI);
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_fill(cr.get());
  cairo_surface_flush(s.get());
  const SurfacePtr out = downscale(s.get(), 4);
  writeJpeg(out.get(), c.resDir + "/" + kEdu + "mask.jpg", 95);
}

// An animal as a plain white shape, as the quiz's question box shows it.
void silhouette(cairo_t* cr, const Context& ctx, const std::string& animal, double x, double y, double w,
                double h, Rgb colour) {
  // The art is rendered at the pixel size it will really cover: a 58-unit box at a device scale of
  // 4 asks for 232 pixels. Rendering at 58 would blur it.
  const double ds = ui::deviceScale(cr);
  const SurfacePtr art = renderAnimal(ctx, animal, int(std::max(w, h) * ds));
  // The smaller ratio fits both sides and keeps the proportions. Art of 232 x 174 in a 58 x 58 box
  // gets k = 0.25, becomes 58 x 43.5 and is moved down 7.25 to sit in the middle.
  const double k = std::min(w / width(art.get()), h / height(art.get()));
  const double aw = width(art.get()) * k, ah = height(art.get()) * k;
  cairo_save(cr);
  cairo_translate(cr, x + (w - aw) / 2, y + (h - ah) / 2);
  cairo_scale(cr, k, k);
  setColor(cr, colour);
  // Only the art's alpha is used here; the colour comes from the source set just before, which is
  // what flattens the animal into one tone.
  cairo_mask_surface(cr, art.get(), 0, 0);
  cairo_restore(cr);
}

// The animal in its own colours, fitted and centred by the same arithmetic as silhouette. Keep the
// two in step, or the plain shape and the picture will sit differently in equal boxes.
void animal(cairo_t* cr, const Context& ctx, const std::string& name, double x, double y, double w,
            double h) {
  const double ds = ui::deviceScale(cr);
  const SurfacePtr art = renderAnimal(ctx, name, int(std::max(w, h) * ds));
  const double k = std::min(w / width(art.get()), h / height(art.get()));
  ui::paintSurface(cr, art.get(), x + (w - width(art.get()) * k) / 2, y + (h - height(art.get()) * k) / 2,
                   width(art.get()) * k, height(art.get()) * k);
}

// A card built back to front: a shadow dropped 1.5 units, the rim, then the face 3.5 units inside
// it. The corner radius is 18 percent of the shorter side, so 74 gives 13.3 outside and 10.3 for
// the face. A shorter side under about 17 would make the inner radius negative.
void tile(cairo_t* cr, double x, double y, double w, double h, Rgb rim, Rgb top, Rgb bottom) {
  const double r = std::min(w, h) * 0.18;
  ui::roundedRect(cr, x, y + 1.5, w, h, r);
  setColor(cr, {0.1, 0.05, 0.1}, 0.25);
  cairo_fill(cr);
  ui::roundedRect(cr, x, y, w, h, r);
  flatFill(cr, rim, 1.2, 0.2);
  ui::roundedRect(cr, x + 3.5, y + 3.5, w - 7, h - 7, r - 3);
  ui::vgradient(cr, y, y + h, top, bottom);
  cairo_fill(cr);
}

// The next-mode card: a big candy button with the coming mode pictured on it and a play sign below.
void nextCard(cairo_t* cr, const Context& ctx, const std::string& mode) {
  // The same size is given to addPicture for these cards; the two must change together, or the
  // drawing no longer fills its picture.
  const double w = 149, h = 172;
  // Any name other than the two tested takes the green palette and, below, the last branch. That
  // is how "next-tf" is handled.
  const ui::Palette pal = mode == "next-shadow"  ? ui::colors::purple
                          : mode == "next-sound" ? ui::colors::orange
                                                 : ui::colors::green;
  ui::buttonBody(cr, 1, 1, w - 2, h - 2, 30, pal);
  // The mode, as the quiz shows it.
  if (mode == "next-shadow") {
    // The first tile ends at (88, 90) and the second starts at (62, 56), so the later one overlaps
    // its lower right corner by 26 x 34 units. The order of the calls decides which lies on top.
    tile(cr, 14, 16, 74, 74, hex("#6A4CC9"), hex("#4F7BE8"), hex("#2F4BB8"));
    silhouette(cr, ctx, "Elephant", 22, 24, 58, 58, {1, 1, 1});
    // The answer tile holds its animal 8 units in from each edge: 62 + 8 = 70 across, 56 + 8 = 64
    // down, and 72 - 16 = 56 for the size.
    tile(cr, 62, 56, 72, 72, hex("#FF9F1C"), hex("#FFFFFF"), hex("#FFF4DC"));
    animal(cr, ctx, "Elephant", 70, 64, 56, 56);
  } else if (mode == "next-sound") {
    tile(cr, 14, 16, 74, 74, hex("#6A4CC9"), hex("#4F7BE8"), hex("#2F4BB8"));
    // The glyph is placed by its centre, not by a corner: the tile's middle is 14 + 37 = 51 across
    // and 16 + 37 = 53 down.
    ui::drawGlyph(cr, ctx, "volume-high", 51, 53, 56, {1, 1, 1});
    tile(cr, 62, 56, 72, 72, hex("#FF9F1C"), hex("#FFFFFF"), hex("#FFF4DC"));
    animal(cr, ctx, "Cow", 70, 64, 56, 56);
  } else {
    // One wide tile, centred with 24 units on either side (24 + 101 + 24 = 149). The two discs
    // below lie 28.5 units left and right of the middle at 74.5.
    tile(cr, 24, 12, 101, 84, hex("#FF9F1C"), hex("#FFFFFF"), hex("#FFF4DC"));
    animal(cr, ctx, "Frog", 34, 18, 81, 72);
    ui::discButton(cr, ctx, 46, 110, 22, ui::colors::green, "check-bold", 0.62);
    ui::discButton(cr, ctx, 103, 110, 22, ui::colors::red, "close-thick", 0.62);
  }
  // The play sign: this card starts the next game.
  circlePath(cr, w / 2, 146, 15);
  flatFill(cr, {1, 1, 1}, 1.4, darker(pal.bottom, 0.35), 0);
  // The triangle is moved 1.5 units to the right because its weight lies to the left of its box's
  // centre, so exact centring looks off.
  ui::drawGlyph(cr, ctx, "play", w / 2 + 1.5, 146, 24, darker(pal.bottom, 0.1));
}

// ---- the washing game -----------------------------------------------------------------------------------

void glow(cairo_t* cr, double w, double h) {
  // The gradient ends at half the shorter side, 48.5 units for the 97-unit picture. Beyond that
  // radius cairo repeats the last stop, which has alpha 0, so painting the whole surface leaves
  // the corners clear.
  cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, std::min(w, h) / 2);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.7, 1);
  cairo_pattern_add_color_stop_rgba(g, 0.35, 1, 0.82, 0.35, 0.75);
  cairo_pattern_add_color_stop_rgba(g, 0.7, 1, 0.6, 0.15, 0.25);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.5, 0.1, 0);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  // The context holds its own reference to the pattern, so dropping ours after painting frees
  // nothing still in use.
  cairo_pattern_destroy(g);
}

// Draws the disc first and the dots over it; all sizes follow from the shorter side.
void shadowPanel(cairo_t* cr, double w, double h) {
  // A soft dark disc that the accessory waits on, with a dotted ring so it reads as a place to take from.
  const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
  // The gradient begins at 60 percent of the radius and the first stop fills everything inside it.
  // For 168 units r is 84: the middle is even out to 50.4, the tone eases off to 77.3, and the
  // last 6.7 units fade to nothing.
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, r * 0.6, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.1, 0.05, 0.15, 0.42);
  cairo_pattern_add_color_stop_rgba(g, 0.8, 0.1, 0.05, 0.15, 0.32);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.1, 0.05, 0.15, 0);
  cairo_set_source(cr, g);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Dashes of almost no length become round dots once the round cap adds half the line width at
  // each end: dots about 4 units wide, one every 9.1. With the default butt cap they would be
  // hairlines.
  const double dash[] = {0.1, 9};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 4);
  cairo_arc(cr, cx, cy, r * 0.72, 0, 2 * M_PI);
  setColor(cr, {1, 1, 1}, 0.55);
  cairo_stroke(cr);
  // Dashing stays set on the context, so it is switched off for whatever is stroked next.
  cairo_set_dash(cr, nullptr, 0, 0);
}

// ---- the sorting game -----------------------------------------------------------------------------------

void sortTile(cairo_t* cr, double w, double h) {
  // Shadow, rim and face are stacked in that order. At a height of 96 the shadow reaches 95 and
  // the rim 93, so 2 units of shadow show below the tile.
  ui::roundedRect(cr, 1.5, 3, w - 3, h - 4, 16);
  setColor(cr, {0.1, 0.15, 0.3}, 0.25);
  cairo_fill(cr);
  ui::roundedRect(cr, 1, 1, w - 2, h - 4, 16);
  flatFill(cr, hex("#4FB3F0"), 1.4, 0.3);
  // Four units further in with a radius four smaller, 12 against 16, so the border keeps its width
  // round the corners. The face ends at h - 7, where its gradient ends too.
  ui::roundedRect(cr, 5, 5, w - 10, h - 12, 12);
  ui::vgradient(cr, 5, h - 7, hex("#FFFFFF"), hex("#EAF6FF"));
  cairo_fill(cr);
}

// Shadow, rim and face as in sortTile, then faint grain lines on top.
void holder(cairo_t* cr, double w, double h) {
  // One board serves both sides: the habitat covers one end and the icons stand on the other.
  ui::roundedRect(cr, 1, 3, w - 2, h - 3, 22);
  setColor(cr, {0.2, 0.1, 0.05}, 0.3);
  cairo_fill(cr);
  ui::roundedRect(cr, 0.5, 0.5, w - 1, h - 3, 22);
  flatFill(cr, hex("#FFB347"), 1.6, hex("#A0520C"), 0.3);
  ui::roundedRect(cr, 5, 5, w - 10, h - 12, 18);
  ui::vgradient(cr, 5, h - 7, hex("#FFF8E6"), hex("#FFE6B8"));
  cairo_fill(cr);
  // Grain lines every 30 units, stopping 20 short of the bottom: at a height of 206 they fall at
  // 24, 54, 84, 114, 144 and 174. They keep 12 units from the sides, inside the face.
  for (double y = 24; y < h - 20; y += 30) {
    cairo_move_to(cr, 12, y);
    cairo_line_to(cr, w - 12, y);
    cairo_set_line_width(cr, 0.8);
    setColor(cr, hex("#E8B86A"), 0.35);
    cairo_stroke(cr);
  }
}

// x and y are the centre of the left puff, not a corner. The cloud reaches from x - 0.5 s to about
// x + 1.63 s.
void cloudShape(cairo_t* cr, double x, double y, double s) {
  cairo_new_path(cr);
  circlePath(cr, x, y, s * 0.5);
  circlePath(cr, x + s * 0.55, y - s * 0.2, s * 0.62);
  circlePath(cr, x + s * 1.15, y, s * 0.48);
  ui::roundedRect(cr, x - s * 0.3, y - s * 0.05, s * 1.8, s * 0.52, s * 0.26);
  // The puffs and the base overlap in one path. The winding rule fills the overlaps solid where
  // even-odd could punch holes, and the single fill keeps the 0.95 opacity even where shapes meet.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  setColor(cr, {1, 1, 1}, 0.95);
  cairo_fill(cr);
}

// The box given is that of the walls plus the roof's height; the eaves stick out a further 6
// percent of the width on each side, so leave room for them.
void barn(cairo_t* cr, double x, double y, double w, double h) {
  // A red barn with a gambrel roof, white trim, a hay loft and the big crossed doors.
  const double roofH = h * 0.42, wallY = y + roofH;
  cairo_new_path(cr);
  cairo_move_to(cr, x - w * 0.06, wallY);
  cairo_line_to(cr, x + w * 0.12, y + roofH * 0.35);
  cairo_line_to(cr, x + w * 0.5, y);
  cairo_line_to(cr, x + w * 0.88, y + roofH * 0.35);
  cairo_line_to(cr, x + w * 1.06, wallY);
  cairo_close_path(cr);
  flatFill(cr, hex("#8E3B2E"), 1.4, hex("#4A1A12"), 0.2);
  cairo_rectangle(cr, x, wallY, w, h - roofH);
  flatFill(cr, hex("#D9412B"), 1.4, hex("#7A1C10"), 0.25);
  // Board seams at 8, 18 and so on to 98 percent of the width, ten in all. They are drawn before
  // the doors, which cover those in the middle.
  for (double bx = x + w * 0.08; bx < x + w; bx += w * 0.1) {
    cairo_move_to(cr, bx, wallY + 2);
    cairo_line_to(cr, bx, y + h - 1);
    cairo_set_line_width(cr, 0.7);
    setColor(cr, hex("#A82A18"), 0.7);
    cairo_stroke(cr);
  }
  // Doors with their white X, and the loft window above.
  const double dw = w * 0.44, dh = (h - roofH) * 0.62, dx = x + (w - dw) / 2, dy = y + h - dh;
  cairo_rectangle(cr, dx, dy, dw, dh);
  setColor(cr, hex("#B5301C"));
  // Keeping the path lets the same rectangle be outlined in white straight after it is filled.
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2.2);
  setColor(cr, {1, 1, 1});
  cairo_stroke(cr);
  // One pass for each door leaf, half a door wide, adding both diagonals of its X. The lines only
  // gather in the path here and are stroked together with the middle post below.
  for (const double half : {0.0, dw / 2}) {
    cairo_move_to(cr, dx + half, dy);
    cairo_line_to(cr, dx + half + dw / 2, dy + dh);
    cairo_move_to(cr, dx + half + dw / 2, dy);
    cairo_line_to(cr, dx + half, dy + dh);
  }
  cairo_move_to(cr, dx + dw / 2, dy);
  cairo_line_to(cr, dx + dw / 2, dy + dh);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  // The window starts at 0.42 of the roof's height and is 0.45 of it tall, so it ends at 0.87,
  // just above the walls.
  const double lw = w * 0.2, lh = roofH * 0.45;
  cairo_rectangle(cr, x + (w - lw) / 2, y + roofH * 0.42, lw, lh);
  setColor(cr, hex("#FFE08A"));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.8);
  setColor(cr, {1, 1, 1});
  cairo_stroke(cr);
  // The white trim repeats the roof's five points but leaves the path open, so no line runs along
  // the eaves. Change these points together with the filled roof above.
  cairo_move_to(cr, x - w * 0.06, wallY);
  cairo_line_to(cr, x + w * 0.12, y + roofH * 0.35);
  cairo_line_to(cr, x + w * 0.5, y);
  cairo_line_to(cr, x + w * 0.88, y + roofH * 0.35);
  cairo_line_to(cr, x + w * 1.06, wallY);
  cairo_set_line_width(cr, 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// y is the tip of the posts and postH their full height. The rails are drawn first so that the
// posts stand in front of them.
void fence(cairo_t* cr, double y, double w, double postH) {
  const Rgb wood = hex("#F5E6C8"), rim = hex("#8A6A3E");
  for (const double ry : {y + postH * 0.3, y + postH * 0.68}) {
    // The rails run 2 units past both sides, which puts the outlines of their ends outside the
    // picture and makes the fence seem to go on.
    cairo_rectangle(cr, -2, ry, w + 4, postH * 0.14);
    flatFill(cr, wood, 1.0, rim, 0);
  }
  // The spacing follows the height: the farm's posts are 41.6 units tall and 37.4 apart, so eight
  // of them start between 8 and 270 in a width of 274.
  for (double x = 8; x < w; x += postH * 0.9) {
    cairo_new_path(cr);
    cairo_move_to(cr, x - postH * 0.12, y + postH);
    cairo_line_to(cr, x - postH * 0.12, y + postH * 0.1);
    cairo_line_to(cr, x, y);
    cairo_line_to(cr, x + postH * 0.12, y + postH * 0.1);
    cairo_line_to(cr, x + postH * 0.12, y + postH);
    cairo_close_path(cr);
    flatFill(cr, wood, 1.0, rim, 0);
  }
}

void farm(cairo_t* cr, const Context& ctx, double w, double h) {
  // Sky, sun and clouds; green hills with the barn and a tree; a ploughed field; the fence in front.
  ui::vgradient(cr, 0, h * 0.6, hex("#6CC8F5"), hex("#D8F2FF"));
  cairo_paint(cr);
  circlePath(cr, w * 0.84, h * 0.18, h * 0.1);
  flatFill(cr, hex("#FFD93D"), 0, 0.4);
  cloudShape(cr, w * 0.1, h * 0.16, h * 0.1);
  cloudShape(cr, w * 0.5, h * 0.1, h * 0.08);
  auto hill = [&](double top, double amp, double phase, Rgb a, Rgb b) {
    // A hill is the area under a sine curve of 1.3 waves, sampled at 41 points and closed along
    // the bottom edge. Since y grows downwards, the highest crest is at top - amp, where the
    // gradient starts.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    for (int i = 0; i <= 40; ++i) {
      const double x = w * i / 40.0;
      cairo_line_to(cr, x, top + amp * std::sin(phase + i / 40.0 * 2.6 * M_PI));
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    ui::vgradient(cr, top - amp, h, a, b);
    cairo_fill(cr);
  };
  // Painted from far to near: the back hill, the tree and barn over it, then the front hill. The
  // front crest stays between 0.58 and 0.62 of the height, close to the barn's foot at 0.24 + 0.36
  // = 0.6.
  hill(h * 0.46, h * 0.04, 0.4, hex("#A6DB6E"), hex("#7CC04E"));
  ui::drawEmoji(cr, ctx, "deciduous-tree", w * 0.04, h * 0.22, h * 0.36, h * 0.36);
  barn(cr, w * 0.56, h * 0.24, w * 0.3, h * 0.36);
  hill(h * 0.6, h * 0.02, 1.7, hex("#8FD05A"), hex("#5EA83A"));
  // The field: furrows narrowing towards the hill, with green rows of sprouts.
  cairo_save(cr);
  // The field begins at 0.62 of the height, the lowest the front crest can dip, so the two meet
  // without a gap. The clip holds the furrows inside it: the outermost end at -0.46 and 1.46 of
  // the width.
  cairo_rectangle(cr, 0, h * 0.62, w, h * 0.38);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, h * 0.62, w, h * 0.38);
  ui::vgradient(cr, h * 0.62, h, hex("#B9864F"), hex("#93602E"));
  cairo_fill(cr);
  // Thirteen furrows, 5 percent of the width apart at the top and 16 at the bottom, which gives
  // the perspective.
  for (int i = -6; i <= 6; ++i) {
    cairo_move_to(cr, w * 0.5 + i * w * 0.05, h * 0.62);
    cairo_line_to(cr, w * 0.5 + i * w * 0.16, h);
    cairo_set_line_width(cr, 3.2);
    setColor(cr, hex("#7B4E24"), 0.7);
    cairo_stroke(cr);
    for (int k = 1; k <= 4; ++k) {
      const double t = k / 5.0;
      // The spacing at depth t is 0.05 + 0.11 t, the same line the furrow follows. The extra term
      // moves the sprout right by roughly a third of the gap, so it grows between furrows and not
      // on one.
      const double sx = w * 0.5 + i * w * (0.05 + 0.11 * t) + w * 0.022 * (1 + t);
      const double sy = h * 0.62 + t * h * 0.38;
      circlePath(cr, sx, sy, 1.2 + 1.6 * t);
      setColor(cr, hex("#5DBB3F"));
      cairo_fill(cr);
    }
  }
  // Drops the clip, without which the sunflowers and the fence would be cut off at the field's top
  // edge.
  cairo_restore(cr);
  // This sunflower is drawn before the fence and stands behind it; the last one comes after it and
  // stands in front.
  ui::drawEmoji(cr, ctx, "sunflower", w * 0.03, h * 0.5, h * 0.2, h * 0.3);
  fence(cr, h * 0.66, w, h * 0.2);
  ui::drawEmoji(cr, ctx, "sunflower", w * 0.88, h * 0.6, h * 0.16, h * 0.26);
}

// A blade with a 6-unit base and a pointed tip. The right edge returns through the left edge's
// control points moved 6 units across, so both sides bend alike. The sign of sway picks which way
// the lower half leans.
void seaweed(cairo_t* cr, double x, double bottom, double height, double sway, Rgb c) {
  cairo_new_path(cr);
  cairo_move_to(cr, x - 3, bottom);
  cairo_curve_to(cr, x - 3 + sway, bottom - height * 0.35, x - 3 - sway, bottom - height * 0.7, x,
                 bottom - height);
  cairo_curve_to(cr, x + 3 - sway, bottom - height * 0.7, x + 3 + sway, bottom - height * 0.35, x + 3,
                 bottom);
  cairo_close_path(cr);
  flatFill(cr, c, 1.0, 0.2);
}

void aquatic(cairo_t* cr, const Context& ctx, double w, double h) {
  // Water from bright to deep with light rays from the top, sand with ripples, coral, weed, shells and
  // bubbles.
  ui::vgradient(cr, 0, h, hex("#5FD6F2"), hex("#1B6FB8"));
  cairo_paint(cr);
  for (int i = 0; i < 5; ++i) {
    const double x = w * (0.12 + i * 0.2);
    cairo_new_path(cr);
    cairo_move_to(cr, x - w * 0.03, 0);
    cairo_line_to(cr, x + w * 0.04, 0);
    cairo_line_to(cr, x + w * 0.12, h * 0.75);
    cairo_line_to(cr, x - w * 0.02, h * 0.75);
    cairo_close_path(cr);
    // The light fades to nothing at 0.75 of the height, exactly where the ray's shape ends, so its
    // lower edge never shows.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h * 0.75);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.22);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  // Surface ripples along the top.
  for (int i = 0; i < 9; ++i) {
    cairo_new_path(cr);
    // Cairo's angles turn towards positive y, which is down, so 0.2 to pi - 0.2 is the lower part
    // of the circle and the ripple sags. The sand's ripples use the upper part, from pi on, and
    // arch instead.
    cairo_arc(cr, w * (0.06 + i * 0.115), h * 0.02, w * 0.05, 0.2, M_PI - 0.2);
    cairo_set_line_width(cr, 1.4);
    setColor(cr, {1, 1, 1}, 0.45);
    cairo_stroke(cr);
  }
  // Weed and coral come before the sand on purpose: they reach down to 0.88 or 0.9 of the height,
  // while the sand's surface lies between 0.815 and 0.865 and buries their feet.
  seaweed(cr, w * 0.08, h * 0.9, h * 0.42, 7, hex("#3FAE5A"));
  seaweed(cr, w * 0.13, h * 0.9, h * 0.3, -6, hex("#2E9448"));
  seaweed(cr, w * 0.9, h * 0.9, h * 0.38, -7, hex("#3FAE5A"));
  ui::drawEmoji(cr, ctx, "coral", w * 0.62, h * 0.5, h * 0.38, h * 0.38);
  ui::drawEmoji(
      cr, ctx, "coral", w * 0.2, h * 0.6, h * 0.28, h * 0.28,
      {{"#eb4127", "#d94a8c"}, {"#ff6555", "#ff7fb3"}, {"#6752ca", "#f2a33a"}, {"#907bf3", "#ffc65c"}});
  // Sand with ripples and shells.
  cairo_new_path(cr);
  cairo_move_to(cr, 0, h);
  for (int i = 0; i <= 40; ++i)
    cairo_line_to(cr, w * i / 40.0, h * 0.84 + h * 0.025 * std::sin(i / 40.0 * 3 * M_PI + 0.5));
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  ui::vgradient(cr, h * 0.8, h, hex("#F9E3A8"), hex("#E2BE73"));
  cairo_fill(cr);
  for (int i = 0; i < 6; ++i) {
    cairo_new_path(cr);
    cairo_arc(cr, w * (0.1 + i * 0.16), h * 0.95, w * 0.04, M_PI + 0.4, 2 * M_PI - 0.4);
    cairo_set_line_width(cr, 1.1);
    setColor(cr, hex("#C99A4A"), 0.6);
    cairo_stroke(cr);
  }
  // The shells follow the sand so that they lie on it.
  ui::drawEmoji(cr, ctx, "spiral-shell", w * 0.42, h * 0.84, h * 0.12, h * 0.12);
  ui::drawEmoji(cr, ctx, "spiral-shell", w * 0.8, h * 0.87, h * 0.09, h * 0.09, {}, 1, true);
  // A fixed seed keeps the bubbles in place from run to run. Each takes three numbers in turn (x,
  // y, radius), so an added or reordered draw moves the bubbles after it.
  Rng rng(seedOf("sea bubbles"));
  for (int i = 0; i < 14; ++i) {
    const double x = rng.uniform(w * 0.05, w * 0.95), y = rng.uniform(h * 0.08, h * 0.7);
    const double r = rng.uniform(1.5, 4.5);
    circlePath(cr, x, y, r);
    setColor(cr, {1, 1, 1}, 0.15);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.9);
    setColor(cr, {1, 1, 1}, 0.75);
    cairo_stroke(cr);
    // The glint sits up and to the left. Its far edge is about 0.5 r + 0.25 r from the centre, so
    // it stays inside the bubble.
    circlePath(cr, x - r * 0.35, y - r * 0.35, r * 0.25);
    setColor(cr, {1, 1, 1}, 0.9);
    cairo_fill(cr);
  }
}

// White shows, black hides: the habitat's rounded window, 6 units in from every edge.
void habitatMask(const Context& c, const std::string& rel, int scale) {
  // The size of the farm and aquatic pictures that this window is meant to match; change all of
  // them together.
  const int w = 274, h = 208;
  SurfacePtr s = makeSurface(w * scale * 4, h * scale * 4);
  CairoPtr cr = makeCairo(s.get());
  // Scaling the context lets the window be given in base units at either size. At scale 2 the
  // surface is 2192 x 1664 and averages down to 548 x 416.
  cairo_scale(cr.get(), scale * 4, scale * 4);
  cairo_set_source_rgb(cr.get(), 0, 0, 0);
  cairo_paint(cr.get());
  ui::roundedRect(cr.get(), 6, 6, w - 12, h - 12, 16);
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_fill(cr.get());
  cairo_surface_flush(s.get());
  const SurfacePtr out = downscale(s.get(), 4);
  writePng(out.get(), c.resDir + "/" + rel);
}

// Wraps a drawing function that writes its own file. The function must write exactly the path
// named here, since that is the output the task declares.
Task single(std::string rel, std::string fingerprint, std::function<void(const Context&)> run) {
  return ui::makeTask("games: " + rel, {rel}, std::move(fingerprint), std::move(run));
}

}  // namespace

// Nothing is drawn here: each entry holds a function that runs later, so the lambdas capture names
// by value and take the context as an argument.
void addPictureTasks(TaskList& t, const Context& ctx) {
  // The prefix is part of the fingerprint of each picture below, so changing it changes them all,
  // even when no input did.
  const std::string fp = "pic1|" + gamesFingerprint(ctx);
  t.push_back(single(kEdu + "brush.png", fp, brush));
  t.push_back(single(kEdu + "mask.jpg", fp, pieMask));
  // All three cards carry the art fingerprints of all three animals, though each shows only one.
  // An animal newly used in nextCard has to be added to this sum as well.
  for (const std::string mode : {"next-shadow", "next-sound", "next-tf"})
    ui::addPicture(
        t, ctx, kEdu + mode + ".png", 149, 172,
        fp + animalArtFingerprint("Elephant") + animalArtFingerprint("Cow") + animalArtFingerprint("Frog"),
        [mode](cairo_t* cr, const Context& c) { nextCard(cr, c, mode); });

  // The size appears twice, once for the surface and once for the drawing. The pairs here and
  // below must agree.
  ui::addPicture(t, ctx, "Assets/Images/Games/Cleaning/heater-glow.png", 97, 97, fp,
                 [](cairo_t* cr, const Context&) { glow(cr, 97, 97); });
  ui::addPicture(t, ctx, "Assets/Interface/shadow-panel.png", 168, 168, fp,
                 [](cairo_t* cr, const Context&) { shadowPanel(cr, 168, 168); });

  ui::addPicture(t, ctx, kSort + "panel.png", 96, 96, fp,
                 [](cairo_t* cr, const Context&) { sortTile(cr, 96, 96); });
  ui::addPicture(t, ctx, kSort + "targetHolder.png", 331, 206, fp,
                 [](cairo_t* cr, const Context&) { holder(cr, 331, 206); });
  ui::addPicture(t, ctx, kSort + "panels/farm.png", 274, 208, fp,
                 [](cairo_t* cr, const Context& c) { farm(cr, c, 274, 208); });
  ui::addPicture(t, ctx, kSort + "panels/aquatic.png", 274, 208, fp,
                 [](cairo_t* cr, const Context& c) { aquatic(cr, c, 274, 208); });
  // The masks bypass addPicture because habitatMask makes its own oversampled surface.
  t.push_back(
      single(kSort + "mask.png", fp, [](const Context& c) { habitatMask(c, kSort + "mask.png", 1); }));
  // A task made by single has one output, so the double-size twin is a task of its own, drawn
  // afresh at scale 2.
  t.push_back(
      single(kSort + "mask-hd.png", fp, [](const Context& c) { habitatMask(c, kSort + "mask-hd.png", 2); }));
}

}  // namespace assetgen::games
