// A contact sheet of every base picture under res/ (see ContactSheet.h).
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Image.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// Tells the larger copies of a picture from the base one by the end of the name without its
// extension. Both endings are needed, because "-ipadhd" does not end in "-hd".
bool isTwin(const std::string& stem) {
  auto ends = [&](const std::string& s) {
    return stem.size() >= s.size() && stem.compare(stem.size() - s.size(), s.size(), s) == 0;
  };
  return ends("-hd") || ends("-ipadhd");
}

// A light checkerboard shows where a picture is transparent.
void checker(cairo_t* cr, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  // The loops below run until they cover the area, so the last squares may stick out when a side
  // is no multiple of 8; the clip cuts them off.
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

// Collects the paths first, since the number of files decides the size of the sheet, then draws
// one cell for each. Returns the number of pictures that loaded, which is lower than the number of
// cells when some could not be read.
int writeContactSheet(const std::string& resDir, const std::string& outPng, const std::string& only) {
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(resDir)) {
    if (!e.is_regular_file()) continue;
    const std::string ext = e.path().extension().string();
    if (ext != ".png" && ext != ".jpg") continue;
    if (isTwin(e.path().stem().string())) continue;
    std::string rel = fs::relative(e.path(), resDir).string();
    // The filter is plain text looked for anywhere in the path below resDir, so a folder name
    // picks all that lies under it. An empty filter lets every picture through.
    if (!only.empty() && rel.find(only) == std::string::npos) continue;
    files.push_back(std::move(rel));
  }
  // A directory walk comes in no fixed order; sorting gives the same sheet each time and keeps the
  // files of a folder near each other.
  std::sort(files.begin(), files.end());
  constexpr int cell = 128, label = 22, pad = 6;
  // The factor makes the grid wider than it is tall: 100 files give sqrt(160) = 12.6, so 13
  // columns and 8 rows. With no files the maximum keeps one column, which the division below
  // needs.
  const int cols = std::max(1, int(std::ceil(std::sqrt(files.size() * 1.6))));
  const int rows = int((files.size() + cols - 1) / cols);
  // One row is kept even when nothing was found, so the surface still has room for a blank cell.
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
      // Shrinks to fit but never enlarges, so small pictures show at their true size. A 512x256
      // picture gets 0.25, becomes 128x64 and sits 32 below the top of its cell.
      const double s = std::min(1.0, double(cell) / std::max(w, h));
      cairo_save(cr.get());
      cairo_translate(cr.get(), x + (cell - w * s) / 2, y + (cell - h * s) / 2);
      cairo_scale(cr.get(), s, s);
      cairo_set_source_surface(cr.get(), pic.get(), 0, 0);
      // The filter belongs to the current source pattern, so it has to be set after the source,
      // for every picture.
      cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
      cairo_paint(cr.get());
      cairo_restore(cr.get());
      ++placed;
    }
    // The file name, shortened from the left so the distinguishing end stays readable.
    std::string name = files[i];
    // A file that does not load keeps its cell: the checkerboard stays bare, the size reads "?"
    // and the name turns red.
    const std::string dims =
        pic ? " " + std::to_string(width(pic.get())) + "x" + std::to_string(height(pic.get())) : " ?";
    std::string shown = fs::path(name).filename().string();
    if (shown.size() > 24) shown = shown.substr(0, 22) + "..";
    cairo_set_source_rgb(cr.get(), pic ? 0.15 : 0.8, 0.15, 0.15);
    cairo_move_to(cr.get(), x, y + cell + 9);
    cairo_show_text(cr.get(), shown.c_str());
    std::string dir = fs::path(name).parent_path().filename().string() + dims;
    // Cut from the front, so the size at the end of the text is kept.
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

#include <pugixml.hpp>

#include "Animals.h"
#include "pictures/Jigsaw.h"

namespace assetgen {

namespace {

// One picture of a puzzle with the two places it can have: x and y on the board after the scatter,
// tx and ty in the finished picture. Owns its surface, so layers are moved and not copied.
struct PreviewLayer {
  std::string name;
  double x, y, tx, ty;
  bool piece, shadow, solution;
  SurfacePtr pic;
};

// Places the top left corner of the surface at (x, y) of the sheet; the scale acts around that
// corner and does not move it. The save and restore keep the transform from reaching the next
// drawing.
void paintAt(cairo_t* cr, cairo_surface_t* s, double x, double y, double scale, double alpha = 1) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

// The silhouette roughly as the board draws it: a dark multiply copy with a light edge.
void paintSilhouette(cairo_t* cr, cairo_surface_t* s, double x, double y, double scale) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  // The light copy goes first and a little down and to the right, so the dark copy painted over it
  // leaves only a thin edge. The shift of 2 is in the layer's own pixels and shrinks with the
  // scale.
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.2);
  cairo_mask_surface(cr, s, 2, 2);
  cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_paint(cr);
  // Still multiplying, so half-transparent black halves the brightness of what is already there
  // instead of covering it.
  cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
  cairo_mask_surface(cr, s, 0, 0);
  cairo_restore(cr);
}

}  // namespace

// Draws one row for each animal: on the left the solved pieces pulled apart, on the right the
// board as play begins. Returns how many animals had a readable layout file.
int writePuzzlePreview(const std::string& resDir, const std::string& outPng,
                       const std::vector<std::string>& animals) {
  constexpr int screenW = 605, screenH = 340, explodedW = 420;
  const int rows = int(animals.size());
  // The 30 is three gaps of 10: before, between and after the two panels.
  SurfacePtr out = makeSurface(explodedW + screenW + 30, std::max(1, rows) * (screenH + 10) + 10);
  CairoPtr c = makeCairo(out.get());
  cairo_t* cr = c.get();
  cairo_set_source_rgb(cr, 0.93, 0.93, 0.95);
  cairo_paint(cr);
  int drawn = 0;
  for (int row = 0; row < rows; ++row) {
    const std::string& a = animals[size_t(row)];
    const std::string dir = resDir + "/Assets/Images/Puzzles/Puzzles/" + a + "/";
    pugi::xml_document doc;
    // The row number still advances, so an animal without a layout leaves a blank row and the
    // others keep their places.
    if (!doc.load_file((dir + a + ".xml").c_str())) continue;
    std::vector<PreviewLayer> layers;
    JigsawLayout layout;
    for (pugi::xml_node n : doc.first_child().children()) {
      // Positions in the XML are halved to match the pixels of the base pictures, whose sizes are
      // used as they are; an x of 300 becomes 150. What kind a layer is depends only on whether
      // the attribute is there, not on its value: a layer with neither "shadow" nor "solution" is
      // a piece.
      PreviewLayer l{n.attribute("name").as_string(),
                     n.attribute("x").as_double() / 2,
                     n.attribute("y").as_double() / 2,
                     n.attribute("tx").as_double() / 2,
                     n.attribute("ty").as_double() / 2,
                     !n.attribute("solution") && !n.attribute("shadow"),
                     bool(n.attribute("shadow")),
                     bool(n.attribute("solution")),
                     loadPng(dir + n.attribute("name").as_string() + ".png")};
      if (!l.pic) continue;
      const double w = width(l.pic.get()), h = height(l.pic.get());
      if (l.piece) {
        // Homes and targets are filled in pairs, so the same index means the same piece in both.
        layout.homes.push_back({l.x, l.y, w, h});
        layout.targets.push_back({l.tx, l.ty, w, h});
      } else if (l.solution) {
        layout.solution = {l.x, l.y, w, h};
      }
      layers.push_back(std::move(l));
    }
    const double top = 10 + row * (screenH + 10.0);
    // Pieces pulled apart from the picture's centre, on white, so every cut line shows.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 10, top, explodedW, screenH);
    cairo_fill(cr);
    // Scales by the tighter side with a quarter of extra room, since pulling the pieces apart
    // widens the picture by nearly that much. A solution of 300x300 gives min(400/375, 320/375),
    // about 0.85.
    const double sc =
        std::min((explodedW - 20) / (layout.solution.w * 1.25), (screenH - 20) / (layout.solution.h * 1.25));
    const double cx = layout.solution.x + layout.solution.w / 2,
                 cy = layout.solution.y + layout.solution.h / 2;
    for (const PreviewLayer& l : layers) {
      if (!l.piece) continue;
      const double pw = width(l.pic.get()), ph = height(l.pic.get());
      // Each piece moves away from the centre by 22% of the distance of its own middle: one lying
      // 100 to the right goes 22 further. Pieces near the centre hardly move, so the gaps open
      // evenly.
      const double dx = (l.tx + pw / 2 - cx) * 0.22, dy = (l.ty + ph / 2 - cy) * 0.22;
      paintAt(cr, l.pic.get(), 10 + explodedW / 2.0 + (l.tx - cx + dx) * sc,
              top + screenH / 2.0 + (l.ty - cy + dy) * sc, sc);
    }
    // The board after the scatter, on the theme's background when there is one.
    const double sx = 20 + explodedW;
    cairo_save(cr);
    cairo_rectangle(cr, sx, top, screenW, screenH);
    // The background is drawn larger than the screen and starts outside it; the clip keeps it out
    // of the left panel and the neighbouring rows.
    cairo_clip(cr);
    SurfacePtr bg = loadJpeg(resDir + "/Assets/Images/background-" + animalTheme(a) + ".jpg");
    if (bg) {
      paintAt(cr, bg.get(), sx - 25, top - 15, (screenW + 50.0) / width(bg.get()));
    } else {
      cairo_set_source_rgb(cr, 0.75, 0.87, 0.62);
      cairo_paint(cr);
    }
    const ScreenFit f = fitBoard(layout, screenW, screenH);
    // Layers are painted in the order of the XML, so a later one lies over an earlier one.
    for (const PreviewLayer& l : layers) {
      // The solution is the finished picture, which would give a solved board; here it only serves
      // to measure the layout.
      if (l.solution) continue;
      if (l.shadow) {
        paintSilhouette(cr, l.pic.get(), sx + f.x + l.x * f.scale, top + f.y + l.y * f.scale, f.scale);
        continue;
      }
      // The board's drop shadow under each scattered piece.
      cairo_save(cr);
      // Drawn before the piece, which then covers all but a thin strip at the lower right.
      cairo_translate(cr, sx + f.x + (l.x + 1.5) * f.scale, top + f.y + (l.y + 1.5) * f.scale);
      cairo_scale(cr, f.scale, f.scale);
      cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
      cairo_mask_surface(cr, l.pic.get(), 0, 0);
      cairo_restore(cr);
      paintAt(cr, l.pic.get(), sx + f.x + l.x * f.scale, top + f.y + l.y * f.scale, f.scale);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);  // where the back button sits
    cairo_arc(cr, sx + 28, top + 28, 18, 0, 6.2832);
    cairo_fill(cr);
    // Also lifts the clip to this screen; without it the next row would be cut away.
    cairo_restore(cr);
    ++drawn;
  }
  cairo_surface_flush(out.get());
  writePng(out.get(), outPng);
  return drawn;
}

}  // namespace assetgen

#include <nlohmann/json.hpp>

#include "pictures/Photos.h"

namespace assetgen {

// Gives each animal a row and each photo number a fixed column, with its caption beneath. Returns
// the number of photos found.
int writePhotoSheet(const std::string& resDir, const std::string& outPng,
                    const std::vector<std::string>& animals) {
  std::vector<std::string> list = animals.empty() ? allAnimals() : animals;
  nlohmann::json facts = nlohmann::json::object();
  // A missing file leaves the empty object. With exceptions turned off, broken JSON gives a
  // discarded value, which fails the is_object test below, so in both cases the photos are still
  // drawn, without captions.
  if (std::ifstream in(resDir + "/Assets/Data/facts.json"); in)
    facts = nlohmann::json::parse(in, nullptr, false);
  constexpr int pw = 292, ph = 162, label = 30, pad = 6, cols = 5;
  const int rowH = ph + label + pad;
  SurfacePtr sheet = makeSurface(pad + cols * (pw + pad), pad + int(list.size()) * rowH);
  CairoPtr cr = makeCairo(sheet.get());
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  cairo_select_font_face(cr.get(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  int placed = 0;
  for (size_t row = 0; row < list.size(); ++row) {
    const std::string& animal = list[row];
    // Only entries of type "text" are kept, so photo n goes with the nth text entry and not with
    // the nth entry of the list.
    std::vector<std::string> captions;
    if (facts.is_object() && facts.contains(animal))
      for (const auto& e : facts[animal])
        if (e.value("type", "") == "text") captions.push_back(e.value("content", ""));
    for (int n = 1; n <= std::min(cols, photoCount(animal)); ++n) {
      const double x = pad + (n - 1) * (pw + pad), y = pad + double(row) * rowH;
      SurfacePtr pic = loadPicture(resDir + "/" + kPhotoTree + animal + "/" + std::to_string(n) + ".jpg");
      // A missing photo leaves a gap, and the ones after it stay in their own columns.
      if (!pic) continue;
      cairo_save(cr.get());
      cairo_translate(cr.get(), x, y);
      // Width and height are scaled apart, so each photo fills its cell exactly, and one of
      // another shape is stretched rather than cropped.
      cairo_scale(cr.get(), double(pw) / width(pic.get()), double(ph) / height(pic.get()));
      cairo_set_source_surface(cr.get(), pic.get(), 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
      cairo_paint(cr.get());
      cairo_restore(cr.get());
      ++placed;
      // The caption it is shown with, in two short lines.
      std::string text =
          animal + " " + std::to_string(n) + ": " +
          (size_t(n) <= captions.size() ? captions[size_t(n - 1)] : std::string("(no caption)"));
      cairo_set_font_size(cr.get(), 9);
      cairo_set_source_rgb(cr.get(), 0.15, 0.15, 0.2);
      // Breaks at the last space up to position 58, so no word is split on the first line. Text of
      // 58 characters or fewer gets no cut, and the substr below then returns all of it.
      const size_t cut = text.size() > 58 ? text.rfind(' ', 58) : std::string::npos;
      cairo_move_to(cr.get(), x, y + ph + 11);
      cairo_show_text(cr.get(), text.substr(0, cut).c_str());
      if (cut != std::string::npos) {
        cairo_move_to(cr.get(), x, y + ph + 23);
        // Skips the space itself and takes up to 60 characters; anything longer is left off, as
        // there is room for two lines only.
        cairo_show_text(cr.get(), text.substr(cut + 1, 60).c_str());
      }
    }
  }
  cairo_surface_flush(sheet.get());
  writePng(sheet.get(), outPng);
  return placed;
}

}  // namespace assetgen
