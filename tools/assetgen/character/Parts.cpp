// The keeper's parts as flat, softly shaded shapes in the emoji style, and the one atlas page they are
// packed onto.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "Image.h"
#include "character/Character.h"

namespace assetgen::character {

namespace {

// Channels run from 0 to 1, the range cairo takes, and alpha is passed separately wherever a
// colour is used.
struct Rgb {
  double r, g, b;
};

// Splits 0xRRGGBB into its bytes and divides each by 255: 0xF6C59C gives 246, 197 and 156, so
// about 0.965, 0.773 and 0.612. Bits above the lowest 24 are ignored.
constexpr Rgb hex(unsigned v) {
  return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}

// Replaces the context's source, so a gradient left there by shade no longer applies.
void set(cairo_t* cr, Rgb c, double a = 1) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

// Adds a unit circle under a scaled matrix, then restores the matrix while the path stays, so a
// later stroke has an even width all round. The new sub-path keeps cairo from drawing a line from
// the previous point. Both radii must be non-zero, as a zero scale puts the context into an error
// state.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_restore(cr);
}

// The radius is half the shorter side, which turns the short ends into half circles: 18 by 46
// gives radius 9 and straight sides 28 long. The four arcs run clockwise, and cairo joins each to
// the next with a line.
void capsule(cairo_t* cr, double x, double y, double w, double h) {
  const double r = std::min(w, h) / 2;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -std::numbers::pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, std::numbers::pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, std::numbers::pi / 2, std::numbers::pi);
  cairo_arc(cr, x + r, y + r, r, std::numbers::pi, 1.5 * std::numbers::pi);
  cairo_close_path(cr);
}

// Fills the current path lit from the top left, gives it a soft darker rim inside and a thin edge of its
// own darker hue, so parts read on any puzzle picture and joints between parts stay hidden.
// With `openAbove` the edges above that line are left out: a limb's end that tucks under the part before
// it then joins without a seam.
// Limbs are lit as cylinders, across their width only, so two limb parts overlapping at a joint match.
enum class Light { Dome, Cylinder };

// Works on the current path and uses it up: the fill, the inner rim and the edge are laid over
// each other in that order. Line width and join are restored at the end, but the source is not, so
// callers set their own colour before drawing on.
void shade(cairo_t* cr, Rgb light, Rgb base, Rgb edge, double edgeWidth = 1.6, double openAbove = -1e9,
           Light lit = Light::Dome) {
  // The extents are those of the whole path, whatever clip is active, so a shape that is cut by a
  // clip is still lit by its full size.
  double x0, y0, x1, y1;
  cairo_path_extents(cr, &x0, &y0, &x1, &y1);
  // Clipping and stroking both empty the path, so a copy is kept to lay it down again for each
  // pass.
  cairo_path_t* path = cairo_copy_path(cr);
  const double w = x1 - x0, h = y1 - y0;
  cairo_pattern_t* g = nullptr;
  if (lit == Light::Dome) {
    // The highlight sits at 35% of the width and 28% of the height. For the face, 112 by 116 from
    // (10, 4), that is about (49, 36), with the darkest colour reached some 99 units out.
    g = cairo_pattern_create_radial(x0 + w * 0.35, y0 + h * 0.28, 0, x0 + w * 0.4, y0 + h * 0.35,
                                    std::max(w, h) * 0.85);
    cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(g, 0.55, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(g, 1, base.r * 0.93, base.g * 0.93, base.b * 0.93);
  } else {
    g = cairo_pattern_create_linear(x0, 0, x1, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, base.r * 0.96, base.g * 0.96, base.b * 0.96);
    cairo_pattern_add_color_stop_rgb(g, 0.32, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(g, 0.75, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(g, 1, base.r * 0.93, base.g * 0.93, base.b * 0.93);
  }
  // The context holds its own reference to the gradient, so ours can be dropped right after the
  // fill.
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  // The margin of 10 leaves room for the stroke around the shape. For the lower arm, which starts
  // at y 1 with openAbove 9, max(-9, 9) gives 9, so the edge begins there; the default always
  // yields y0 - 10 and a complete outline.
  const double top = std::max(y0 - 10, openAbove);
  cairo_new_path(cr);
  cairo_save(cr);
  // The two clips intersect: first the shape, then the area below `top`. Only the inner half of
  // the wide stroke survives, so an edge width of 1.6 gives a stroke of 5.6 and a rim 2.8 deep.
  cairo_append_path(cr, path);
  cairo_clip(cr);
  cairo_rectangle(cr, x0 - 10, top, w + 20, h + 20);
  cairo_clip(cr);
  cairo_append_path(cr, path);
  set(cr, edge, 0.35);
  cairo_set_line_width(cr, edgeWidth * 3.5);
  cairo_stroke(cr);
  cairo_restore(cr);
  // This pass is clipped by the rectangle only, so the edge keeps its outer half and covers the
  // start of the rim.
  cairo_save(cr);
  cairo_rectangle(cr, x0 - 10, top, w + 20, h + 20);
  cairo_clip(cr);
  cairo_append_path(cr, path);
  set(cr, edge);
  cairo_set_line_width(cr, edgeWidth);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_path_destroy(path);
}

// Fills the current path in one colour and leaves the path empty for the next shape.
void flat(cairo_t* cr, Rgb c, double a = 1) {
  set(cr, c, a);
  cairo_fill(cr);
}

// Palette: a warm skin, brown hair, a khaki keeper's hat, a green shirt, blue shorts, red trainers.
constexpr Rgb kSkin = hex(0xF6C59C), kSkinLight = hex(0xFCDCBF), kSkinEdge = hex(0xC98A5E);
constexpr Rgb kSkinShade = hex(0xE5A77C), kBlush = hex(0xF58C86);
constexpr Rgb kHair = hex(0x6A3F22), kHairLight = hex(0x8E5A34), kHairEdge = hex(0x43260F);
constexpr Rgb kHat = hex(0xD9B26A), kHatLight = hex(0xEFD08E), kHatEdge = hex(0x9C7738);
constexpr Rgb kBand = hex(0x3F8A3A), kBandLight = hex(0x5EA955);
constexpr Rgb kShirt = hex(0x5BB04A), kShirtLight = hex(0x86CC6F), kShirtEdge = hex(0x2F7A2A);
constexpr Rgb kCollar = hex(0x9AD883);
constexpr Rgb kShorts = hex(0x3F7DC8), kShortsLight = hex(0x66A0E0), kShortsEdge = hex(0x23508A);
constexpr Rgb kShoe = hex(0xE8463A), kShoeLight = hex(0xFF7466), kShoeEdge = hex(0x9E2219);
constexpr Rgb kWhite = hex(0xFFFFFF), kSoleEdge = hex(0xB9B9C4), kSock = hex(0xF7F7FA);
constexpr Rgb kEye = hex(0x3A2414), kMouth = hex(0x7E2230), kTongue = hex(0xF27C8C);
constexpr Rgb kPaw = hex(0xFFD54F), kPawEdge = hex(0xC79A12);

// Draws only what never changes on the face; eyes, mouths, hair and hat are parts of their own.
// The ears reach from x 1 to 131, which with half the edge width just fits the part's 132 units.
void head(cairo_t* cr) {
  // Ears sit behind the face.
  for (const double ex : {14.0, 118.0}) {
    ellipse(cr, ex, 70, 13, 14);
    shade(cr, kSkinLight, kSkin, kSkinEdge);
    // The inner ear is moved 2 units towards the face, so the visible outer rim is the wider one.
    ellipse(cr, ex + (ex < 66 ? 2 : -2), 71, 6.5, 8);
    flat(cr, kSkinShade);
  }
  ellipse(cr, 66, 62, 56, 58);
  shade(cr, kSkinLight, kSkin, kSkinEdge, 1.8);
  for (const double cx : {32.0, 100.0}) {
    ellipse(cr, cx, 84, 11, 7);
    flat(cr, kBlush, 0.5);
  }
  ellipse(cr, 66, 78, 5.5, 4);
  flat(cr, kSkinShade);
  ellipse(cr, 64.5, 76.8, 2, 1.3);
  flat(cr, kSkinLight, 0.8);
}

// Both highlights are offset the same way in each eye, up-left for the large one and down-right
// for the small one, so the two eyes look in one direction.
void eye(cairo_t* cr, double cx, double cy) {
  ellipse(cr, cx, cy, 7.5, 10);
  flat(cr, kEye);
  ellipse(cr, cx - 2.4, cy - 4, 3.2, 3.4);
  flat(cr, kWhite);
  ellipse(cr, cx + 2.6, cy + 4.2, 1.5, 1.5);
  flat(cr, kWhite, 0.85);
}

void eyesOpen(cairo_t* cr) {
  eye(cr, 13, 15);
  eye(cr, 57, 15);
}

// Closed eyes are happy arcs, so a blink and a laugh share them.
void eyesClosed(cairo_t* cr) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 3.6);
  set(cr, kEye);
  // These are the centres eyesOpen uses, in a picture of the same size, so swapping the two does
  // not shift the eyes.
  for (const double cx : {13.0, 57.0}) {
    cairo_move_to(cr, cx - 8.5, 18);
    cairo_curve_to(cr, cx - 5, 9, cx + 5, 9, cx + 8.5, 18);
    cairo_stroke(cr);
  }
}

// The inside of an open mouth: tongue at the bottom, a row of teeth at the top.
void mouthInside(cairo_t* cr, double top, double teeth, double tongueY, double tongueRx) {
  // The caller leaves the mouth's outline as the current path; the copy is needed again for the
  // edge, after the clip has emptied the path.
  cairo_path_t* path = cairo_copy_path(cr);
  set(cr, kMouth);
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  // The tongue may reach past the lips because the clip trims it: the smile's spans y 18.5 to
  // 31.5, while the mouth ends at 28.
  ellipse(cr, 22, tongueY, tongueRx, tongueRx * 0.65);
  flat(cr, kTongue);
  if (teeth > 0) {
    // Starts 4 units above `top` and spans the part's full width, so no gap shows under a curved
    // lip. The teeth end at top + teeth, which is 13 for the smile.
    cairo_rectangle(cr, 0, top - 4, 44, teeth + 4);
    flat(cr, kWhite);
  }
  cairo_restore(cr);
  cairo_new_path(cr);
  // Restoring the state lifts the clip but does not bring the path back. The edge comes last, at
  // its full width, over the ends of tongue and teeth.
  cairo_append_path(cr, path);
  set(cr, hex(0x5A1420));
  cairo_set_line_width(cr, 1.6);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_path_destroy(path);
}

// The three mouths share one picture size and the middle line x 22, where mouthInside centres the
// tongue, so they can replace each other in place.
void mouthSmile(cairo_t* cr) {
  cairo_move_to(cr, 5, 8);
  cairo_curve_to(cr, 16, 11, 28, 11, 39, 8);
  cairo_curve_to(cr, 38, 22, 30, 28, 22, 28);
  cairo_curve_to(cr, 14, 28, 6, 22, 5, 8);
  cairo_close_path(cr);
  mouthInside(cr, 8, 5, 25, 10);
}

void mouthO(cairo_t* cr) {
  ellipse(cr, 22, 16, 8.5, 10.5);
  // Zero teeth skips the row altogether, so the `top` value has no effect here.
  mouthInside(cr, 5, 0, 23, 6);
}

void mouthSing(cairo_t* cr) {
  cairo_move_to(cr, 8, 9);
  cairo_curve_to(cr, 14, 2, 30, 2, 36, 9);
  cairo_curve_to(cr, 40, 18, 32, 29, 22, 29);
  cairo_curve_to(cr, 12, 29, 4, 18, 8, 9);
  cairo_close_path(cr);
  mouthInside(cr, 4.5, 4, 24, 9);
}

void hair(cairo_t* cr) {
  cairo_save(cr);
  // The clip gives the hair its round outside. The path below runs well past it, to x -5 and 125
  // and up to y -20, so the dark edge shows along the fringe and not around the outer curve.
  ellipse(cr, 60, 50, 60, 59);
  cairo_clip(cr);
  cairo_move_to(cr, -5, -20);
  cairo_line_to(cr, 125, -20);
  cairo_line_to(cr, 125, 50);
  cairo_line_to(cr, 113, 50);
  cairo_curve_to(cr, 110, 40, 108, 34, 103, 30);
  cairo_curve_to(cr, 98, 36, 90, 38, 84, 34);
  cairo_curve_to(cr, 80, 30, 76, 26, 72, 24);
  cairo_curve_to(cr, 68, 32, 58, 35, 52, 31);
  cairo_curve_to(cr, 48, 28, 45, 26, 42, 24);
  cairo_curve_to(cr, 38, 32, 28, 36, 20, 31);
  cairo_curve_to(cr, 14, 36, 10, 42, 7, 50);
  cairo_line_to(cr, -5, 50);
  cairo_close_path(cr);
  shade(cr, kHairLight, kHair, kHairEdge, 1.6);
  // A shine across the fringe.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 3);
  set(cr, kHairLight, 0.9);
  cairo_move_to(cr, 30, 14);
  cairo_curve_to(cr, 40, 9, 52, 8, 60, 10);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// `s` scales both the toes' size and their distance from the centre. The outlines are not drawn,
// so the paw needs a contrasting ground.
void paw(cairo_t* cr, double cx, double cy, double s) {
  ellipse(cr, cx, cy + 1.5 * s, 3.2 * s, 2.6 * s);
  flat(cr, kPaw);
  for (int i = 0; i < 4; ++i) {
    // With y pointing down, negative angles point up. Together with the 0.5 added below, the toes
    // stand at about -113, -83, -53 and -23 degrees.
    const double a = (-135 + i * 30) * std::numbers::pi / 180 - 0.12;
    ellipse(cr, cx + std::cos(a + 0.5) * 4.2 * s, cy + std::sin(a + 0.5) * 4.2 * s, 1.3 * s, 1.5 * s);
    flat(cr, kPaw);
  }
}

// The brim is drawn first so that the crown's lower curve overlaps it, then the band, the badge
// and the creases go on top.
void hat(cairo_t* cr) {
  ellipse(cr, 75, 48, 73, 10);
  shade(cr, kHatLight, kHat, kHatEdge, 1.8);
  cairo_move_to(cr, 30, 48);
  cairo_curve_to(cr, 28, 20, 40, 4, 75, 4);
  cairo_curve_to(cr, 110, 4, 122, 20, 120, 48);
  cairo_curve_to(cr, 100, 54, 50, 54, 30, 48);
  cairo_close_path(cr);
  shade(cr, kHatLight, kHat, kHatEdge, 1.8);
  // The band and its badge.
  cairo_save(cr);
  // Repeats the crown's outline but closes it straight at y 48; a change to the crown must be made
  // here too. The band's path runs from x 20 to 130, so its side ends fall outside the clip, and
  // its lower curve, which would sag to 50.5, stops at 48.
  cairo_move_to(cr, 30, 48);
  cairo_curve_to(cr, 28, 20, 40, 4, 75, 4);
  cairo_curve_to(cr, 110, 4, 122, 20, 120, 48);
  cairo_close_path(cr);
  cairo_clip(cr);
  cairo_move_to(cr, 20, 34);
  cairo_curve_to(cr, 50, 40, 100, 40, 130, 34);
  cairo_line_to(cr, 130, 46);
  cairo_curve_to(cr, 100, 52, 50, 52, 20, 46);
  cairo_close_path(cr);
  shade(cr, kBandLight, kBand, hex(0x245A21), 1.2);
  cairo_restore(cr);
  // The badge comes after the restore, as its circle reaches down to y 48.5 and would be cut by
  // the band's clip.
  ellipse(cr, 96, 41, 7.5, 7.5);
  shade(cr, hex(0xFFF3C4), hex(0xFFE27A), kPawEdge, 1.2);
  paw(cr, 96, 41, 0.95);
  // The crown's dent and shine.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  set(cr, kHatEdge, 0.55);
  cairo_set_line_width(cr, 2);
  cairo_move_to(cr, 75, 8);
  cairo_curve_to(cr, 73, 16, 73, 24, 75, 32);
  cairo_stroke(cr);
  set(cr, kHatLight, 0.9);
  cairo_set_line_width(cr, 3.2);
  cairo_move_to(cr, 44, 26);
  cairo_curve_to(cr, 46, 16, 54, 10, 62, 9);
  cairo_stroke(cr);
}

// Later shapes cover earlier ones: the shirt, the neck's triangle, then the collar flaps over the
// neck's sloping sides, and last the buttons and pocket.
void body(cairo_t* cr) {
  cairo_move_to(cr, 22, 3);
  cairo_line_to(cr, 68, 3);
  cairo_curve_to(cr, 80, 3, 86, 10, 86, 22);
  cairo_line_to(cr, 87, 80);
  cairo_curve_to(cr, 87, 87, 83, 90, 76, 90);
  cairo_line_to(cr, 14, 90);
  cairo_curve_to(cr, 7, 90, 3, 87, 3, 80);
  cairo_line_to(cr, 4, 22);
  cairo_curve_to(cr, 4, 10, 10, 3, 22, 3);
  cairo_close_path(cr);
  shade(cr, kShirtLight, kShirt, kShirtEdge, 1.8);
  // Neck in the open collar, then the collar's two flaps.
  cairo_move_to(cr, 33, 2);
  cairo_line_to(cr, 57, 2);
  cairo_line_to(cr, 45, 20);
  cairo_close_path(cr);
  shade(cr, kSkinLight, kSkin, kSkinEdge, 1.4);
  for (const int side : {-1, 1}) {
    // `side` mirrors each flap about the middle line x 45: the first point lies at x 32 for -1 and
    // at 58 for 1.
    cairo_move_to(cr, 45 + side * 13, 1);
    cairo_line_to(cr, 45, 20);
    cairo_line_to(cr, 45 + side * 15, 24);
    cairo_line_to(cr, 45 + side * 19, 4);
    cairo_close_path(cr);
    shade(cr, hex(0xC2EBB0), kCollar, kShirtEdge, 1.4);
  }
  for (const double by : {34.0, 52.0, 70.0}) {
    ellipse(cr, 45, by, 2.6, 2.6);
    shade(cr, kWhite, hex(0xE8F2E4), kShirtEdge, 0.8);
  }
  // Chest pocket with the zoo's paw.
  cairo_move_to(cr, 56, 30);
  cairo_line_to(cr, 76, 30);
  cairo_line_to(cr, 76, 44);
  cairo_curve_to(cr, 76, 48, 72, 50, 66, 50);
  cairo_curve_to(cr, 60, 50, 56, 48, 56, 44);
  cairo_close_path(cr);
  shade(cr, kShirtLight, hex(0x4E9E40), kShirtEdge, 1.2);
  paw(cr, 66, 40, 1.0);
  cairo_set_line_width(cr, 1.6);
  set(cr, kShirtEdge, 0.7);
  cairo_move_to(cr, 56, 33.5);
  cairo_line_to(cr, 76, 33.5);
  cairo_stroke(cr);
}

void shorts(cairo_t* cr) {
  cairo_move_to(cr, 6, 2);
  cairo_line_to(cr, 78, 2);
  cairo_curve_to(cr, 81, 14, 82, 26, 82, 36);
  cairo_line_to(cr, 47, 37);
  cairo_line_to(cr, 42, 20);
  cairo_line_to(cr, 37, 37);
  cairo_line_to(cr, 2, 36);
  cairo_curve_to(cr, 2, 26, 3, 14, 6, 2);
  cairo_close_path(cr);
  shade(cr, kShortsLight, kShorts, kShortsEdge, 1.8);
  // Turned-up hems.
  for (const int side : {0, 1}) {
    // The hems stop at 37.5 and start again at 46.5, which keeps the notch between the legs open.
    const double x0 = side ? 46.5 : 2, x1 = side ? 82 : 37.5;
    cairo_move_to(cr, x0, 30);
    cairo_line_to(cr, x1, 30.5);
    cairo_line_to(cr, x1, 37);
    cairo_line_to(cr, x0, 37);
    cairo_close_path(cr);
    shade(cr, hex(0x8FBDF0), kShortsLight, kShortsEdge, 1.3);
  }
  cairo_set_line_width(cr, 1.5);
  set(cr, kShortsEdge, 0.8);
  cairo_move_to(cr, 42, 6);
  cairo_line_to(cr, 42, 19);
  cairo_stroke(cr);
}

// Limb joints: the end of the upper part and the start of the lower part are circles of one size about
// the joint's pivot, so the two stay joined at any bend.
void upperArm(cairo_t* cr) {
  // The lower end is a circle of radius 9 about (15, 39.5), matching the lower arm's upper end
  // about (11, 10). The sleeve is painted afterwards and hides the upper end, where the edge is
  // left out.
  capsule(cr, 6, 10, 18, 38.5);
  shade(cr, kSkinLight, kSkin, kSkinEdge, 1.6, 14, Light::Cylinder);
  cairo_move_to(cr, 2, 12);
  cairo_curve_to(cr, 2, 2, 8, 0, 15, 0);
  cairo_curve_to(cr, 22, 0, 28, 2, 28, 12);
  cairo_line_to(cr, 28, 26);
  cairo_curve_to(cr, 20, 29, 10, 29, 2, 26);
  cairo_close_path(cr);
  shade(cr, kShirtLight, kShirt, kShirtEdge, 1.6);
}

void lowerArm(cairo_t* cr) {
  // Edges start at y 9, almost level with the centre of the upper cap, so the cap has no outline
  // to cross the elbow.
  capsule(cr, 2, 1, 18, 46);
  shade(cr, kSkinLight, kSkin, kSkinEdge, 1.6, 9, Light::Cylinder);
}

// A mitten hand; the thumb points to the body's middle.
void hand(cairo_t* cr, bool left) {
  cairo_save(cr);
  // Maps x to 32 - x, 32 being the part's width, so the picture stays in its box: the thumb's
  // centre moves from 24 to 8. The shading is mirrored with the shape.
  if (!left) {
    cairo_translate(cr, 32, 0);
    cairo_scale(cr, -1, 1);
  }
  // The thumb goes first, so the palm covers its root.
  ellipse(cr, 24, 13, 5, 8);
  shade(cr, kSkinLight, kSkin, kSkinEdge);
  ellipse(cr, 15, 19, 12.5, 13);
  shade(cr, kSkinLight, kSkin, kSkinEdge);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 1.4);
  set(cr, kSkinEdge, 0.7);
  for (const double fx : {10.0, 15.0}) {
    cairo_move_to(cr, fx, 27);
    cairo_line_to(cr, fx, 31);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void upperLeg(cairo_t* cr) {
  // The upper cap is centred at y 10.5 and edges start at 12, so none of its round outline is
  // drawn.
  capsule(cr, 2.5, 1, 19, 50);
  shade(cr, kSkinLight, kSkin, kSkinEdge, 1.6, 12, Light::Cylinder);
}

void lowerLeg(cairo_t* cr) {
  capsule(cr, 2, 1, 18, 44);
  shade(cr, kSkinLight, kSkin, kSkinEdge, 1.6, 9, Light::Cylinder);
  cairo_move_to(cr, 2, 29);
  cairo_line_to(cr, 20, 29);
  cairo_line_to(cr, 20, 56);
  cairo_line_to(cr, 2, 56);
  cairo_close_path(cr);
  // The -1e9 is the default, repeated only to reach the last argument. The sock covers the shin's
  // round end at y 45 and is lit across its width like the leg.
  shade(cr, kWhite, kSock, kSoleEdge, 1.2, -1e9, Light::Cylinder);
  for (const double sy : {32.5, 38.5}) {
    // Inset by 0.8 on both sides, so the stripes stay clear of the sock's edge, which reaches 0.6
    // inwards.
    cairo_rectangle(cr, 2.8, sy, 16.4, 3);
    flat(cr, kShirt);
  }
}

// A trainer seen from the front and a little from the side; the toe points outwards.
void foot(cairo_t* cr, bool left) {
  cairo_save(cr);
  // The same mirroring as in hand, here about the foot's width of 44; unmirrored, the toe is at
  // the left.
  if (!left) {
    cairo_translate(cr, 44, 0);
    cairo_scale(cr, -1, 1);
  }
  // Sole.
  cairo_move_to(cr, 2, 19);
  cairo_line_to(cr, 42, 19);
  cairo_curve_to(cr, 43, 24, 41, 26, 37, 26);
  cairo_line_to(cr, 7, 26);
  cairo_curve_to(cr, 3, 26, 1, 23, 2, 19);
  cairo_close_path(cr);
  shade(cr, kWhite, hex(0xF1F1F5), kSoleEdge, 1.4);
  // Upper.
  cairo_move_to(cr, 3, 20);
  cairo_curve_to(cr, 2, 12, 8, 9, 16, 8);
  cairo_curve_to(cr, 22, 3, 30, 1, 36, 3);
  cairo_curve_to(cr, 42, 5, 42, 14, 41, 20);
  cairo_close_path(cr);
  shade(cr, kShoeLight, kShoe, kShoeEdge, 1.6);
  // Toe cap and laces.
  cairo_move_to(cr, 3, 20);
  cairo_curve_to(cr, 2, 14, 6, 11, 12, 10);
  cairo_curve_to(cr, 14, 14, 14, 18, 13, 20);
  cairo_close_path(cr);
  shade(cr, kWhite, hex(0xF4F4F7), kSoleEdge, 1.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 2);
  set(cr, kWhite);
  for (int i = 0; i < 3; ++i) {
    // Each lace lies 5 units further right and 1.5 higher than the last, following the shoe's
    // rise: the first starts at (19, 9), the third at (29, 6).
    cairo_move_to(cr, 19 + i * 5, 9 - i * 1.5);
    cairo_line_to(cr, 24 + i * 5, 12 - i * 1.5);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

}  // namespace

// Each width and height is a hard limit, because packPage clips the painter to that box; enlarge
// it here when a drawing grows. The names are written into the atlas, so renaming a part changes
// that file too.
std::vector<Part> parts() {
  return {
      {"head", 132, 124, head},
      {"eyes", 70, 30, eyesOpen},
      {"eyes closed", 70, 30, eyesClosed},
      {"mouth smile", 44, 30, mouthSmile},
      {"mouth o", 44, 30, mouthO},
      {"mouth sing", 44, 30, mouthSing},
      {"hair", 120, 52, hair},
      {"hat", 150, 60, hat},
      {"body", 90, 92, body},
      {"shorts", 84, 40, shorts},
      {"upper arm", 30, 49, upperArm},
      {"lower arm", 22, 48, lowerArm},
      {"hand left", 32, 34, [](cairo_t* cr) { hand(cr, true); }},
      {"hand right", 32, 34, [](cairo_t* cr) { hand(cr, false); }},
      {"upper leg", 24, 52, upperLeg},
      {"lower leg", 22, 56, lowerLeg},
      {"foot left", 44, 28, [](cairo_t* cr) { foot(cr, true); }},
      {"foot right", 44, 28, [](cairo_t* cr) { foot(cr, false); }},
  };
}

// Packs in shelves, tallest part first: each row is as high as its tallest part, and a part that
// no longer fits beside the others opens a new row. The result is in the order of `list`, not of
// packing, and nothing is written if a part does not fit.
std::vector<Placed> packPage(const std::vector<Part>& list, const std::string& pngPath) {
  // A few pixels between parts, so the page's filtering never bleeds a neighbour into a part's edge.
  constexpr int kGap = 6;
  std::vector<size_t> order(list.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorts indices, so `list` stays as it is; being stable, it keeps parts of equal height in list
  // order and the page the same from run to run.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return list[a].h > list[b].h; });

  const SurfacePtr page = makeSurface(kPage, kPage);
  const CairoPtr cr = makeCairo(page.get());
  std::vector<Placed> placed(list.size());
  int x = kGap, y = kGap, shelf = 0;
  for (const size_t i : order) {
    const Part& p = list[i];
    // Rounds up, so a fractional size never loses its last pixel column or row.
    const int w = static_cast<int>(std::ceil(p.w * kPx)), h = static_cast<int>(std::ceil(p.h * kPx));
    // Example: head, body, hat and lower leg bring x to 818; the hair is 240 wide, and 818 + 240 +
    // 6 exceeds 1024, so it starts a row at y 6 + 248 + 6 = 260.
    if (x + w + kGap > kPage) {
      x = kGap;
      y += shelf + kGap;
      shelf = 0;
    }
    if (y + h + kGap > kPage) throw std::runtime_error("character parts do not fit on one page");
    placed[i] = {p.name, x, y, w, h, p.w, p.h};
    // Clip, matrix, colour and line settings made for one part end with it. The path is not part
    // of the saved state, so a painter must leave it empty or its remains would join the next
    // part's clip.
    cairo_save(cr.get());
    cairo_rectangle(cr.get(), x, y, w, h);
    cairo_clip(cr.get());
    cairo_translate(cr.get(), x, y);
    cairo_scale(cr.get(), kPx, kPx);
    p.paint(cr.get());
    cairo_restore(cr.get());
    x += w + kGap;
    shelf = std::max(shelf, h);
  }
  // Completes any pending drawing before the surface is handed over for writing.
  cairo_surface_flush(page.get());
  writePng(page.get(), pngPath);
  return placed;
}

// Writes one page line, then one region line per part in page pixels, such as "region 6 6 264 248
// head". The name stands last because it may contain spaces, and the sizes in skeleton units are
// not included.
std::string atlasText(const std::vector<Placed>& placed) {
  std::string out = std::string("# ") + kName + ".atlas: the keeper's parts\npage " + std::to_string(kPage) +
                    " " + std::to_string(kPage) + " " + kName + ".png\n";
  for (const Placed& p : placed)
    out += "region " + std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.w) + " " +
           std::to_string(p.h) + " " + p.name + "\n";
  return out;
}

}  // namespace assetgen::character
