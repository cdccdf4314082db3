// The effects sheet: a cartoon puff that bursts and drifts apart over seven frames, drawn white and cream so
// that a tint colours it, and the white particles the bursts tint (heart, circle, cloud, two stars).
#include <cmath>

#include "games/Art.h"

namespace assetgen::games {

namespace {

// Shared by puffs, stars and sparks. It is darker than the bodies, so it stays a visible outline
// once a tint multiplies both.
const Rgb kPuffRim{0.70, 0.75, 0.82};

struct Puff {
  double x, y, r;
};

// Overlapping puffs read as one cloud: every rim first, then every body over them, then the shine.
void cloud(cairo_t* cr, const std::vector<Puff>& puffs, double rim, double alpha) {
  // The cloud is drawn opaque in a group and faded once as a whole. Fading each puff at 0.4 would
  // make overlaps 0.64 opaque and show every circle inside the cloud.
  cairo_push_group(cr);
  for (const Puff& p : puffs) {
    circlePath(cr, p.x, p.y, p.r + rim);
    setColor(cr, kPuffRim);
    cairo_fill(cr);
  }
  for (const Puff& p : puffs) {
    circlePath(cr, p.x, p.y, p.r);
    // The light sits up and to the left of each centre. The outer circle is 1.05 times the radius,
    // so the puff's edge stops just short of the darkest colour.
    cairo_pattern_t* g =
        cairo_pattern_create_radial(p.x - p.r * 0.35, p.y - p.r * 0.4, p.r * 0.1, p.x, p.y, p.r * 1.05);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(g, 0.7, 0.98, 0.97, 0.95);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.9, 0.91, 0.93);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context keeps its own reference to the pattern, so ours has to be released for every
    // puff.
    cairo_pattern_destroy(g);
  }
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

// Walks 2 * points corners, alternating outer tips and inner notches; 8 points give 16 corners,
// 22.5 degrees apart. turn is the angle of the first tip, and -M_PI / 2 points it straight up.
void burstStar(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn,
               double rim) {
  cairo_new_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    const double a = turn + i * M_PI / points;
    const double r = i % 2 ? inner : outer;
    if (i == 0)
      cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The stroke is centred on the path and the fill then covers its inner half, so twice the width
  // leaves an outline of rim. Callers pass R - rim so that the tips end at R.
  cairo_set_line_width(cr, rim * 2);
  setColor(cr, kPuffRim);
  cairo_stroke_preserve(cr);
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, inner * 0.2, cx, cy, outer);
  cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 0.96);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.93, 0.94, 0.96);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// Frame k (1 to 7) of the puff: a bright star bursts, swells into a round cloud, opens into a ring that
// drifts outwards while its puffs shrink and fade.
void explosion(cairo_t* cr, double w, double h, int k) {
  const double cx = w / 2, cy = h / 2, R = std::min(w, h) / 2 - 2;
  // 3 % of the radius within limits: R = 50 gives 1.5, while R = 20 is raised to 1 and R = 100
  // held at 2.2.
  const double rim = std::clamp(R * 0.03, 1.0, 2.2);
  // Each frame has its own seed, so its puffs don't depend on which frames were drawn before it.
  Rng rng(seedOf("explosion", uint64_t(k)));
  // Spreads n puffs evenly from the top, then shifts each a little in angle, distance and size. at
  // and size are fractions of R, jitter is in radians. Every puff takes three draws in this order;
  // reordering them changes the picture.
  auto ring = [&](int n, double at, double size, double jitter) {
    std::vector<Puff> out;
    for (int i = 0; i < n; ++i) {
      const double a = -M_PI / 2 + i * 2 * M_PI / n + rng.uniform(-jitter, jitter);
      const double d = at * R * rng.uniform(0.94, 1.04);
      const double r = size * R * rng.uniform(0.85, 1.1);
      out.push_back({cx + d * std::cos(a), cy + d * std::sin(a), r});
    }
    return out;
  };
  // Evenly spaced without random draws, so adding sparks leaves the rings as they are. The 0.3
  // radian start keeps the first one off the top, where the rings begin.
  auto sparks = [&](int n, double at, double size, double alpha) {
    for (int i = 0; i < n; ++i) {
      const double a = i * 2 * M_PI / n + 0.3;
      circlePath(cr, cx + at * R * std::cos(a), cy + at * R * std::sin(a), size * R);
      setColor(cr, {1, 1, 1}, alpha);
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, rim * 0.8);
      setColor(cr, kPuffRim, alpha);
      cairo_stroke(cr);
    }
  };
  // From frame to frame the numbers must run smoothly: the ring's distance goes 0.34, 0.52, 0.62,
  // 0.72, 0.8, 0.87 of R, while puff size peaks at 0.33 in frame 3 and falls to 0.095.
  switch (k) {
    case 1:
      burstStar(cr, cx, cy, R - rim, R * 0.5, 8, -M_PI / 2, rim);
      cloud(cr, {{cx, cy, R * 0.38}}, rim, 1);
      break;
    case 2: {
      burstStar(cr, cx, cy, R - rim, R * 0.55, 10, -M_PI / 2 + 0.2, rim);
      std::vector<Puff> p = ring(6, 0.34, 0.26, 0.15);
      // Added last, so its body lies over the inner parts of the ring.
      p.push_back({cx, cy, R * 0.36});
      cloud(cr, p, rim, 1);
      break;
    }
    case 3: {
      std::vector<Puff> p = ring(8, 0.52, 0.33, 0.12);
      p.push_back({cx, cy, R * 0.48});
      cloud(cr, p, rim, 1);
      sparks(6, 0.93, 0.045, 1);
      break;
    }
    case 4: {
      // A separate cloud, because the fading core needs its own alpha; drawn first, it stays
      // behind the full ring.
      cloud(cr, {{cx, cy, R * 0.4}}, rim, 0.45);
      cloud(cr, ring(9, 0.62, 0.27, 0.1), rim, 1);
      sparks(7, 0.95, 0.035, 0.9);
      break;
    }
    case 5:
      cloud(cr, ring(10, 0.72, 0.21, 0.1), rim, 0.95);
      sparks(8, 0.95, 0.03, 0.7);
      break;
    case 6:
      cloud(cr, ring(10, 0.8, 0.15, 0.12), rim, 0.7);
      sparks(8, 0.97, 0.025, 0.5);
      break;
    default:
      cloud(cr, ring(10, 0.87, 0.095, 0.14), rim, 0.4);
      break;
  }
}

// Starts at the bottom tip, goes up the left side to the notch at 0.26 of the height and mirrors
// back down. Left and right factors add up to 1, such as 0.2 and 0.8, so a change on one side
// needs its match on the other.
void heartPath(cairo_t* cr, double w, double h) {
  const double cx = w / 2;
  cairo_new_path(cr);
  cairo_move_to(cr, cx, h * 0.92);
  cairo_curve_to(cr, w * 0.2, h * 0.68, w * 0.04, h * 0.5, w * 0.06, h * 0.3);
  cairo_curve_to(cr, w * 0.09, h * 0.06, w * 0.42, h * 0.02, cx, h * 0.26);
  cairo_curve_to(cr, w * 0.58, h * 0.02, w * 0.91, h * 0.06, w * 0.94, h * 0.3);
  cairo_curve_to(cr, w * 0.96, h * 0.5, w * 0.8, h * 0.68, cx, h * 0.92);
  cairo_close_path(cr);
}

// A white particle: the shape lit softly from the top-left with a pale rim, so a tint keeps its form.
void whiteParticle(cairo_t* cr, double rim) {
  flatFill(cr, {0.97, 0.97, 0.97}, rim, Rgb{0.78, 0.79, 0.82}, 0.5);
}

}  // namespace

const PainterTable& fxPainters() {
  static const PainterTable t = [] {
    PainterTable p;
    // Each painter captures k by value, as it runs long after this loop has ended.
    for (int k = 1; k <= 7; ++k)
      p["ex" + std::to_string(k)] = [k](cairo_t* cr, const Context&, double w, double h) {
        explosion(cr, w, h, k);
      };
    p["heart"] = [](cairo_t* cr, const Context&, double w, double h) {
      cairo_save(cr);
      cairo_translate(cr, 0.6, 0.6);
      heartPath(cr, w - 1.2, h - 1.2);
      // Cairo keeps a path in device space once built, so the heart stays shifted by 0.6 while the
      // rim is drawn in unshifted units.
      cairo_restore(cr);
      whiteParticle(cr, 0.9);
    };
    p["particle-circle"] = [](cairo_t* cr, const Context&, double w, double h) {
      circlePath(cr, w / 2, h / 2, w / 2 - 1.5);
      whiteParticle(cr, 1.6);
    };
    p["particle-cloud"] = [](cairo_t* cr, const Context&, double w, double h) {
      // Four lobes on a flat bottom, filled as one shape.
      cairo_new_path(cr);
      circlePath(cr, w * 0.3, h * 0.6, h * 0.28);
      circlePath(cr, w * 0.5, h * 0.42, h * 0.36);
      circlePath(cr, w * 0.72, h * 0.56, h * 0.3);
      circlePath(cr, w * 0.16, h * 0.7, h * 0.18);
      circlePath(cr, w * 0.86, h * 0.72, h * 0.16);
      ui::roundedRect(cr, w * 0.12, h * 0.6, w * 0.78, h * 0.28, h * 0.14);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
      // Stroking uses up the path, so a copy is kept for the fill. The order matters: filling
      // afterwards hides the outlines where lobes cross and leaves 1.6 of the 3.2 outside.
      cairo_path_t* path = cairo_copy_path(cr);
      cairo_set_line_width(cr, 3.2);
      setColor(cr, {0.78, 0.79, 0.82});
      cairo_stroke(cr);
      cairo_append_path(cr, path);
      cairo_path_destroy(path);
      // No rim here, as the outline is already drawn.
      whiteParticle(cr, 0);
    };
    p["particle-star-small"] = [](cairo_t* cr, const Context&, double w, double h) {
      // The radius follows from the width: w = 40 gives about 19.8, and the centre below moves
      // down by a tenth of that, about 2.
      const double outer = w / 1.902 - 1.2;
      softStar(cr, w / 2, h / 2 + outer * 0.1, outer, outer * 0.45, 0.16);
      whiteParticle(cr, 1.6);
    };
    p["particle-star"] = [](cairo_t* cr, const Context&, double w, double h) {
      const double outer = w / 1.902 - 1.2;
      // Larger inner factors than the small star's, 0.5 against 0.45 and 0.18 against 0.16; the
      // rim is the same.
      softStar(cr, w / 2, h / 2 + outer * 0.1, outer, outer * 0.5, 0.18);
      whiteParticle(cr, 1.6);
    };
    return p;
  }();
  return t;
}

}  // namespace assetgen::games
