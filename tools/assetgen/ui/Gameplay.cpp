// Pictures of the puzzle scene and the menu's game icons: the flag pole with its flags, the cars that carry
// the name band, the submarines, and the balloons, bulb and shower icons.
#include <cmath>

#include "Buttons.h"
#include "Ui.h"

namespace assetgen::ui {

namespace {

// Queues the pictures of the puzzle scene and the mini-game icons, with painters for the shapes
// that are used more than once. flag builds on clothPath, which only lays down a path and leaves
// filling, stroking or clipping to its caller; submarine draws both boats from two colours.
// Painters layer from back to front, so the order of calls decides what hides what: shadows,
// strings and cords come before the icons that cover their ends. Coordinates are fixed numbers
// inside the picture size given to addPicture, so a new size means new coordinates.
const std::string kF = "Assets/Images/animated/Flag/";
const std::string kC = "Assets/Images/animated/cars/";

// A cloth that waves in two soft bumps; attachedRight puts the straight edge on the right (a flag hanging
// left of its pole).
void clothPath(cairo_t* cr, double x, double y, double w, double h, bool attachedRight, double wave) {
  // The transform is undone at the end, but the path stays, already placed. The caller therefore
  // strokes it with an unmirrored pen and gradient.
  cairo_save(cr);
  if (attachedRight) {
    // Local x runs leftwards from the right side: for the 89-wide flag (x 1.5, w 86) local 0 lands
    // on 87.5 and local 86 on 1.5.
    cairo_translate(cr, x + w, y);
    cairo_scale(cr, -1, 1);
  } else {
    cairo_translate(cr, x, y);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 0);
  // The control points swing once up and once down. The bottom edge below is walked backwards with
  // the same offsets at the same x, so both edges wave in parallel and the cloth keeps its height.
  cairo_curve_to(cr, w * 0.3, -wave, w * 0.55, wave, w, 0);
  cairo_curve_to(cr, w - wave * 0.6, h * 0.35, w + wave * 0.6, h * 0.65, w, h);
  cairo_curve_to(cr, w * 0.55, h + wave, w * 0.3, h - wave, 0, h);
  // Closing draws the one straight side, at local x 0, where the cloth meets the pole.
  cairo_close_path(cr);
  cairo_restore(cr);
}

void flag(cairo_t* cr, double w, double h, Rgb top, Rgb bottom, Rgb edge, bool attachedRight) {
  // The insets of 1.5 and 3.5 leave room for the waving edges and for the outer half of the
  // 1.6-wide outline; with a wave of 3 the top curve strays less than 1 unit from its line.
  clothPath(cr, 1.5, 3.5, w - 3, h - 7, attachedRight, 3);
  vgradient(cr, 0, h, top, bottom);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.6);
  setColor(cr, edge);
  cairo_stroke(cr);
  // Folds: light and dark bands across the cloth.
  for (int i = 0; i < 2; ++i) {
    // Stroking used up the path, so the cloth is laid down again as a clip, which keeps the paint
    // inside it. Without the save and restore the clip would also cut off whatever is drawn after
    // the flag, such as its glyph.
    cairo_save(cr);
    clothPath(cr, 1.5, 3.5, w - 3, h - 7, attachedRight, 3);
    cairo_clip(cr);
    // For the 89-wide flag the bands centre on x 26.7 and 60.5. Past its last stop a gradient
    // keeps that stop's colour, so everything right of a band is darkened by 0.08, twice over
    // beyond the second one.
    const double fx = w * (0.3 + 0.38 * i);
    cairo_pattern_t* g = cairo_pattern_create_linear(fx - 10, 0, fx + 10, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 0.25);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.08);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
  }
}

void submarine(cairo_t* cr, Rgb body, Rgb dark) {
  // Faces left, as the vehicles do: bow on the left, propeller on the right.
  cairo_save(cr);
  // The tower reaches down to y 40 while the hull starts at y 34, so the hull drawn later hides
  // its lower edge.
  roundedRect(cr, 44, 14, 26, 26, 6);
  setColor(cr, darker(body, 0.1));
  cairo_fill(cr);
  cairo_move_to(cr, 56, 14);
  cairo_line_to(cr, 56, 4);
  cairo_line_to(cr, 46, 4);
  cairo_set_line_width(cr, 3);
  setColor(cr, dark);
  cairo_stroke(cr);
  cairo_save(cr);
  // The unit circle becomes a hull from x 6 to 98 and y 34 to 78. The scale is dropped before
  // stroking, or the outline would be thicker at the sides than at the top.
  cairo_translate(cr, 52, 56);
  cairo_scale(cr, 46, 22);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  vgradient(cr, 34, 78, lighter(body, 0.3), body);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  setColor(cr, dark);
  cairo_stroke(cr);
  // Three portholes at x 30, 50 and 70, each a dark disc, a smaller glass disc that leaves a
  // 1.7-wide rim, and a glint set 1.5 up and to the left.
  for (int i = 0; i < 3; ++i) {
    cairo_arc(cr, 30 + i * 20.0, 54, 6.5, 0, 2 * M_PI);
    setColor(cr, dark);
    cairo_fill(cr);
    cairo_arc(cr, 30 + i * 20.0, 54, 4.8, 0, 2 * M_PI);
    setColor(cr, hex("#B3E5FC"));
    cairo_fill(cr);
    cairo_arc(cr, 28.5 + i * 20.0, 52.5, 1.6, 0, 2 * M_PI);
    setColor(cr, {1, 1, 1});
    cairo_fill(cr);
  }
  // The tip starts at x 97, one unit inside the hull's right end, so no gap shows between them.
  cairo_move_to(cr, 97, 56);
  cairo_line_to(cr, 105, 44);
  cairo_line_to(cr, 105, 68);
  cairo_close_path(cr);
  setColor(cr, dark);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace

void addGameplayTasks(TaskList& t, const Context& ctx) {
  addPicture(t, ctx, kF + "dupka.png", 36, 7, "flag1", [](cairo_t* cr, const Context&) {
    cairo_save(cr);
    cairo_translate(cr, 18, 3.5);
    cairo_scale(cr, 17.5, 3.3);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    vgradient(cr, 0, 7, hex("#8D6E63"), hex("#4E342E"));
    cairo_fill(cr);
  });
  addPicture(t, ctx, kF + "stap.png", 13, 349, "flag1", [](cairo_t* cr, const Context&) {
    cairo_pattern_t* g = cairo_pattern_create_linear(2.5, 0, 10.5, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.55, 0.36, 0.2);
    cairo_pattern_add_color_stop_rgb(g, 0.35, 0.86, 0.66, 0.45);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.45, 0.28, 0.14);
    cairo_set_source(cr, g);
    roundedRect(cr, 3.5, 10, 6, 339, 2);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The knob covers y 0.3 to 12.7 and so hides the top of the pole, which begins at y 10. The
    // gradient's inner circle is moved up and left to make the knob look round.
    cairo_pattern_t* b = cairo_pattern_create_radial(5, 4, 1, 6.5, 6.5, 6.5);
    cairo_pattern_add_color_stop_rgb(b, 0, 1, 0.95, 0.6);
    cairo_pattern_add_color_stop_rgb(b, 1, 0.9, 0.6, 0.05);
    cairo_set_source(cr, b);
    cairo_arc(cr, 6.5, 6.5, 6.2, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(b);
  });
  addPicture(t, ctx, kF + "red.png", 89, 68, "flag1", [](cairo_t* cr, const Context& c) {
    flag(cr, 89, 68, hex("#FF6B5A"), hex("#D32F2F"), hex("#9A1B1B"), true);
    // The facts flag: a photo glyph says "look at pictures".
    drawGlyph(cr, c, "image-multiple", 44, 34, 34, {1, 1, 1}, 0.95);
  });
  addPicture(t, ctx, kF + "blue.png", 78, 60, "flag1", [](cairo_t* cr, const Context& c) {
    flag(cr, 78, 60, hex("#64B5F6"), hex("#1E88E5"), hex("#0D47A1"), true);
    drawGlyph(cr, c, "play-circle", 39, 30, 30, {1, 1, 1}, 0.95);
  });
  // The last argument is false here, so the straight edge is on the left, unlike on the red and
  // blue flags.
  addPicture(t, ctx, kF + "white.png", 89, 71, "flag1", [](cairo_t* cr, const Context&) {
    // Plain, so the next animal's icon (70 at (3, 5)) reads on it.
    flag(cr, 89, 71, hex("#FFFFFF"), hex("#E8EEF2"), hex("#9EAAB4"), false);
  });

  const char* cars[] = {"automobile", "taxi", "pickup-truck", "police-car", "sport-utility-vehicle",
                        "racing-car"};
  for (int i = 0; i < 6; ++i) {
    const std::string icon = cars[i];
    addPicture(t, ctx, kC + "car_0" + std::to_string(i + 1) + ".png", 107, 88, "car1 " + icon,
               [icon](cairo_t* cr, const Context& c) {
                 // The ground shadow spans y 80 to 88. The car's box ends at y 86 and the icon
                 // stands on its bottom, so the wheels overlap the shadow instead of floating
                 // above it.
                 cairo_save(cr);
                 cairo_translate(cr, 53.5, 84);
                 cairo_scale(cr, 48, 4);
                 cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
                 cairo_restore(cr);
                 setColor(cr, {0, 0, 0}, 0.18);
                 cairo_fill(cr);
                 drawEmoji(cr, c, icon, 2, 4, 103, 82);
               });
  }
  addPicture(t, ctx, kC + "subs/sub1.png", 107, 88, "sub1",
             [](cairo_t* cr, const Context&) { submarine(cr, hex("#FFCA28"), hex("#8D5B00")); });
  addPicture(t, ctx, kC + "subs/sub2.png", 107, 88, "sub1",
             [](cairo_t* cr, const Context&) { submarine(cr, hex("#FF7043"), hex("#8A2A0A")); });
  addPicture(t, ctx, kC + "tail.png", 13, 35, "tail1", [](cairo_t* cr, const Context&) {
    // The rounded end of the 35-high white name band.
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0.5, 0);
    // A curve with both controls at x 17 reaches 0.5 + 0.75 * 16.5 = 12.9, which just fits the
    // 13-wide picture. The flat left side spans the full 35, to meet the band without a step.
    cairo_curve_to(cr, 17, 0, 17, 35, 0.5, 35);
    cairo_line_to(cr, 0, 35);
    cairo_close_path(cr);
    setColor(cr, {1, 1, 1});
    cairo_fill(cr);
  });

  // Menu icons of the mini-games.
  addPicture(t, ctx, "Assets/Images/Puzzles/balloons.png", 84, 114, "balloons1",
             [](cairo_t* cr, const Context& c) {
               cairo_set_line_width(cr, 1.2);
               setColor(cr, hex("#9E9E9E"));
               // The strings are drawn first, so the balloons hide their upper ends at y 60; the
               // lower ends all meet at (42, 112).
               for (const double x : {22.0, 42.0, 62.0}) {
                 cairo_move_to(cr, x, 60);
                 cairo_curve_to(cr, x, 80, 40, 90, 42, 112);
                 cairo_stroke(cr);
               }
               drawEmoji(cr, c, "balloon", 0, 10, 44, 64,
                         {{"#f44336", "#42a5f5"}, {"#c62828", "#1565c0"}, {"#ff847a", "#90caf9"}});
               drawEmoji(cr, c, "balloon", 40, 12, 44, 64,
                         {{"#f44336", "#66bb6a"}, {"#c62828", "#2e7d32"}, {"#ff847a", "#a5d6a7"}});
               // Last, so it lies in front of the other two; without a colour map it keeps the
               // icon's own colours.
               drawEmoji(cr, c, "balloon", 18, 0, 48, 70);
             });
  addPicture(t, ctx, "Assets/Images/Puzzles/memoryIcon.png", 59, 128, "bulb1",
             [](cairo_t* cr, const Context& c) {
               // A bulb hanging on its cord, so its float reads as swinging.
               cairo_move_to(cr, 29.5, 0);
               cairo_curve_to(cr, 27, 20, 32, 40, 29.5, 56);
               cairo_set_line_width(cr, 2.2);
               setColor(cr, hex("#5D4037"));
               cairo_stroke(cr);
               cairo_arc(cr, 29.5, 84, 29, 0, 2 * M_PI);
               // The glow fades to nothing exactly at the circle's radius of 29, so its rim is
               // invisible. The bulb is painted over both the glow and the end of the cord.
               cairo_pattern_t* g = cairo_pattern_create_radial(29.5, 84, 4, 29.5, 84, 29);
               cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.5, 0.7);
               cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.95, 0.5, 0);
               cairo_set_source(cr, g);
               cairo_fill(cr);
               cairo_pattern_destroy(g);
               drawEmoji(cr, c, "light-bulb", 4, 52, 51, 74);
             });
  addPicture(t, ctx, "Assets/Images/Puzzles/showerIcon.png", 62, 54, "shower1",
             [](cairo_t* cr, const Context& c) { drawEmoji(cr, c, "shower", 2, 1, 58, 52); });
}

}  // namespace assetgen::ui
