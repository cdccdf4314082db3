// The sheet of all 82 animals drawn from their art, name under each, for looking at them as one family.
#include <algorithm>
#include <cmath>

#include "Animals.h"
#include "ContactSheet.h"
#include "Emoji.h"
#include "Image.h"

namespace assetgen {

// Lays the pictures out row by row in the order of allAnimals, so the puzzle animals come first,
// and returns how many animals were drawn.
int writeAnimalSheet(const Context& ctx, const std::string& outPng, int cell) {
  const auto& animals = allAnimals();
  constexpr int label = 18, pad = 8, cols = 10;
  // Rounds up so that a part-filled last row gets its space: 82 animals in 10 columns give (82 +
  // 9) / 10 = 9 rows.
  const int rows = int((animals.size() + cols - 1) / cols);
  SurfacePtr sheet = makeSurface(cols * (cell + pad) + pad, rows * (cell + label + pad) + pad);
  CairoPtr cr = makeCairo(sheet.get());
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  cairo_select_font_face(cr.get(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr.get(), 12);
  for (size_t i = 0; i < animals.size(); ++i) {
    const double x = pad + double(i % cols) * (cell + pad);
    const double y = pad + double(i / cols) * (cell + label + pad);
    const SurfacePtr pic = renderAnimal(ctx, animals[i], cell);
    const int w = width(pic.get()), h = height(pic.get());
    // Centres the picture in its cell by its real size, which need not be square.
    cairo_set_source_surface(cr.get(), pic.get(), x + (cell - w) / 2.0, y + (cell - h) / 2.0);
    cairo_paint(cr.get());
    // The picture has just been the source, so the text colour must be set again for each name.
    cairo_set_source_rgb(cr.get(), 0.2, 0.2, 0.25);
    cairo_move_to(cr.get(), x + 2, y + cell + 13);
    cairo_show_text(cr.get(), animals[i].c_str());
  }
  cairo_surface_flush(sheet.get());
  writePng(sheet.get(), outPng);
  return int(animals.size());
}

}  // namespace assetgen
