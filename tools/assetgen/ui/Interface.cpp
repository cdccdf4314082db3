// Interface pictures of the shell and the front-end screens: the round buttons, the landing screen's play
// button, the settings drop-down's pieces, pagers, spinner, the photo board and the no-internet notices.
#include <algorithm>
#include <cmath>

#include "Buttons.h"
#include "Ui.h"

namespace assetgen::ui {

namespace {

// Queues the interface pictures, from small buttons and pager dots to the landing board, the photo
// board and the memory box. Plain buttons go through addDisc and addSquare; the other pictures
// have painters here, with helpers for shapes that appear in several sizes or states. Nearly all
// go through addPicture in base units, while the settings mask builds its own task because it is
// written as one file in exact pixels. Within a painter, later calls cover earlier ones, and a
// cairo fill or stroke uses up the path unless its "preserve" form is called.
const std::string kI = "Assets/Images/interface/";

// A small round toggle face: bright when on, grey when off.
void toggle(TaskList& t, const Context& ctx, const std::string& rel, const Palette& p,
            const std::string& glyph) {
  // The palette and glyph arrive as references, so the lambda copies them for the later run. Only
  // the glyph is part of the version: a new palette alone needs "toggle1" raised.
  addPicture(t, ctx, rel, 20, 20, "toggle1 " + glyph,
             [=](cairo_t* cr, const Context& c) { discButton(cr, c, 10, 10, 10, p, glyph, 0.62); });
}

// The icon and text positions are fractions of h, so the two notices share one layout at different
// sizes. At h 244 the icon centres on y 92.7 and the text baselines fall at about 188 and 220. The
// w and h passed in must equal the picture's size given to addPicture.
void notice(cairo_t* cr, const Context& c, double w, double h, const char* line1, const char* line2) {
  // The inset of 2 leaves room for the outer half of the 3-wide border, which would otherwise be
  // cut off at the picture's edge.
  roundedRect(cr, 2, 2, w - 4, h - 4, 18);
  vgradient(cr, 0, h, hex("#FFFFFF"), hex("#E3F4FF"));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 3);
  setColor(cr, hex("#7CC4F2"));
  cairo_stroke(cr);
  const double g = h * 0.42;
  cairo_arc(cr, w / 2, h * 0.38, g * 0.62, 0, 2 * M_PI);
  setColor(cr, hex("#FFE9D6"));
  cairo_fill(cr);
  drawGlyph(cr, c, "wifi-off", w / 2, h * 0.38, g * 0.8, hex("#F57C00"));
  drawText(cr, line1, w / 2, h * 0.77, h * 0.115, hex("#2B5C8A"));
  drawText(cr, line2, w / 2, h * 0.9, h * 0.075, hex("#4A7AA6"));
}

void chevron(cairo_t* cr, double w, double h, bool right) {
  // A fat rounded chevron, white on a dark edge, for pagers drawn straight over pictures.
  cairo_save(cr);
  // The left arrow is the right one mirrored about the picture's middle, so both always match.
  if (!right) {
    cairo_translate(cr, w, 0);
    cairo_scale(cr, -1, 1);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Each stroke uses up the path, so the lambda lays it down again for the second pass.
  auto path = [&] {
    cairo_move_to(cr, w * 0.3, h * 0.18);
    cairo_line_to(cr, w * 0.72, h * 0.5);
    cairo_line_to(cr, w * 0.3, h * 0.82);
  };
  path();
  // The wide dark stroke goes first and the narrower white one over it, leaving a rim of 0.08 w on
  // each side, about 1.1 units at w 14. Swapping them would hide the white.
  cairo_set_line_width(cr, w * 0.42);
  setColor(cr, hex("#8A4B0F"), 0.85);
  cairo_stroke(cr);
  path();
  cairo_set_line_width(cr, w * 0.26);
  setColor(cr, {1, 1, 1});
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Bright gives an orange dot in a white ring, otherwise a pale dot in a faint dark ring. The
// caller decides which of the two its "-on" file means.
void dot(cairo_t* cr, double s, bool bright) {
  const double r = s / 2;
  cairo_arc(cr, r, r, r * 0.96, 0, 2 * M_PI);
  setColor(cr, bright ? hex("#FFFFFF") : hex("#000000"), bright ? 1 : 0.25);
  cairo_fill(cr);
  cairo_arc(cr, r, r, r * 0.7, 0, 2 * M_PI);
  setColor(cr, bright ? hex("#FF9800") : hex("#FFFFFF"), bright ? 1 : 0.85);
  cairo_fill(cr);
}

}  // namespace

void addInterfaceTasks(TaskList& t, const Context& ctx) {
  using namespace colors;
  addDisc(t, ctx, kI + "btn-Back.png", 37, 37, orange, "arrow-left-bold");
  addDisc(t, ctx, kI + "btn-Home.png", 37, 37, orange, "home");
  addDisc(t, ctx, kI + "btn-Settings.png", 37, 37, blue, "cog");
  addDisc(t, ctx, kI + "btn-Close.png", 37, 37, red, "close-thick");
  addDisc(t, ctx, kI + "btn-Parents.png", 37, 37, purple, "human-male-female-child", 0.66);
  addDisc(t, ctx, kI + "btn-Rate.png", 37, 37, gold, "star");
  addDisc(t, ctx, kI + "btn-Next.png", 54, 54, green, "arrow-right-bold");
  addSquare(t, ctx, kI + "close.png", 40, 34, red, "close-thick", 0.72);
  addSquare(t, ctx, kI + "button-back.png", 34, 33, orange, "arrow-left-bold", 0.7);
  addSquare(t, ctx, "Assets/Images/gameplay/next-photo-btn.png", 40, 34, orange, "chevron-right", 0.9);
  addSquare(t, ctx, "Assets/Images/gameplay/prev-photo-btn.png", 40, 34, orange, "chevron-left", 0.9);
  addDisc(t, ctx, kI + "pagination-prev.png", 43, 43, orange, "chevron-left", 0.8);
  addDisc(t, ctx, kI + "pagination-next.png", 43, 43, orange, "chevron-right", 0.8);

  toggle(t, ctx, kI + "sound-on.png", green, "volume-high");
  toggle(t, ctx, kI + "sound-off.png", grey, "volume-off");
  toggle(t, ctx, kI + "music-on.png", green, "music");
  toggle(t, ctx, kI + "music-off.png", grey, "music-off");
  for (const bool on : {true, false})
    addPicture(t, ctx, kI + (on ? "check-on.png" : "check-off.png"), 24, 21, "check1",
               [on](cairo_t* cr, const Context& c) {
                 roundedRect(cr, 3.5, 2, 17, 17, 4);
                 setColor(cr, {1, 1, 1});
                 cairo_fill(cr);
                 drawGlyph(cr, c, on ? "checkbox-marked" : "checkbox-blank-outline", 12, 10.5, 24,
                           hex("#BF3E26"));
               });

  // The settings panel is #F4F7DC; its pieces use the rows' brick red.
  addPicture(t, ctx, kI + "separator.png", 159, 2, "sep1", [](cairo_t* cr, const Context&) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 159, 0);
    const Rgb c = hex("#C9A77A");
    // All four stops share one colour and only the alpha changes, so the ends fade without a tint.
    // The fades take 0.15 * 159, about 24 units, at each end.
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.15, c.r, c.g, c.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.85, c.r, c.g, c.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 0, 0.25, 159, 1.5);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  });
  addPicture(t, ctx, kI + "title-languages.png", 93, 20, "title1", [](cairo_t* cr, const Context&) {
    drawText(cr, "Languages", 46.5, 15.5, 17, hex("#BF3E26"), 0.5, "Comic Neue", 1.2, {1, 1, 1});
  });
  addPicture(t, ctx, kI + "lang-selection.png", 72, 24, "langsel1", [](cairo_t* cr, const Context& c) {
    // The radius of 10 is half the height of 20, which makes the ends full half circles.
    roundedRect(cr, 1, 2, 70, 20, 10);
    setColor(cr, hex("#FFFFFF"), 0.55);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    setColor(cr, hex("#BF3E26"), 0.8);
    cairo_stroke(cr);
    drawGlyph(cr, c, "check-bold", 60, 12, 14, hex("#43A047"));
  });
  // Reveal mask of the settings panel: white shows, black hides. Centred on its place 90 left and 157 down
  // of the panel group's origin, its window spans the group's x 2..162 and y 0..260.
  t.push_back(
      makeTask("ui: " + kI + "menu-mask.png", {kI + "menu-mask.png"}, "menumask1", [](const Context& c) {
        // Sizes here are pixels, with no scaling by a writer, so the mask keeps its exact 512 x
        // 336.
        SurfacePtr s = makeSurface(512, 336);
        CairoPtr cr = makeCairo(s.get());
        // Everything is painted opaque black first, so all that lies outside the window hides.
        cairo_set_source_rgb(cr.get(), 0, 0, 0);
        cairo_paint(cr.get());
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        // The window's left edge is the mask's centre 256 plus 90 plus the group's 2, which is
        // 348; its top is 168 - 157 = 11. It ends at x 508 and y 271, inside the mask. If the
        // panel moves or the mask changes size, these numbers must follow.
        cairo_rectangle(cr.get(), 256 + 90 + 2, 168 - 157, 160, 260);
        cairo_fill(cr.get());
        cairo_surface_flush(s.get());
        writePng(s.get(), c.resDir + "/" + kI + "menu-mask.png");
      }));

  // Pager dots: the slider shows "-off" on the current slide, the slide view "-on".
  addPicture(t, ctx, kI + "pagination-off.png", 16, 16, "dot1",
             [](cairo_t* cr, const Context&) { dot(cr, 16, true); });
  addPicture(t, ctx, kI + "pagination-on.png", 16, 16, "dot1",
             [](cairo_t* cr, const Context&) { dot(cr, 16, false); });
  // In this folder the pairing is reversed: "-on" is the bright dot, and "-off" the pale one.
  addPicture(t, ctx, "Assets/Images/pagination-on.png", 9, 9, "dot1",
             [](cairo_t* cr, const Context&) { dot(cr, 9, true); });
  addPicture(t, ctx, "Assets/Images/pagination-off.png", 9, 9, "dot1",
             [](cairo_t* cr, const Context&) { dot(cr, 9, false); });
  addPicture(t, ctx, "Assets/Images/pagination-prev.png", 14, 23, "chev1",
             [](cairo_t* cr, const Context&) { chevron(cr, 14, 23, false); });
  addPicture(t, ctx, "Assets/Images/pagination-next.png", 14, 23, "chev1",
             [](cairo_t* cr, const Context&) { chevron(cr, 14, 23, true); });
  addPicture(t, ctx, "common/Images/pagination-active.png", 10, 10, "dot1",
             [](cairo_t* cr, const Context&) { dot(cr, 10, true); });
  addPicture(t, ctx, "common/Images/pagination-inactive.png", 10, 10, "dot1",
             [](cairo_t* cr, const Context&) { dot(cr, 10, false); });

  // Landing screen: the big play board and its pulsing play sign.
  addPicture(
      t, ctx, kI + "Play-Button.png", 498, 265,
      "play2 " + animalArtFingerprint("Panda") + animalArtFingerprint("Fox") + animalArtFingerprint("Frog") +
          animalArtFingerprint("Koala"),
      [](cairo_t* cr, const Context& c) {
        // These repeat the size given to addPicture and must change with it. The board's upper
        // edge is at top, and the 52 units above it are left for the animals.
        const double w = 498, h = 265, top = 52;
        // Four puzzle animals peek over the board; the board hides their lower half.
        const struct {
          const char* animal;
          double x, size, tilt;
        } peek[] = {{"Panda", 88, 78, -0.18},
                    {"Fox", 178, 70, -0.05},
                    {"Frog", 318, 70, 0.06},
                    {"Koala", 408, 78, 0.18}};
        for (const auto& p : peek) {
          // Rendering at the context's density keeps the art sharp: size 78 at scale 4 asks for
          // 312 pixels.
          const SurfacePtr art = renderAnimal(c, p.animal, int(p.size * deviceScale(cr)));
          cairo_save(cr);
          // The origin becomes the middle of the animal's lower edge, 26 units below the board's
          // top, so the tilt turns it about a point that the board covers.
          cairo_translate(cr, p.x, top + 26);
          cairo_rotate(cr, p.tilt);
          // Turns pixels into units so that the longer side measures p.size: art of 312 x 280
          // pixels with size 78 gives 0.25, hence 78 x 70 units.
          const double k = p.size / std::max(width(art.get()), height(art.get()));
          paintSurface(cr, art.get(), -width(art.get()) * k / 2, -height(art.get()) * k, width(art.get()) * k,
                       height(art.get()) * k);
          cairo_restore(cr);
        }
        // Three nested shapes: a soft shadow, the white board from y 52 to 255, and the green
        // field inset by 9 on every side. The field's radius is 98 - 9 = 89, which keeps the white
        // rim equally wide around the corners.
        roundedRect(cr, 6, top + 10, w - 12, h - top - 12, 100);
        setColor(cr, {0, 0, 0}, 0.18);
        cairo_fill(cr);
        roundedRect(cr, 4, top, w - 8, h - top - 10, 98);
        setColor(cr, {1, 1, 1});
        cairo_fill(cr);
        roundedRect(cr, 13, top + 9, w - 26, h - top - 28, 89);
        vgradient(cr, top + 9, h - 19, hex("#B8E86B"), hex("#3E9B35"));
        cairo_fill(cr);
        struct P {
          double x, y, s, a;
        };
        for (const P& p :
             {P{52, 108, 26, -0.3}, P{448, 112, 24, 0.5}, P{74, 214, 20, 0.9}, P{424, 212, 22, -0.7}}) {
          // drawGlyph takes no angle, so the context is moved and turned and the glyph drawn at
          // the origin. The stars below need no such step, because star takes a rotation; for them
          // s is the outer radius.
          cairo_save(cr);
          cairo_translate(cr, p.x, p.y);
          cairo_rotate(cr, p.a);
          drawGlyph(cr, c, "puzzle", 0, 0, p.s, {1, 1, 1}, 0.25);
          cairo_restore(cr);
        }
        for (const P& p : {P{130, 92, 7, 0}, P{370, 90, 6, 0.3}, P{300, 232, 5, 0.1}, P{196, 234, 6, 0.5}}) {
          star(cr, p.x, p.y, p.s, p.s * 0.45, 5, p.a);
          setColor(cr, hex("#FFF59D"), 0.9);
          cairo_fill(cr);
        }
        // The game's name on both sides of the play sign, which sits in the middle.
        const Rgb letters[] = {hex("#FF5252"), hex("#FFB300"), hex("#FFEB3B"),
                               hex("#40C4FF"), hex("#E040FB"), hex("#FF6E40")};
        // Draws a word letter by letter, centred on cx, so that each letter can have its own
        // colour and height. It steps through single bytes, so the text must be plain ASCII.
        auto word = [&](const char* text, double cx, double cy, int colour0) {
          const double size = 44;
          double x = cx - textWidth(cr, text, size) / 2;
          for (int i = 0; text[i]; ++i) {
            const std::string ch(1, text[i]);
            // Even letters sit 2.5 units lower and odd ones 2.5 higher, since y grows downwards.
            const double dy = (i % 2 ? -2.5 : 2.5);
            // Anchor 0 makes x the letter's left side; the width of each letter then moves x on to
            // the next. With six colours and six letters no colour repeats within a word.
            drawText(cr, ch, x, cy + dy, size, letters[(colour0 + i) % 6], 0, "Comic Neue", 3.2,
                     hex("#2E6B1F"));
            x += textWidth(cr, ch, size);
          }
        };
        // The centres 118 and 380 are both 131 from the board's middle at 249, which leaves the
        // space between free for the play sign.
        word("Animal", 118, 172, 0);
        word("Puzzle", 380, 172, 3);
        // Drawn last, so the shine lies over the letters too. The gradient runs out at y 138, two
        // units before the shape ends at 140, so no lower edge shows.
        roundedRect(cr, 34, top + 14, w - 68, (h - top - 28) * 0.4, 70);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, top + 12, 0, top + 12 + (h - top - 28) * 0.4);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.45);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
      });
  addPicture(t, ctx, kI + "Play-Button-icon.png", 100, 125, "playicon1", [](cairo_t* cr, const Context&) {
    // Lays down a rounded play triangle, shifted by dx and dy and pushed outwards by grow, or
    // inwards when it is negative. With grow 0 it spans x 18 to 92 and y 14 to 111; with grow -6
    // and dy -1 it spans 24 to 86 and 20.2 to 102.8. The corner curves keep their size whatever
    // grow is.
    auto tri = [&](double dx, double dy, double grow) {
      cairo_new_path(cr);
      const double x0 = 18 - grow + dx, x1 = 92 + grow + dx, y0 = 14 - grow * 1.2 + dy,
                   y1 = 111 + grow * 1.2 + dy;
      const double ym = (y0 + y1) / 2;
      cairo_move_to(cr, x0, y0 + 10);
      cairo_curve_to(cr, x0, y0 - 2, x0 + 8, y0 - 5, x0 + 17, y0 + 1);
      cairo_line_to(cr, x1 - 8, ym - 7);
      cairo_curve_to(cr, x1 + 2, ym - 1, x1 + 2, ym + 1, x1 - 8, ym + 7);
      cairo_line_to(cr, x0 + 17, y1 - 1);
      cairo_curve_to(cr, x0 + 8, y1 + 5, x0, y1 + 2, x0, y1 - 10);
      cairo_close_path(cr);
    };
    // The shadow lies 4 units lower, then the dark shape covers most of it, and the smaller bright
    // one leaves a dark rim all round.
    tri(0, 4, 0);
    setColor(cr, {0, 0, 0}, 0.2);
    cairo_fill(cr);
    tri(0, 0, 0);
    setColor(cr, hex("#E65100"));
    cairo_fill(cr);
    tri(0, -1, -6);
    vgradient(cr, 10, 115, hex("#FFF176"), hex("#FFA726"));
    cairo_fill(cr);
  });
  addPicture(t, ctx, "Assets/Images/more-apps.png", 123, 36, "moreapps1", [](cairo_t* cr, const Context& c) {
    buttonBody(cr, 0.5, 0.5, 122, 35, 16, colors::blue);
    drawGlyph(cr, c, "gamepad-variant", 20, 17, 22, {1, 1, 1});
    drawText(cr, "More Games", 73, 22.5, 15, {1, 1, 1}, 0.5, "Comic Neue", 1.3,
             darker(colors::blue.bottom, 0.4));
  });

  // Advert-detour spinner: an arc that fades along its length, so its turning reads at once.
  addPicture(t, ctx, "Assets/Images/loading.png", 64, 64, "spin1", [](cairo_t* cr, const Context&) {
    cairo_set_line_width(cr, 9);
    cairo_arc(cr, 32, 32, 24, 0, 2 * M_PI);
    setColor(cr, {1, 1, 1}, 0.25);
    cairo_stroke(cr);
    // Set after the faint full ring, for the segments only: their round ends overlap the
    // neighbours and hide the seams.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const int steps = 40;
    for (int i = 0; i < steps; ++i) {
      // The arc starts at the top and covers 1.6 pi, or 288 degrees, in 40 steps of 7.2. Each step
      // is its own stroke because a stroke has one source colour.
      const double a0 = -M_PI / 2 + i * (1.6 * M_PI / steps), a1 = a0 + 1.6 * M_PI / steps;
      cairo_arc(cr, 32, 32, 24, a0, a1);
      // The cast avoids integer division, which would leave the colour white throughout. Halfway,
      // at i 20, the colour is an even mix and the alpha 0.575.
      setColor(cr, mix(hex("#FFFFFF"), hex("#FF9800"), double(i) / steps), 0.15 + 0.85 * i / steps);
      cairo_stroke(cr);
    }
  });

  // Photo board: a wooden sign on two ropes with a window for the photo (x 32..471, y 90..333).
  addPicture(t, ctx, "Assets/Images/gameplay/infoboard.png", 499, 362, "board1",
             [](cairo_t* cr, const Context& c) {
               // The ropes run to y 70 and the board starts at y 58, so the board painted next
               // hides their ends.
               for (const double x : {110.0, 389.0}) {
                 cairo_set_line_width(cr, 7);
                 cairo_move_to(cr, x, 0);
                 cairo_line_to(cr, x, 70);
                 setColor(cr, hex("#A67C52"));
                 cairo_stroke(cr);
                 for (double y = 4; y < 68; y += 9) {
                   cairo_move_to(cr, x - 3.5, y);
                   cairo_line_to(cr, x + 3.5, y + 5);
                   cairo_set_line_width(cr, 1.5);
                   setColor(cr, hex("#7A5532"));
                   cairo_stroke(cr);
                 }
               }
               // With this rule the inner rectangle of a pair becomes a hole, so the photo area
               // stays transparent. Both rectangles must be in the same path for that.
               cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
               roundedRect(cr, 4, 58, 491, 300, 26);
               roundedRect(cr, 32, 90, 439, 243, 10);
               setColor(cr, hex("#5D3A1A"));
               cairo_fill(cr);
               roundedRect(cr, 9, 62, 481, 290, 22);
               // This hole is 2 units larger on each side than the dark one, so a thin dark lip
               // stays visible around the photo.
               roundedRect(cr, 30, 88, 443, 247, 11);
               vgradient(cr, 60, 355, hex("#D9A066"), hex("#A8672F"));
               cairo_fill(cr);
               // Wood grain lines and the nail heads at the rope ends.
               cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
               // The grain lines at y 70, 76 and 82 fit the strip between the frame's top at 62
               // and the window's lip at 88; the two below do the same under the window.
               for (int i = 0; i < 3; ++i) {
                 const double y = 70 + i * 6;
                 cairo_move_to(cr, 40, y);
                 cairo_curve_to(cr, 160, y - 3, 330, y + 4, 460, y);
                 cairo_set_line_width(cr, 1.2);
                 setColor(cr, hex("#8D5524"), 0.35);
                 cairo_stroke(cr);
               }
               for (const double y : {343.0, 348.0}) {
                 cairo_move_to(cr, 40, y);
                 cairo_curve_to(cr, 160, y + 3, 330, y - 3, 460, y);
                 cairo_set_line_width(cr, 1.2);
                 setColor(cr, hex("#8D5524"), 0.35);
                 cairo_stroke(cr);
               }
               for (const double x : {110.0, 389.0}) {
                 cairo_arc(cr, x, 74, 6, 0, 2 * M_PI);
                 setColor(cr, hex("#6D6D6D"));
                 cairo_fill(cr);
                 cairo_arc(cr, x - 1.5, 72.5, 2.5, 0, 2 * M_PI);
                 setColor(cr, hex("#BDBDBD"));
                 cairo_fill(cr);
               }
               drawGlyph(cr, c, "star", 22, 345, 14, hex("#FFD54F"));
               drawGlyph(cr, c, "star", 477, 345, 14, hex("#FFD54F"));
             });

  addPicture(t, ctx, kI + "wifi-req.png", 439, 244, "wifi2", [](cairo_t* cr, const Context& c) {
    notice(cr, c, 439, 244, "No internet connection", "Connect to the internet to see the photos");
  });
  addPicture(t, ctx, kI + "wifi-req-videos.png", 420, 230, "wifi2", [](cairo_t* cr, const Context& c) {
    notice(cr, c, 420, 230, "No internet connection", "Connect to the internet to watch the videos");
  });

  // Memory game box: a cardboard box and a plain lid (the lid is squeezed through its corners).
  addPicture(t, ctx, kI + "box-bottom.png", 126, 129, "box1", [](cairo_t* cr, const Context&) {
    // The box starts at y 30, while the lid below fills nearly the whole picture of the same size.
    roundedRect(cr, 6, 30, 114, 96, 8);
    vgradient(cr, 30, 126, hex("#E3B778"), hex("#B7834A"));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    setColor(cr, hex("#8A5A2B"));
    cairo_stroke(cr);
    // The tape's strip, x 54 to 72, centres on 63, half the picture's width; the lid uses the same
    // x, so the two line up when stacked.
    cairo_rectangle(cr, 54, 30, 18, 96);
    setColor(cr, hex("#F2D6A2"), 0.7);
    cairo_fill(cr);
    // A dark band just under the upper edge makes the open box look hollow.
    roundedRect(cr, 12, 30, 102, 10, 3);
    setColor(cr, hex("#7A4E22"), 0.35);
    cairo_fill(cr);
  });
  addPicture(t, ctx, kI + "box-top.png", 126, 129, "box1", [](cairo_t* cr, const Context& c) {
    roundedRect(cr, 2, 4, 122, 121, 10);
    vgradient(cr, 4, 125, hex("#F0C98A"), hex("#C48D50"));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    setColor(cr, hex("#8A5A2B"));
    cairo_stroke(cr);
    cairo_rectangle(cr, 54, 4, 18, 121);
    setColor(cr, hex("#F8E2B8"), 0.7);
    cairo_fill(cr);
    drawGlyph(cr, c, "help", 63, 64, 58, hex("#FFFFFF"));
  });
}

}  // namespace assetgen::ui
