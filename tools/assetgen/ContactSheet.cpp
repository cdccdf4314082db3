// A contact sheet of every base picture under res/ (see ContactSheet.h).
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "Image.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

bool isTwin(const std::string& stem) {
  auto ends = [&](const std::string& s) { return stem.size() >= s.size() && stem.compare(stem.size() - s.size(), s.size(), s) == 0; };
  return ends("-hd") || ends("-ipadhd");
}

// A light checkerboard shows where a picture is transparent.
void checker(cairo_t* cr, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  for (int j = 0; j * 8 < h; ++j)
    for (int i = 0; i * 8 < w; ++i) {
      const double v = (i + j) % 2 ? 0.86 : 0.95;
      cairo_set_source_rgb(cr, v, v, v);
      cairo_rectangle(cr, x + i * 8, y + j * 8, 8, 8);
      cairo_fill(cr);
    }
  cairo_restore(cr);
}

}  // namespace

int writeContactSheet(const std::string& resDir, const std::string& outPng) {
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(resDir)) {
    if (!e.is_regular_file()) continue;
    const std::string ext = e.path().extension().string();
    if (ext != ".png" && ext != ".jpg") continue;
    if (isTwin(e.path().stem().string())) continue;
    files.push_back(fs::relative(e.path(), resDir).string());
  }
  std::sort(files.begin(), files.end());
  constexpr int cell = 128, label = 22, pad = 6;
  const int cols = std::max(1, int(std::ceil(std::sqrt(files.size() * 1.6))));
  const int rows = int((files.size() + cols - 1) / cols);
  SurfacePtr sheet = makeSurface(cols * (cell + pad) + pad, std::max(1, rows) * (cell + label + pad) + pad);
  CairoPtr cr = makeCairo(sheet.get());
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  cairo_select_font_face(cr.get(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr.get(), 8.5);
  int placed = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    const double x = pad + double(i % cols) * (cell + pad);
    const double y = pad + double(i / cols) * (cell + label + pad);
    checker(cr.get(), x, y, cell, cell);
    SurfacePtr pic = loadPicture(resDir + "/" + files[i]);
    if (pic) {
      const int w = width(pic.get()), h = height(pic.get());
      const double s = std::min(1.0, double(cell) / std::max(w, h));
      cairo_save(cr.get());
      cairo_translate(cr.get(), x + (cell - w * s) / 2, y + (cell - h * s) / 2);
      cairo_scale(cr.get(), s, s);
      cairo_set_source_surface(cr.get(), pic.get(), 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
      cairo_paint(cr.get());
      cairo_restore(cr.get());
      ++placed;
    }
    // The file name, shortened from the left so the distinguishing end stays readable.
    std::string name = files[i];
    const std::string dims = pic ? " " + std::to_string(width(pic.get())) + "x" + std::to_string(height(pic.get())) : " ?";
    std::string shown = fs::path(name).filename().string();
    if (shown.size() > 24) shown = shown.substr(0, 22) + "..";
    cairo_set_source_rgb(cr.get(), pic ? 0.15 : 0.8, 0.15, 0.15);
    cairo_move_to(cr.get(), x, y + cell + 9);
    cairo_show_text(cr.get(), shown.c_str());
    std::string dir = fs::path(name).parent_path().filename().string() + dims;
    if (dir.size() > 26) dir = dir.substr(dir.size() - 26);
    cairo_set_source_rgb(cr.get(), 0.45, 0.45, 0.5);
    cairo_move_to(cr.get(), x, y + cell + 19);
    cairo_show_text(cr.get(), dir.c_str());
  }
  cairo_surface_flush(sheet.get());
  writePng(sheet.get(), outPng);
  return placed;
}

}  // namespace assetgen
