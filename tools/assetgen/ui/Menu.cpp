// The menu animals (the puzzle art with a white sticker edge and a soft shadow) and the data the game's
// code reads with them: the menu table, the parents' tap zones and the more-apps list.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "../Animals.h"
#include "Draw.h"
#include "MenuLayout.h"
#include "Parents.h"
#include "Ui.h"

namespace assetgen::ui {

namespace {

// Makes one sticker picture per puzzle animal and three JSON data files for the game. addMenuTasks
// only queues the work, and the drawing and writing happen when a task's function runs. Picture
// tasks and the data task both take sizes from menuPictureSize, the latter through buildMenuTable,
// so a picture and its table entry agree in w and h though neither task reads the other's output.
void writeMenuAnimal(const Context& c, const std::string& animal) {
  const MenuSize m = menuPictureSize(c, animal);
  // Four pixels per menu unit; the margin of 24 is the 6 units a side that menuPictureSize adds
  // round the art, so the two must change together.
  const int W = m.w * 4, H = m.h * 4, margin = 24;
  SurfacePtr art = renderAnimal(c, animal, std::max(W, H) - 2 * margin);
  const int aw = width(art.get()), ah = height(art.get());
  // menuPictureSize rounds to whole units, so the art can be slightly too big for its box: 304 by
  // 217 in 304 by 216 gives k of about 0.995. Smaller art is never enlarged.
  const double k = std::min(1.0, std::min(double(W - 2 * margin) / aw, double(H - 2 * margin) / ah));
  if (k < 1) art = scaled(art.get(), std::max(1, int(aw * k)), std::max(1, int(ah * k)));
  const SurfacePtr sticker = withSticker(art.get(), 14, {1, 1, 1}, 10, 0.35);
  // The sticker's extra border is measured on the width alone and used for y too, which relies on
  // an equal border on all sides.
  const int pad = (width(sticker.get()) - width(art.get())) / 2;
  SurfacePtr out = makeSurface(W, H);
  CairoPtr cr = makeCairo(out.get());
  // Centred across but set on the bottom margin, so the feet stand at the same height above every
  // picture's lower edge.
  const int ax = (W - width(art.get())) / 2, ay = H - margin - height(art.get());
  cairo_set_source_surface(cr.get(), sticker.get(), ax - pad, ay - pad);
  cairo_paint(cr.get());
  cairo_surface_flush(out.get());
  writeTwins(out.get(), c.resDir, "Assets/Images/Puzzles/Menu/" + animal + ".png");
}

// Menu coordinates go into the JSON as strings, unlike the parents' zones, which are written as
// numbers.
std::string num(int v) {
  return std::to_string(v);
}

// Only prints. Its limits are looser than layoutPenalty's (2 units from the edge, not 4; 20%
// overlap, not 15%), so a placement the search still penalises may go unmentioned.
void report(const MenuTable& t) {
  // Tuning aid: every animal that leaves the screen, lies under a control or hides much of a neighbour.
  struct S {
    int w, h;
    double r;
  };
  // The same screens as in bands(). The ratio is given, not computed, because placeOnScreen picks
  // the band from it and 1.5 and 1.9 are exact limits.
  const S screens[] = {{512, 384, 4.0 / 3},  {473, 340, 1.39}, {476, 340, 1.4},  {512, 358, 1.43},
                       {480, 320, 1.5},      {520, 340, 1.53}, {512, 320, 1.6},  {567, 340, 5.0 / 3},
                       {605, 340, 16.0 / 9}, {612, 340, 1.8},  {640, 340, 1.88}, {646, 340, 1.9},
                       {680, 340, 2.0},      {738, 340, 2.17}};
  for (const auto& [w, h, r] : screens)
    for (int s = 1; s <= 9; ++s) {
      const auto rects = placeOnScreen(t, s, w, h, r);
      for (size_t i = 0; i < rects.size(); ++i) {
        const auto& a = rects[i];
        if (a.x0 < 2 || a.y0 < 2 || a.x1 > w - 2 || a.y1 > h - 2)
          std::fprintf(stderr, "menu %dx%d slide %d: %s off screen (%.0f %.0f %.0f %.0f)\n", w, h, s,
                       a.animal.c_str(), a.x0, a.y0, a.x1, a.y1);
        for (const auto& o : menuObstacles(w, h)) {
          // Without the clamp to zero, two rectangles apart in both directions would multiply two
          // negatives into a false overlap.
          const double ox = std::max(0.0, std::min(a.x1, o.x1) - std::max(a.x0, o.x0));
          const double oy = std::max(0.0, std::min(a.y1, o.y1) - std::max(a.y0, o.y0));
          if (ox * oy > 0)
            std::fprintf(stderr, "menu %dx%d slide %d: %s covers %.0f%% of the %s\n", w, h, s,
                         a.animal.c_str(), 100 * ox * oy / ((o.x1 - o.x0) * (o.y1 - o.y0)), o.animal.c_str());
        }
        for (size_t j = i + 1; j < rects.size(); ++j) {
          const auto& b = rects[j];
          const double ox = std::max(0.0, std::min(a.x1, b.x1) - std::max(a.x0, b.x0));
          const double oy = std::max(0.0, std::min(a.y1, b.y1) - std::max(a.y0, b.y0));
          // Measured against the smaller animal: a 20 by 20 overlap of a 40 by 40 one is 25% and
          // is reported, however big the other is.
          const double small = std::min((a.x1 - a.x0) * (a.y1 - a.y0), (b.x1 - b.x0) * (b.y1 - b.y0));
          if (ox * oy > 0.2 * small)
            std::fprintf(stderr, "menu %dx%d slide %d: %s and %s overlap %.0f%%\n", w, h, s, a.animal.c_str(),
                         b.animal.c_str(), 100 * ox * oy / small);
        }
      }
    }
}

}  // namespace

void addMenuTasks(TaskList& t, const Context&) {
  std::string designFp = "menu v1";
  for (const auto& s : menuDesign())
    designFp += "|" + s.animal + std::to_string(s.footX) + "," + std::to_string(s.footY) + "," +
                std::to_string(s.size);
  for (const auto& a : puzzleAnimals()) {
    const std::string rel = "Assets/Images/Puzzles/Menu/" + a + ".png";
    // The sticker's edge and shadow numbers are not in this string; a change to them shows here
    // only if the sticker1 tag changes too.
    t.push_back(makeTask("ui: " + rel, twinPaths(rel), designFp + " " + animalArtFingerprint(a) + " sticker1",
                         [a](const Context& c) { writeMenuAnimal(c, a); }));
  }

  // The search's rules (controls kept clear, screens checked) are part of the table's make.
  std::string fp = designFp + " search v2";
  // The art counts for the table as well, since its measured aspect sets each entry's size and so
  // its position.
  for (const auto& a : puzzleAnimals()) fp += animalArtFingerprint(a);
  for (const auto& z : parentsZones()) fp += z.picture + z.action + num(z.x) + num(z.y) + num(z.w) + num(z.h);
  for (const auto& a : appCards()) fp += a.image + a.apk;
  t.push_back(makeTask(
      "ui: menu and interface data",
      {"Assets/Data/menu_slides.json", "Assets/Data/parents_zones.json", "Assets/Data/other_apps.json"}, fp,
      [](const Context& c) {
        const MenuTable table = buildMenuTable(c);
        // Tests only that the variable exists, so even an empty value turns the report on.
        if (std::getenv("ASSETGEN_MENU_REPORT")) report(table);
        nlohmann::ordered_json slides = nlohmann::ordered_json::array();
        // Entries come sorted by foot height, ties in design order: on slide 1 Bear (352) precedes
        // Frog (354), though the design lists Frog first.
        for (const auto& s : table.slides) {
          auto list = nlohmann::ordered_json::array();
          for (const auto& e : s)
            list.push_back(
                {{"name", e.animal}, {"x", num(e.x)}, {"y", num(e.y)}, {"w", num(e.w)}, {"h", num(e.h)}});
          slides.push_back(list);
        }
        nlohmann::ordered_json bands = nlohmann::ordered_json::object();
        // Made beforehand so that a band without overrides is still an empty array. The names must
        // match those in bands(); another name would silently add a key below.
        for (const char* b : {"le1.5", "1.5to1.9", "ge1.9"}) bands[b] = nlohmann::ordered_json::array();
        for (const auto& o : table.overrides)
          bands[o.band].push_back({{"slide", o.slide}, {"name", o.animal}, {"x", num(o.x)}, {"y", num(o.y)}});
        nlohmann::ordered_json root = {
            {"about",
             "Menu slides in slide order, animals back to front; x, y, w, h on a canvas four times the "
             "screen. Band le1.5 is aspectRatio 1.5 or less, 1.5to1.9 above 1.5 and below 1.9, ge1.9 "
             "1.9 or more; each replaces only x and y."},
            {"slides", slides},
            {"overrides", bands}};
        writeText(c.resDir + "/Assets/Data/menu_slides.json", root.dump(1, '\t') + "\n");

        nlohmann::ordered_json zones = nlohmann::ordered_json::array();
        for (const auto& z : parentsZones())
          zones.push_back({{"picture", "common/Images/parents/" + z.picture},
                           {"action", z.action},
                           {"x", z.x},
                           {"y", z.y},
                           {"w", z.w},
                           {"h", z.h}});
        writeText(
            c.resDir + "/Assets/Data/parents_zones.json",
            nlohmann::ordered_json{{"about", "Tap zones from each picture's top-left corner, in its units."},
                                   {"zones", zones}}
                    .dump(1, '\t') +
                "\n");
        nlohmann::ordered_json apps = nlohmann::ordered_json::array();
        for (const auto& a : appCards())
          apps.push_back(
              {{"image", "common/Images/scene-info/appdata/" + a.image}, {"apk", a.apk}, {"title", a.title}});
        // The double braces matter: with a single pair this would become a two-element array, not
        // an object.
        writeText(c.resDir + "/Assets/Data/other_apps.json",
                  nlohmann::ordered_json{{"other_apps", apps}}.dump(1, '\t') + "\n");
      }));
}

}  // namespace assetgen::ui
