// The one button factory of the interface: round or rounded-square buttons with a vertical gradient, a
// darker rim, a soft gloss and a white glyph, in a small set of colours shared by every screen.
#pragma once
#include <string>
#include <string_view>

#include "Draw.h"

namespace assetgen::ui {

struct Palette {
  Rgb top, bottom;
};
namespace colors {
inline const Palette orange{hex("#FFC04D"), hex("#F57C00")};
inline const Palette green{hex("#A5D65A"), hex("#43A047")};
inline const Palette blue{hex("#6FD0FF"), hex("#1E88E5")};
inline const Palette red{hex("#FF7A6E"), hex("#D32F2F")};
inline const Palette purple{hex("#CE93D8"), hex("#8E24AA")};
inline const Palette gold{hex("#FFE36E"), hex("#FFA000")};
inline const Palette grey{hex("#D5D9DD"), hex("#8A949C")};
inline const Palette wood{hex("#C98B4E"), hex("#8D5524")};
}  // namespace colors

// A disc of radius r centred on (cx, cy), with the glyph at glyphScale x the diameter (empty: none).
void discButton(cairo_t* cr, const Context& ctx, double cx, double cy, double r, const Palette& p,
                std::string_view glyph, double glyphScale = 0.62);
// A rounded rectangle button filling the box, corner radius rad.
void squareButton(cairo_t* cr, const Context& ctx, double x, double y, double w, double h, double rad,
                  const Palette& p, std::string_view glyph, double glyphScale = 0.7);
// The body of either shape without a glyph, for buttons that carry text or pictures.
void buttonBody(cairo_t* cr, double x, double y, double w, double h, double rad, const Palette& p);

// Tasks for a whole round or rounded-square button picture of w x h units.
void addDisc(TaskList& t, const Context& ctx, const std::string& rel, int w, int h, const Palette& p,
             const std::string& glyph, double glyphScale = 0.6);
void addSquare(TaskList& t, const Context& ctx, const std::string& rel, int w, int h, const Palette& p,
               const std::string& glyph, double glyphScale = 0.7);

}  // namespace assetgen::ui
