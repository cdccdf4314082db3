// A contact sheet of the games' sheet frames: each frame cut from its packed picture and shown in its
// untrimmed box (a thin line), on a mid-grey checkerboard so that the white particles show too.
#include <algorithm>
#include <cmath>
#include <map>

#include "Image.h"
#include "game/Assets/GameSheets.h"
#include "games/Games.h"

namespace assetgen::games {

namespace {

// A frame placed as a tool places it: its anchor point at (x, y) of the tool, scaled and faded.
struct Part {
  std::string frame;
  double anchorX, anchorY, x, y, scale, alpha = 1;
};

// The tools put together from their frames as the washing game shows them, on a canvas `size` units square
// with the tool's origin at its centre.
SurfacePtr assembled(const std::map<std::string, cairo_surface_t*>& frames, const std::vector<Part>& parts,
                     double size, int scale) {
  SurfacePtr out = makeSurface(int(size * scale), int(size * scale));
  CairoPtr cr = makeCairo(out.get());
  cairo_scale(cr.get(), scale, scale);
  cairo_translate(cr.get(), size / 2, size / 2);
  for (const Part& p : parts) {
    cairo_surface_t* s = frames.at(p.frame);
    const double w = width(s) / double(scale), h = height(s) / double(scale);
    cairo_save(cr.get());
    cairo_translate(cr.get(), p.x, p.y);
    cairo_scale(cr.get(), p.scale, p.scale);
    cairo_translate(cr.get(), -w * p.anchorX, -h * p.anchorY);
    cairo_scale(cr.get(), 1.0 / scale, 1.0 / scale);
    cairo_set_source_surface(cr.get(), s, 0, 0);
    cairo_paint_with_alpha(cr.get(), p.alpha);
    cairo_restore(cr.get());
  }
  cairo_surface_flush(out.get());
  return out;
}

}  // namespace

int writeFrameContactSheet(const std::string& resDir, const std::string& outPng, int scale,
                           const std::string& only) {
  struct Cell {
    std::string label, dims;
    SurfacePtr pic;  // untrimmed, at the chosen scale
  };
  std::vector<Cell> cells;
  bool washing = false;
  for (const sheetlayout::SheetView& sheet : sheetlayout::kGameSheets) {
    if (!only.empty() && sheet.module != only) continue;
    std::string image = resDir + "/" + std::string(sheet.image);
    if (scale == 2) image = withSuffix(image, "-hd");
    const SurfacePtr packed = loadPng(image);
    if (!packed) throw std::runtime_error("no picture " + image);
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
      const sheetlayout::FrameSpec& f = sheet.specs[i];
      const sheetlayout::PackedFrame& p = sheet.frames[i];
      const SurfacePtr cut =
          crop(packed.get(), {p.x * scale, p.y * scale, p.width * scale, p.height * scale});
      const int ox = f.trimmed() ? f.trim.x * scale : 0, oy = f.trimmed() ? f.trim.y * scale : 0;
      washing = washing || sheet.module == "Cleaning";
      cells.push_back(
          {std::to_string(i + 1) + " " + std::string(f.name),
           std::to_string(f.width) + "x" + std::to_string(f.height) + (f.trimmed() ? " trimmed" : ""),
           padded(cut.get(), f.width * scale, f.height * scale, ox, oy)});
    }
  }
  if (washing) {
    std::map<std::string, cairo_surface_t*> byName;
    for (const Cell& c : cells) byName[c.label.substr(c.label.find(' ') + 1)] = c.pic.get();
    cells.push_back({"blower as held", "body, propeller, air stream",
                     assembled(byName,
                               {{"blow-eff", 0, 0, -105, -40, 1, 0.3},
                                {"blow", 0.5, 0.5, 0, 0, 1.2},
                                {"propeler", 0.5, 0.59, -33, -28, 1.2}},
                               220, scale)});
    cells.push_back(
        {"hose as held", "nozzle and hose",
         assembled(byName, {{"water-hose-btm", 0.5, 0, 11, 32, 1, 1}, {"rain", 0.5, 0.5, 0, 0, 1}}, 120,
                   scale)});
  }
  const int cell = 96 * scale, label = 24, pad = 8;
  const int cols = std::max(1, int(std::ceil(std::sqrt(cells.size() * 1.3))));
  const int rows = int((cells.size() + cols - 1) / cols);
  SurfacePtr out = makeSurface(cols * (cell + pad) + pad, rows * (cell + label + pad) + pad);
  CairoPtr cr = makeCairo(out.get());
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  cairo_select_font_face(cr.get(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr.get(), 8);
  for (size_t i = 0; i < cells.size(); ++i) {
    const double x = pad + double(i % cols) * (cell + pad), y = pad + double(i / cols) * (cell + label + pad);
    for (int j = 0; j * 12 < cell; ++j)
      for (int k = 0; k * 12 < cell; ++k) {
        const double v = (j + k) % 2 ? 0.5 : 0.58;
        cairo_set_source_rgb(cr.get(), v, v, v + 0.04);
        cairo_rectangle(cr.get(), x + k * 12, y + j * 12, std::min(12.0, cell - k * 12.0),
                        std::min(12.0, cell - j * 12.0));
        cairo_fill(cr.get());
      }
    const Cell& c = cells[i];
    const int w = width(c.pic.get()), h = height(c.pic.get());
    const double s = std::min(1.0, double(cell) / std::max(w, h));
    const double px = x + (cell - w * s) / 2, py = y + (cell - h * s) / 2;
    cairo_save(cr.get());
    cairo_translate(cr.get(), px, py);
    cairo_scale(cr.get(), s, s);
    cairo_set_source_surface(cr.get(), c.pic.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
    cairo_paint(cr.get());
    cairo_restore(cr.get());
    cairo_rectangle(cr.get(), px - 0.5, py - 0.5, w * s + 1, h * s + 1);
    cairo_set_source_rgba(cr.get(), 1, 0.9, 0.2, 0.7);
    cairo_set_line_width(cr.get(), 1);
    cairo_stroke(cr.get());
    cairo_set_source_rgb(cr.get(), 0.15, 0.15, 0.15);
    cairo_move_to(cr.get(), x, y + cell + 10);
    cairo_show_text(cr.get(), c.label.c_str());
    cairo_set_source_rgb(cr.get(), 0.45, 0.45, 0.5);
    cairo_move_to(cr.get(), x, y + cell + 21);
    cairo_show_text(cr.get(), c.dims.c_str());
  }
  cairo_surface_flush(out.get());
  writePng(out.get(), outPng);
  return int(cells.size());
}

}  // namespace assetgen::games
