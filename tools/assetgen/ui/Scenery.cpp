// Landscapes: the nine menu slides (jungle, savanna, grassland, with ground where the menu animals stand),
// the calm puzzle backgrounds of the three themes, the sorting meadow, the landing screen and the sky that
// lies under every scene. All share one painter, seeded per picture, so they read as one world.
#include <cmath>
#include <string>

#include "../pictures/Rng.h"
#include "Draw.h"
#include "MenuLayout.h"
#include "Ui.h"

namespace assetgen::ui {

namespace {

// The numeric values matter: addSceneryTasks seeds each theme's puzzle background with them, so
// reordering the names changes those pictures.
enum class Theme { Jungle, Savanna, Grassland };

// Filled by position in lookOf(), so the order here and there must agree. The back and front pairs
// colour the two grounds from top to bottom, and their dark halves also colour the tufts. The
// blade colour is used only for the grass that stands in for a missing prop.
struct Look {
  Rgb skyTop, skyBottom, far1, far2, back, backDark, front, frontDark, blade;
};

// Grassland shares the default branch, so every value yields a full set of colours.
Look lookOf(Theme t) {
  switch (t) {
    case Theme::Jungle:
      return {hex("#5CC8EE"), hex("#D4F4E4"), hex("#8FD39A"), hex("#5DB56A"), hex("#5BB85C"),
              hex("#3C9644"), hex("#4CAF50"), hex("#2E7D32"), hex("#1B5E20")};
    case Theme::Savanna:
      return {hex("#FFB85C"), hex("#FFF0C2"), hex("#F2C987"), hex("#E2B46B"), hex("#DDBB5E"),
              hex("#C29A3E"), hex("#CDA548"), hex("#A87E2C"), hex("#8A6420")};
    case Theme::Grassland:
    default:
      return {hex("#5BBDF8"), hex("#DDF3FF"), hex("#B6E48A"), hex("#93D06A"), hex("#8BCB5B"),
              hex("#6AAF41"), hex("#74C247"), hex("#4E9A32"), hex("#3B7D24")};
  }
}

// Callers fill this by position in braces, so a new field belongs at the end. Slide 0 means no
// animals' grounds are drawn.
struct Spec {
  Theme theme;
  double w, h;
  uint64_t seed;
  bool calm = false;     // puzzle backgrounds: low contrast, few props
  int slide = 0;         // menu slide number: its animals' grounds are drawn
  bool rainbow = false;  // landing screen
};

// A wavy band filled from a curve down to the bottom of the picture.
void band(cairo_t* cr, double w, double h, double top, double amp, double phase, double waves, Rgb c0, Rgb c1,
          double alpha = 1) {
  // Drops any leftover point, which would otherwise become part of the band's outline. The shape
  // then starts and ends one unit below the picture, so no soft edge shows at the bottom.
  cairo_new_path(cr);
  cairo_move_to(cr, 0, h + 1);
  const int n = 48;
  for (int i = 0; i <= n; ++i) {
    const double x = w * i / n;
    // Two sines are added, the second 2.3 times as fast at 35% of the height, so the line does not
    // look regular. The curve strays at most 1.35 times amp from top: 6.75 units for an amp of 5.
    const double y = top + amp * std::sin(phase + waves * 2 * M_PI * i / n) +
                     amp * 0.35 * std::sin(phase * 1.7 + waves * 4.6 * M_PI * i / n);
    cairo_line_to(cr, x, y);
  }
  cairo_line_to(cr, w, h + 1);
  cairo_close_path(cr);
  vgradient(cr, top - amp, h, c0, c1, alpha);
  cairo_fill(cr);
}

void tuft(cairo_t* cr, double x, double y, double s, Rgb c, Rng& rng) {
  // There are at least five blades, so the division by blades - 1 below is never by zero.
  const int blades = 5 + rng.range(0, 3);
  for (int i = 0; i < blades; ++i) {
    // Blades fan out evenly from -0.7 to 0.7 radians, about 40 degrees to either side of upright,
    // plus a little jitter.
    const double a = -0.7 + 1.4 * i / (blades - 1) + rng.uniform(-0.12, 0.12);
    const double len = s * rng.uniform(0.7, 1.15);
    const double tx = x + std::sin(a) * len, ty = y - std::cos(a) * len;
    // Each blade is a closed sliver: up one side to the tip, back down the other. All of them
    // gather in one path that is filled once after the loop.
    cairo_move_to(cr, x - s * 0.07, y);
    cairo_curve_to(cr, x, y - len * 0.5, tx - std::sin(a) * len * 0.2, ty + len * 0.25, tx, ty);
    cairo_curve_to(cr, tx - std::sin(a) * len * 0.1, ty + len * 0.3, x + s * 0.05, y - len * 0.4,
                   x + s * 0.07, y);
    cairo_close_path(cr);
  }
  setColor(cr, c);
  cairo_fill(cr);
}

void vine(cairo_t* cr, double x, double len, double s, Rgb c, Rng& rng) {
  // The stem starts slightly above the picture, so its end never shows at the top edge.
  cairo_move_to(cr, x, -2);
  const double sway = rng.uniform(-0.15, 0.15) * len;
  cairo_curve_to(cr, x + sway, len * 0.35, x - sway, len * 0.7, x + sway * 0.4, len);
  cairo_set_line_width(cr, s * 0.06);
  setColor(cr, darker(c, 0.2));
  cairo_stroke(cr);
  for (double t = 0.12; t < 1.0; t += 0.11) {
    // This is the x of the stem's Bezier curve at t, written out from its control offsets 0, sway,
    // -sway and 0.4 sway. At t = 0.5 the first two terms cancel and 0.05 sway is left. The y below
    // uses the straight len * t, which stays close to the curve, so the leaves sit on the stem.
    // Changing the stem's control points means changing this line too.
    const double px = x + sway * (3 * t * (1 - t) * (1 - t) - 3 * t * t * (1 - t) + 0.4 * t * t * t);
    const double py = len * t;
    const double side = (int(t * 100) % 2) ? 1 : -1;
    cairo_save(cr);
    cairo_translate(cr, px, py);
    cairo_rotate(cr, side * 0.9);
    cairo_scale(cr, s * 0.16, s * 0.07);
    // A unit circle in the scaled space becomes a flat leaf. Its centre is one radius to the side,
    // so the leaf touches the stem with its end. The scale is undone before the fill, while the
    // path keeps its shape.
    cairo_arc(cr, side * 1.0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, lighter(c, 0.1 * side + 0.1));
    cairo_fill(cr);
  }
}

void rainbow(cairo_t* cr, double cx, double cy, double r, double width) {
  const char* cols[] = {"#FF5252", "#FFA726", "#FFEE58", "#66BB6A", "#42A5F5", "#7E57C2"};
  for (int i = 0; i < 6; ++i) {
    // Only the upper half of each circle is drawn, from the outer red inwards. Strokes are 5%
    // wider than their spacing, so no gaps show between the colours.
    cairo_arc(cr, cx, cy, r - i * width, M_PI, 2 * M_PI);
    cairo_set_line_width(cr, width * 1.05);
    setColor(cr, hex(cols[i]), 0.55);
    cairo_stroke(cr);
  }
}

// Indexed with i % 3 in landscape(), so the repeated entry makes that plant appear twice as often.
const char* const kJunglePlants[] = {"herb", "seedling", "herb"};
const char* const kFlowers[] = {"blossom", "tulip", "cherry-blossom", "sunflower", "hibiscus"};

// Paints strictly from back to front, each layer covering the feet of the one before. All
// placement draws on one random sequence, so adding, removing or moving a random call shifts
// everything painted after it in that picture.
void landscape(cairo_t* cr, const Context& c, const Spec& s) {
  const Look L = lookOf(s.theme);
  Rng rng(s.seed);
  // At the slides' height of 384 this is 1, on a 576-high background it is 1.5.
  const double w = s.w, h = s.h,
               u = h / 384.0;  // u: one slide unit, so props keep their size on every canvas
  cairo_rectangle(cr, 0, 0, w, h);
  vgradient(cr, 0, h * 0.7, L.skyTop, L.skyBottom);
  cairo_fill(cr);

  // Sun with a soft glow, and clouds.
  const bool sunLeft = rng.coin();
  const double sx = sunLeft ? w * rng.uniform(0.1, 0.2) : w * rng.uniform(0.8, 0.9), sy = h * 0.14;
  // The glow fades to zero alpha at its rim, so painting the whole picture with it changes nothing
  // beyond 90 units from the sun.
  cairo_pattern_t* glow = cairo_pattern_create_radial(sx, sy, 0, sx, sy, 90 * u);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.98, 0.8, 0.8);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.98, 0.8, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  drawEmoji(cr, c, "sun", sx - 34 * u, sy - 34 * u, 68 * u, 68 * u);
  // The centre lies at 0.78 of the height, below the hill lines, so the hills painted next hide
  // both ends of the arcs. The top of the bow is at 0.16 of the height.
  if (s.rainbow) rainbow(cr, w * 0.5, h * 0.78, h * 0.62, h * 0.028);
  const int clouds = s.calm ? 2 : 3;
  for (int i = 0; i < clouds; ++i) {
    const double cw = rng.uniform(70, 110) * u;
    // Every cloud has its own share of the middle 76% of the width. With three clouds the second
    // is centred between about 0.40 and 0.60 of the width.
    const double cx = w * (0.12 + 0.76 * (i + rng.uniform(0.1, 0.9)) / clouds) - cw / 2;
    const double cy = h * rng.uniform(0.05, 0.2);
    // A cloud too near the sun is dropped. Its random numbers are already drawn by then, so the
    // rest of the picture stays the same either way.
    if (std::abs(cx + cw / 2 - sx) < 60 * u) continue;
    drawEmoji(cr, c, "cloud", cx, cy, cw, cw * 0.62, {}, s.calm ? 0.75 : 0.95);
  }

  // Far hills, paler with the distance.
  band(cr, w, h, h * 0.5, 14 * u, rng.uniform(0, 6), 1.3, mix(L.far1, L.skyBottom, 0.35),
       mix(L.far1, L.skyBottom, 0.2));
  band(cr, w, h, h * 0.57, 10 * u, rng.uniform(0, 6), 2.1, mix(L.far2, L.skyBottom, 0.2), L.far2);

  // Trees behind the back terrace.
  auto tree = [&](const char* icon, double x, double ground, double size, double squash, bool mirror) {
    // The origin is put at the foot of the tree, so scaling leaves it on its ground. The width
    // grows as the height shrinks: a squash of 0.62 makes the tree about 1.6 times as wide.
    cairo_save(cr);
    cairo_translate(cr, x, ground);
    cairo_scale(cr, 1.0 / squash, squash);
    drawEmoji(cr, c, icon, -size / 2, -size, size, size, {}, 1, mirror);
    cairo_restore(cr);
  };
  switch (s.theme) {
    case Theme::Jungle: {
      // A dense canopy line first, then palms of many sizes in front of it.
      for (int i = 0; i < 14; ++i) {
        const double x = w * (i + rng.uniform(0, 1)) / 14, r = rng.uniform(28, 46) * u;
        // The lower part of these circles reaches below the terrace line, and the terrace painted
        // later cuts them off, leaving only a bumpy crown line.
        cairo_arc(cr, x, h * 0.6 - r * 0.3, r, 0, 2 * M_PI);
        setColor(cr, mix(L.backDark, L.skyBottom, s.calm ? 0.45 : 0.25));
        cairo_fill(cr);
      }
      const int n = s.calm ? 5 : 8;
      for (int i = 0; i < n; ++i) {
        const double x = w * (i + rng.uniform(0.15, 0.85)) / n;
        tree(i % 3 == 1 ? "deciduous-tree" : "palm-tree", x, h * rng.uniform(0.63, 0.66),
             rng.uniform(105, 190) * u, 1, rng.coin());
      }
      break;
    }
    case Theme::Savanna:
      for (int i = 0; i < (s.calm ? 2 : 3); ++i) {
        const double x = w * (i + rng.uniform(0.25, 0.75)) / (s.calm ? 2 : 3);
        // A squashed, widened tree makes the flat crown of an acacia.
        tree("deciduous-tree", x, h * 0.64, rng.uniform(120, 150) * u, 0.62, rng.coin());
      }
      break;
    case Theme::Grassland:
      for (int i = 0; i < (s.calm ? 3 : 5); ++i) {
        const double x = w * (i + rng.uniform(0.2, 0.8)) / (s.calm ? 3 : 5);
        tree(i % 3 == 1 ? "evergreen-tree" : "deciduous-tree", x, h * 0.64, rng.uniform(90, 130) * u, 1,
             rng.coin());
      }
      break;
  }

  // The back terrace and the front meadow: flat enough for animals to stand on.
  band(cr, w, h, h * 0.63, 5 * u, rng.uniform(0, 6), 1.0, L.back, L.backDark);
  band(cr, w, h, h * 0.86, 4 * u, rng.uniform(0, 6), 1.4, L.front, L.frontDark);

  // Grounds of the menu animals: soft lighter patches under the feet of those on the ground, a branch for
  // those that perch or climb above the back terrace; fliers get nothing.
  if (s.slide > 0)
    for (const auto& m : menuDesign()) {
      // Feet higher than 200 slide units mark a flier. Both this test and the next one use the
      // design's own units, not the canvas.
      if (m.slide != s.slide || m.footY < 200) continue;
      const double fx = m.footX / 662.0 * w, fy = m.footY / 384.0 * h;
      // The limit depends on the theme: feet at 230 get a branch in the jungle but a ground patch
      // elsewhere.
      if (m.footY < (s.theme == Theme::Jungle ? 248 : 220)) {
        const bool fromRight = fx > w / 2;
        // The branch grows from the nearer side edge and runs past the feet by just over half the
        // animal's size. Feet at x 500 with size 100 on a slide give a branch from 666 to 445.
        const double x0 = fromRight ? w + 4 : -4, x1 = fx + (fromRight ? -1 : 1) * m.size * 0.55 * u;
        cairo_move_to(cr, x0, fy + 6 * u);
        cairo_curve_to(cr, (x0 + x1) / 2, fy + 10 * u, (x0 + x1) / 2, fy + 1 * u, x1, fy + 2 * u);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 9 * u);
        setColor(cr, hex("#6D4C2F"));
        // The path is kept for a second, thinner and lighter stroke, which gives the branch a lit
        // middle.
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 4 * u);
        setColor(cr, hex("#8D6A45"));
        cairo_stroke(cr);
        for (int i = 0; i < 4; ++i) {
          // Leaves sit at 15, 37, 59 and 81% of the way from the tip back to the edge.
          const double lx = x1 + (x0 - x1) * (0.15 + 0.22 * i), ly = fy + 4 * u;
          cairo_save(cr);
          cairo_translate(cr, lx, ly);
          cairo_rotate(cr, (i % 2 ? 0.6 : -0.5) + (fromRight ? 0.3 : -0.3));
          cairo_scale(cr, 11 * u, 5 * u);
          cairo_arc(cr, 0, i % 2 ? 1.2 : -1.2, 1, 0, 2 * M_PI);
          cairo_restore(cr);
          setColor(cr, i % 2 ? L.back : L.frontDark);
          cairo_fill(cr);
        }
        continue;
      }
      const double rw = m.size * 0.75 * u, rh = 9 * u;
      cairo_save(cr);
      cairo_translate(cr, fx, fy - 2 * u);
      cairo_scale(cr, rw, rh);
      // The gradient is a unit circle set while the scale is active, so its fade follows the flat
      // ellipse instead of staying round.
      cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
      // The patch takes the colour of the ground beneath it: the meadow's for feet below 0.8 of
      // the height, about y 307 on a slide, otherwise the terrace's.
      const Rgb lc = lighter(fy > h * 0.8 ? L.front : L.back, 0.35);
      cairo_pattern_add_color_stop_rgba(p, 0, lc.r, lc.g, lc.b, 0.9);
      cairo_pattern_add_color_stop_rgba(p, 1, lc.r, lc.g, lc.b, 0);
      cairo_set_source(cr, p);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
      cairo_restore(cr);
    }

  // Tufts along both grounds.
  const int tufts = s.calm ? 10 : 18;
  for (int i = 0; i < tufts; ++i) {
    // Even tufts go on the front meadow, larger, and odd ones on the terrace, so both grounds are
    // covered across the whole width.
    const bool front = i % 2 == 0;
    const double x = w * (i + rng.uniform(0, 1)) / tufts;
    const double y = front ? h * rng.uniform(0.9, 0.99) : h * rng.uniform(0.66, 0.74);
    tuft(cr, x, y, (front ? 22 : 15) * u, front ? L.frontDark : L.backDark, rng);
  }

  // Props of the theme, in front: kept low, at the bottom edge, so they never hide an animal's feet.
  const int props = s.calm ? 4 : 7;
  for (int i = 0; i < props; ++i) {
    const double x = w * (i + rng.uniform(0.1, 0.9)) / props;
    const double size = rng.uniform(26, 40) * u;
    const char* icon = nullptr;
    switch (s.theme) {
      case Theme::Jungle:
        icon = kJunglePlants[i % 3];
        break;
      case Theme::Savanna:
        // Only every third savanna prop is a rock, so 0, 3 and 6 of seven. A null icon makes the
        // code below draw a grass tuft in that place.
        icon = i % 3 == 0 ? "rock" : nullptr;
        break;
      case Theme::Grassland:
        icon = kFlowers[i % 5];
        break;
    }
    if (icon)
      drawEmoji(cr, c, icon, x - size / 2, h - size * 0.92, size, size);
    else
      tuft(cr, x, h + 2 * u, 26 * u, darker(L.blade, 0.1), rng);
  }
  if (s.theme == Theme::Jungle && !s.calm)
    for (int i = 0; i < 4; ++i) {
      // Two vines hang at each side, within 2 to 18% of the width from the edge, so the middle
      // stays open.
      const double x = i < 2 ? w * rng.uniform(0.02, 0.18) : w * rng.uniform(0.82, 0.98);
      vine(cr, x, h * rng.uniform(0.18, 0.34), 60 * u, L.frontDark, rng);
    }
  if (s.calm) {
    // A light veil keeps the background quiet behind the puzzle pieces.
    cairo_rectangle(cr, 0, 0, w, h);
    setColor(cr, lighter(L.skyBottom, 0.4), 0.22);
    cairo_fill(cr);
  }
}

void sky(cairo_t* cr, const Context& c, double w, double h) {
  cairo_rectangle(cr, 0, 0, w, h);
  vgradient(cr, 0, h, hex("#4FB3F2"), hex("#DDF3FF"));
  cairo_fill(cr);
  // The seed is fixed, so the two pictures made with this function at the same size show the same
  // clouds.
  Rng rng(7);
  for (int i = 0; i < 4; ++i) {
    const double cw = rng.uniform(140, 220);
    drawEmoji(cr, c, "cloud", w * (0.05 + 0.23 * i) + rng.uniform(0, 40), h * rng.uniform(0.08, 0.45), cw,
              cw * 0.62, {}, 0.85);
  }
}

// Slides 1 to 5 are jungle, 6 and 7 savanna, 8 and 9 grassland.
Theme slideTheme(int n) {
  return n <= 5 ? Theme::Jungle : (n <= 7 ? Theme::Savanna : Theme::Grassland);
}

}  // namespace

void addSceneryTasks(TaskList& t, const Context& ctx) {
  std::string designFp;
  // The whole design goes into one string whose hash is part of every slide's tag, so resizing an
  // animal by a whole unit changes the tags of all nine slides.
  for (const auto& m : menuDesign())
    designFp += m.animal + std::to_string(int(m.footX)) + std::to_string(int(m.size));
  for (int n = 1; n <= 9; ++n)
    addPicture(t, ctx, "Assets/Images/Puzzles/Menu/Slide" + std::to_string(n) + ".png", 662, 384,
               "slide3 " + hashText(designFp), [n](cairo_t* cr, const Context& c) {
                 landscape(cr, c, {slideTheme(n), 662, 384, seedOf("slide", uint64_t(n)), false, n, false});
               });
  const struct {
    const char* file;
    Theme theme;
  } themes[] = {{"background-jungle.jpg", Theme::Jungle},
                {"background-savanah.jpg", Theme::Savanna},
                {"background-grassland.jpg", Theme::Grassland}};
  for (const auto& th : themes) {
    // Copied out of the local table, because the callback must not refer to a row that is gone
    // once this function returns.
    const Theme theme = th.theme;
    addBackdrop(t, ctx, std::string("Assets/Images/") + th.file, 1024, 576, "bg2",
                [theme](cairo_t* cr, const Context& c) {
                  landscape(cr, c, {theme, 1024, 576, seedOf("background", uint64_t(theme)), true, 0, false});
                });
  }
  addBackdrop(t, ctx, "Assets/Images/Background.jpg", 1024, 576, "bg2", [](cairo_t* cr, const Context& c) {
    // Same look as the grassland background, but a different seed, so hills, trees and flowers
    // fall in other places.
    landscape(cr, c, {Theme::Grassland, 1024, 576, seedOf("meadow"), true, 0, false});
  });
  // The full-screen backdrops are opaque: stored as JPEGs under their pictures' names, they decode in a
  // fraction of a PNG's time, draw without blending and hide what lies beneath them.
  addBackdrop(t, ctx, "Assets/Images/interface/Background.jpg", 1024, 576, "landing3",
              [](cairo_t* cr, const Context& c) {
                // Not calm, so it gets the fuller set of clouds, trees and props and no veil, plus
                // the rainbow. Slide 0 keeps animals' grounds out.
                landscape(cr, c, {Theme::Grassland, 1024, 576, seedOf("landing"), false, 0, true});
              });
  addBackdrop(t, ctx, "Assets/Images/scene-theme-select/main-bg.jpg", 1024, 768, "sky1",
              [](cairo_t* cr, const Context& c) { sky(cr, c, 1024, 768); });
  addBackdrop(t, ctx, "common/Images/scene-info/main-bg.jpg", 1024, 768, "sky1",
              [](cairo_t* cr, const Context& c) { sky(cr, c, 1024, 768); });
}

}  // namespace assetgen::ui
