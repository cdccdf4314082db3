// Effect pictures: the 13 balloon colours, rays, smiley, the theme bursts (leaves, butterflies, flowers,
// bubbles, stars) and the gradient gloss.
#include <cmath>

#include "Draw.h"
#include "Ui.h"

namespace assetgen::ui {

namespace {

// Queues one picture task per effect file and holds the painters those tasks run. addEffectTasks
// only registers work, so painters made in its loops keep their colours, icon and hue by value and
// do not depend on the loop or its table still existing. They draw in base units on a context the
// writer has already scaled; emojiHue is the exception that asks for the real density, because it
// recolours pixels. The version string passed with a picture has to change when its look does, or
// the old file counts as current.
const std::string kFx = "common/Images/fx/";

// An emoji fitted and centred in the picture, optionally turned in hue, drawn at the context's density.
void emojiHue(cairo_t* cr, const Context& c, const std::string& icon, double w, double h, double hue,
              double pad) {
  // The hue turn works on whole pixels, so the icon gets a layer of its own at device resolution:
  // a 16-unit butterfly at scale 4 is drawn on 64 x 64 pixels and needs no resampling when it is
  // painted back.
  const double ds = deviceScale(cr);
  const int pw = int(std::lround(w * ds)), ph = int(std::lround(h * ds));
  SurfacePtr layer = makeSurface(pw, ph);
  {
    CairoPtr lc = makeCairo(layer.get());
    cairo_scale(lc.get(), ds, ds);
    drawEmoji(lc.get(), c, icon, pad, pad, w - 2 * pad, h - 2 * pad);
  }
  // Pending drawing must reach the layer's memory before rotateHue changes its pixels.
  cairo_surface_flush(layer.get());
  if (hue != 0) rotateHue(layer.get(), hue);
  paintSurface(cr, layer.get(), 0, 0, w, h);
}

// Sixteen steps of 22.5 degrees make the circle and only the even ones are filled, leaving eight
// rays with gaps of equal width. All wedges join one path and are filled once. The gradient
// reaches zero alpha at radius size / 2, so no ray ends in a hard edge.
void rays(cairo_t* cr, double size) {
  const double c = size / 2;
  cairo_pattern_t* fall = cairo_pattern_create_radial(c, c, 0, c, c, c);
  cairo_pattern_add_color_stop_rgba(fall, 0, 1, 0.98, 0.85, 0.95);
  cairo_pattern_add_color_stop_rgba(fall, 0.45, 1, 0.95, 0.7, 0.5);
  cairo_pattern_add_color_stop_rgba(fall, 1, 1, 0.95, 0.7, 0);
  for (int i = 0; i < 16; i += 2) {
    const double a0 = i * M_PI / 8, a1 = (i + 1) * M_PI / 8;
    cairo_move_to(cr, c, c);
    cairo_arc(cr, c, c, c, a0, a1);
    cairo_close_path(cr);
  }
  cairo_set_source(cr, fall);
  cairo_fill(cr);
  cairo_pattern_destroy(fall);
}

}  // namespace

void addEffectTasks(TaskList& t, const Context& ctx) {
  // Thirteen bright colours in rainbow order; a plain hue turn would make dull olive and brown balloons.
  const char* balloons[13][3] = {
      {"#f44336", "#c62828", "#ff847a"}, {"#ff9800", "#e65100", "#ffc46b"}, {"#ffd600", "#f9a825", "#fff176"},
      {"#8bc34a", "#558b2f", "#c5e1a5"}, {"#43a047", "#1b5e20", "#8fd694"}, {"#26a69a", "#00695c", "#80cbc4"},
      {"#29b6f6", "#0277bd", "#9be1ff"}, {"#3f7ff5", "#1a47b8", "#9dbcff"}, {"#5c6bc0", "#283593", "#a5aee6"},
      {"#9c4fd6", "#5e1f99", "#d1a6f2"}, {"#e040fb", "#9c1ab1", "#f3a6ff"}, {"#ff4f9a", "#c2185b", "#ffa3c8"},
      {"#ff7f6a", "#d84330", "#ffc2b6"}};
  for (int i = 1; i <= 13; ++i) {
    // The keys are the colours looked up in the balloon icon, the values this balloon's row. Row 0
    // maps each colour to itself, so "1.png" keeps the icon's own red. The colours are not part of
    // the version "balloon2", so an edited row needs a new version.
    const ColorMap map = {
        {"#f44336", balloons[i - 1][0]}, {"#c62828", balloons[i - 1][1]}, {"#ff847a", balloons[i - 1][2]}};
    addPicture(t, ctx, kFx + std::to_string(i) + ".png", 85, 93, "balloon2",
               [map](cairo_t* cr, const Context& c) { drawEmoji(cr, c, "balloon", 1, 1, 83, 91, map); });
  }
  addPicture(t, ctx, kFx + "rays.png", 384, 384, "rays1", [](cairo_t* cr, const Context&) { rays(cr, 384); });
  addPicture(t, ctx, "Assets/Images/rays.png", 1024, 1024, "rays1",
             [](cairo_t* cr, const Context&) { rays(cr, 1024); });
  for (const std::string& rel : {kFx + "smiley.png", std::string("Assets/Images/smiley.png")})
    addPicture(t, ctx, rel, 169, 168, "smiley1", [](cairo_t* cr, const Context& c) {
      emojiHue(cr, c, "smiling-face-with-smiling-eyes", 169, 168, 0, 1);
    });

  const struct {
    const char* file;
    const char* icon;
    double hue;
    int size;
  } bursts[] = {
      {"l1.png", "leaf-fluttering-in-wind", 0, 20},
      {"l2.png", "herb", 0, 20},
      {"l3.png", "leaf-fluttering-in-wind", 35, 20},
      {"butt1.png", "butterfly", 0, 16},
      {"butt2.png", "butterfly", 160, 16},
      {"butt3.png", "butterfly", 100, 16},
      {"butt4.png", "butterfly", -120, 16},
      {"flo1.png", "cherry-blossom", 0, 16},
      {"flo2.png", "blossom", 0, 16},
      {"flo3.png", "hibiscus", 0, 16},
      {"flo4.png", "tulip", 0, 16},
  };
  for (const auto& b : bursts) {
    const std::string icon = b.icon;
    const double hue = b.hue;
    const int size = b.size;
    // Icon and hue are part of the version, as in "burst2 butterfly160.000000", so changing either
    // in the table redraws that picture.
    addPicture(t, ctx, kFx + b.file, size, size, "burst2 " + icon + std::to_string(hue),
               [=](cairo_t* cr, const Context& c) { emojiHue(cr, c, icon, size, size, hue, 0.5); });
  }
  addPicture(t, ctx, kFx + "bubble.png", 20, 20, "bubble1", [](cairo_t* cr, const Context&) {
    cairo_arc(cr, 10, 10, 8.8, 0, 2 * M_PI);
    // Stop 0.8 lies at radius 4 + 0.8 * 5 = 8, so the bubble stays faint up to there and brightens
    // steeply in the last 0.8 units before its edge at 8.8.
    cairo_pattern_t* g = cairo_pattern_create_radial(10, 10, 4, 10, 10, 9);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.6, 0.85, 1, 0.05);
    cairo_pattern_add_color_stop_rgba(g, 0.8, 0.6, 0.85, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.9, 0.97, 1, 0.9);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The unit circle becomes a tilted ellipse for the highlight. The path outlives cairo_restore,
    // so it can be filled after the scaling is gone.
    cairo_save(cr);
    cairo_translate(cr, 7, 6.5);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, 2.6, 1.4);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, {1, 1, 1}, 0.9);
    cairo_fill(cr);
  });
  addPicture(t, ctx, kFx + "star.png", 8, 8, "star1", [](cairo_t* cr, const Context&) {
    star(cr, 4, 4.3, 3.9, 1.7, 5);
    setColor(cr, hex("#FFD740"));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.5);
    setColor(cr, hex("#FF8F00"));
    cairo_stroke(cr);
  });
  addPicture(t, ctx, "Assets/Images/fx/gradient_overlay.png", 320, 320, "gloss1",
             [](cairo_t* cr, const Context&) {
               // The inner circle sits 40 units above the centre of the outer one, which puts the
               // gloss in the upper half. Corners lie about 226 units from the centre, beyond
               // radius 170, and stay fully transparent.
               cairo_pattern_t* g = cairo_pattern_create_radial(160, 120, 10, 160, 160, 170);
               cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.7);
               cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 0.25);
               cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
               cairo_set_source(cr, g);
               cairo_paint(cr);
               cairo_pattern_destroy(g);
             });
}

}  // namespace assetgen::ui
