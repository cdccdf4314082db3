// The washing game's spots: for each of its ten animals, points on the body where stains and leaves may sit,
// in picture units from the centre of the animal's whole picture (y down), written as data for the game.
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "Image.h"
#include "Task.h"
#include "pictures/Rng.h"

namespace assetgen {

namespace {

constexpr const char* kWashVersion = "wash-1";
const char* const kWashAnimals[] = {"Deer",     "Squirrel",   "Gorilla", "Hippopotamus", "Giraffe",
                                    "Elephant", "Rhinoceros", "Zebra",   "Yak",          "Hedgehog"};
constexpr double kApart = 12;

struct Spot {
  double x, y;
};

// Points well inside the body (every pixel within `margin` is opaque), at least kApart from each other.
std::vector<Spot> scatter(cairo_surface_t* pic, double margin, int want, std::vector<Spot>& taken, Rng& rng) {
  const int w = width(pic), h = height(pic), st = stridePx(pic);
  const uint32_t* p = pixels(pic);
  auto solid = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < w && y < h && (p[y * st + x] >> 24) >= 160;
  };
  const int r = int(std::ceil(margin));
  auto inside = [&](int x, int y) {
    for (int dy = -r; dy <= r; dy += 2)
      for (int dx = -r; dx <= r; dx += 2)
        if (dx * dx + dy * dy <= r * r && !solid(x + dx, y + dy)) return false;
    return true;
  };
  std::vector<Spot> out;
  for (int tries = 0; tries < 6000 && int(out.size()) < want; ++tries) {
    const int x = rng.range(0, w - 1), y = rng.range(0, h - 1);
    if (!solid(x, y) || !inside(x, y)) continue;
    bool farEnough = true;
    for (const Spot& s : taken)
      if (std::hypot(s.x - x, s.y - y) < kApart) {
        farEnough = false;
        break;
      }
    if (!farEnough) continue;
    taken.push_back({double(x), double(y)});
    out.push_back({double(x), double(y)});
  }
  return out;
}

}  // namespace

void registerWashSpotTasks(TaskList& tasks) {
  Task t;
  t.name = "wash spots";
  t.outputs = {"Assets/Data/wash_spots.json"};
  t.fingerprint = kWashVersion;
  for (const char* a : kWashAnimals) {
    t.after.push_back(std::string("puzzle ") + a);
    t.fingerprint += std::string("|") + a;
  }
  t.run = [](const Context& ctx) {
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    for (const char* a : kWashAnimals) {
      const std::string path = ctx.resDir + "/Assets/Images/Puzzles/Puzzles/" + a + "/" + a + ".png";
      SurfacePtr pic = loadPng(path);
      if (!pic) throw std::runtime_error("wash spots: missing " + path);
      // Thin bodies (a giraffe's legs and neck) leave little room, so the margin shrinks until both lists
      // fill.
      for (double margin : {12.0, 10.0, 8.0, 6.0}) {
        Rng rng(seedOf(a, 0xa5a5));
        std::vector<Spot> taken;
        const std::vector<Spot> stains = scatter(pic.get(), margin, 20, taken, rng);
        const std::vector<Spot> leafs = scatter(pic.get(), margin, 17, taken, rng);
        if (stains.size() < 8 || leafs.size() < 15) {
          if (margin > 6.0) continue;
          throw std::runtime_error(std::string("wash spots: no room on ") + a);
        }
        const double cx = width(pic.get()) / 2.0, cy = height(pic.get()) / 2.0;
        auto list = [&](const std::vector<Spot>& spots) {
          nlohmann::ordered_json arr = nlohmann::ordered_json::array();
          for (const Spot& s : spots)
            arr.push_back({{"x", long(std::lround(s.x - cx))}, {"y", long(std::lround(s.y - cy))}});
          return arr;
        };
        root[a] = {{"stains", list(stains)}, {"leafs", list(leafs)}};
        break;
      }
    }
    writeText(ctx.resDir + "/Assets/Data/wash_spots.json", root.dump(1, '\t') + "\n");
  };
  tasks.push_back(std::move(t));
}

}  // namespace assetgen
