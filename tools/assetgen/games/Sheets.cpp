// The mini-games' packed sheets: every frame drawn at 4x into its untrimmed box, held to its trimmed box,
// placed where the shared layout table says, and written as the base picture and its "-hd" twin (exact box
// averages of the 4x sheet, so the two agree pixel for pixel).
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "Image.h"
#include "game/Assets/GameSheets.h"
#include "games/Art.h"
#include "games/Games.h"

namespace assetgen::games {

namespace fs = std::filesystem;

namespace {

std::string str(std::string_view s) {
  return std::string(s);
}

std::string boxText(const Rect& r) {
  return "{" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) + ", " +
         std::to_string(r.h) + "}";
}

// The frame's visible pixels in base units, rounded outwards.
Rect visibleBox(cairo_surface_t* at4x) {
  const Rect b = alphaBox(at4x, 0);
  if (b.empty()) return b;
  const int x0 = b.x / 4, y0 = b.y / 4, x1 = (b.x + b.w + 3) / 4, y1 = (b.y + b.h + 3) / 4;
  return {x0, y0, x1 - x0, y1 - y0};
}

// A trimmed frame must keep every pixel it draws and trim what it leaves empty (to a unit or two; the
// packer's boxes are whole units).
void checkTrim(const sheetlayout::SheetView& sheet, const sheetlayout::FrameSpec& f, const Rect& seen) {
  const auto& t = f.trim;
  const std::string where = str(sheet.module) + " frame \"" + str(f.name) + "\"";
  if (seen.x < t.x || seen.y < t.y || seen.x + seen.w > t.x + t.w || seen.y + seen.h > t.y + t.h)
    throw std::runtime_error(where + " draws outside its trimmed box; its pixels lie in " + boxText(seen));
  if (seen.x - t.x > 2 || seen.y - t.y > 2 || (t.x + t.w) - (seen.x + seen.w) > 2 ||
      (t.y + t.h) - (seen.y + seen.h) > 2)
    throw std::runtime_error(where + " has a loose trimmed box; its pixels lie in " + boxText(seen));
}

SurfacePtr packSheet(const Context& ctx, const sheetlayout::SheetView& sheet) {
  const PainterTable& painters = paintersOf(sheet.module);
  if (painters.size() != sheet.specs.size())
    throw std::runtime_error(str(sheet.module) + ": " + std::to_string(painters.size()) + " painters for " +
                             std::to_string(sheet.specs.size()) + " frames");
  SurfacePtr out = makeSurface(sheet.contentWidth * 4, sheet.contentHeight * 4);
  CairoPtr cr = makeCairo(out.get());
  for (size_t i = 0; i < sheet.specs.size(); ++i) {
    const sheetlayout::FrameSpec& f = sheet.specs[i];
    const sheetlayout::PackedFrame& p = sheet.frames[i];
    const auto it = painters.find(f.name);
    if (it == painters.end()) throw std::runtime_error(str(sheet.module) + ": no painter for " + str(f.name));
    const SurfacePtr art =
        ui::drawAt(f.width, f.height, 4, [&](cairo_t* c) { it->second(c, ctx, f.width, f.height); });
    const Rect seen = visibleBox(art.get());
    if (seen.empty()) throw std::runtime_error(str(sheet.module) + " frame \"" + str(f.name) + "\" is empty");
    Rect src{0, 0, f.width * 4, f.height * 4};
    if (f.trimmed()) {
      checkTrim(sheet, f, seen);
      src = {f.trim.x * 4, f.trim.y * 4, f.trim.w * 4, f.trim.h * 4};
    }
    const SurfacePtr cut = crop(art.get(), src);
    cairo_set_source_surface(cr.get(), cut.get(), p.x * 4, p.y * 4);
    cairo_rectangle(cr.get(), p.x * 4, p.y * 4, p.width * 4, p.height * 4);
    cairo_fill(cr.get());
  }
  cairo_surface_flush(out.get());
  return out;
}

// Every input that shapes the games' pictures: this module's sources (but the contact sheet's), the shared
// layout table, the pinned icon sets and the art of the animals they show.
std::string sourcesFingerprint(const Context& ctx) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fs::path(ctx.srcDir) / "games", ec))
    if (e.is_regular_file() && e.path().filename() != "FrameContact.cpp") files.push_back(e.path());
  const fs::path shared = fs::path(ctx.srcDir) / ".." / ".." / "game" / "Assets";
  files.push_back(shared / "GameSheets.h");
  files.push_back(shared / "SheetLayout.h");
  std::sort(files.begin(), files.end());
  std::string all;
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    all += f.filename().string() + "\n" + std::string(std::istreambuf_iterator<char>(in), {});
  }
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(seedOf(all)));
  return std::string(hash) + "|" + ui::inputsFingerprint(ctx);
}

}  // namespace

const std::string& gamesFingerprint(const Context& ctx) {
  static const std::string fp = sourcesFingerprint(ctx);
  return fp;
}

void addSheetTasks(TaskList& tasks, const Context& ctx) {
  for (const sheetlayout::SheetView& sheet : sheetlayout::kGameSheets) {
    const std::string image = str(sheet.image);
    Task t;
    t.name = "games: sheet " + str(sheet.module);
    t.outputs = {image, withSuffix(image, "-hd")};
    t.fingerprint = "sheet1|" + gamesFingerprint(ctx);
    t.run = [sheet, image](const Context& c) {
      const SurfacePtr at4 = packSheet(c, sheet);
      const SurfacePtr hd = downscale(at4.get(), 2);
      const SurfacePtr base = downscale(hd.get(), 2);
      writePng(base.get(), c.resDir + "/" + image);
      writePng(hd.get(), c.resDir + "/" + withSuffix(image, "-hd"));
    };
    tasks.push_back(std::move(t));
  }
}

}  // namespace assetgen::games
