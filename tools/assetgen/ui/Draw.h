// Drawing kit shared by the interface pictures: shapes, gradients, text, icons, sticker outlines, shadows
// and hue shifts, and the writers that turn one drawing in base units into its "-hd"/"-ipadhd" twins.
#pragma once
#include <cairo.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "../Emoji.h"
#include "../Image.h"
#include "../Task.h"

namespace assetgen::ui {

struct Rgb {
  double r = 0, g = 0, b = 0;
};
Rgb hex(std::string_view rrggbb);
Rgb mix(Rgb a, Rgb b, double t);
Rgb darker(Rgb c, double f);   // f 0..1 towards black
Rgb lighter(Rgb c, double f);  // f 0..1 towards white
void setColor(cairo_t* cr, Rgb c, double alpha = 1);

// Draws in base units; the writer has already scaled the context.
using Painter = std::function<void(cairo_t*)>;

// A w x h (base units) picture drawn once at 4x and written as base, "-hd" and "-ipadhd".
void writeDrawn(const Context& ctx, const std::string& relPath, int w, int h, const Painter& paint);
// Only the base file (masks and files the game loads by one exact name).
void writeDrawnSingle(const Context& ctx, const std::string& relPath, int w, int h, const Painter& paint,
                      int scale = 1);
// Same for JPEGs (backgrounds, cards), composited over white by the writer.
// `hdScale`: the "-hd" twin's size over the base picture's (the game takes whichever twin is the smallest
// enlarged 1.3 times at most); 2 or 1.5.
void writeDrawnJpeg(const Context& ctx, const std::string& relPath, int w, int h, const Painter& paint,
                    double hdScale = 2);
// The 4x master of a drawing, for pictures that are post-processed before writing.
SurfacePtr drawAt(int w, int h, double scale, const Painter& paint);

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation = 0);
// Vertical linear gradient top -> bottom as the source.
void vgradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1);

// Paints a surface stretched into the rectangle (user units).
void paintSurface(cairo_t* cr, cairo_surface_t* s, double x, double y, double w, double h, double alpha = 1);
// Paints a surface fitted (aspect kept) into the box, centred across and standing on the box's bottom.
void paintFitted(cairo_t* cr, cairo_surface_t* s, double x, double y, double w, double h, double alpha = 1);
// Device pixels per user unit of the context (the writers draw at 1, 2 or 4).
double deviceScale(cairo_t* cr);

// A Noto icon drawn into the box (aspect kept, bottom-centred), rendered at the context's pixel density.
void drawEmoji(cairo_t* cr, const Context& ctx, std::string_view icon, double x, double y, double w, double h,
               const ColorMap& recolor = {}, double alpha = 1, bool mirror = false);
// An MDI glyph in one colour, centred on (cx, cy), size units square.
void drawGlyph(cairo_t* cr, const Context& ctx, std::string_view glyph, double cx, double cy, double size,
               Rgb color, double alpha = 1);

// Text in an installed family ("Comic Neue", "Roboto"), bold; anchor 0 left, 0.5 centre, 1 right of x, and
// y the baseline. With outline > 0 a darker edge is stroked under the fill.
void drawText(cairo_t* cr, std::string_view text, double x, double y, double size, Rgb fill,
              double anchor = 0.5, std::string_view family = "Comic Neue", double outline = 0,
              Rgb outlineColor = {}, bool bold = true);
// Sets the family, size and the unhinted grey antialiasing every drawn text uses.
void selectFont(cairo_t* cr, std::string_view family, double size, bool bold = true);
double textWidth(cairo_t* cr, std::string_view text, double size, std::string_view family = "Comic Neue",
                 bool bold = true);

// A white "sticker" edge of radius px around the picture's shape, and a soft shadow below it.
SurfacePtr withSticker(cairo_surface_t* art, int radiusPx, Rgb edge, int shadowPx, double shadowAlpha);
// Gaussian-like blur (three box passes) of the alpha, as a black shadow picture.
SurfacePtr shadowOf(cairo_surface_t* s, int radiusPx, double alpha);
// Rotates the hue of every pixel by degrees (keeps lightness and alpha).
void rotateHue(cairo_surface_t* s, double degrees);

// Tasks for one drawn picture. The fingerprint joins the version with the pinned icon sets, so a change of
// either redraws the picture. Twins: base, "-hd", "-ipadhd"; single: the base only; jpeg: three JPEGs.
using CtxPainter = std::function<void(cairo_t*, const Context&)>;
void addPicture(TaskList& tasks, const Context& ctx, const std::string& relPath, int w, int h,
                const std::string& version, CtxPainter paint);
void addSingle(TaskList& tasks, const Context& ctx, const std::string& relPath, int w, int h,
               const std::string& version, CtxPainter paint);
void addJpeg(TaskList& tasks, const Context& ctx, const std::string& relPath, int w, int h,
             const std::string& version, CtxPainter paint);
// A full-screen backdrop's JPEGs: its "-hd" twin 1.5 times the base, which a 1280 x 720 window shows
// nearly pixel for pixel where a twice-as-large one would be shrunk and held at twice the memory.
void addBackdrop(TaskList& tasks, const Context& ctx, const std::string& relPath, int w, int h,
                 const std::string& version, CtxPainter paint);
std::vector<std::string> twinPaths(const std::string& relPath);
std::string inputsFingerprint(const Context& ctx);

}  // namespace assetgen::ui
