// The menu's animal places (see MenuLayout.h).
#include "MenuLayout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>

#include "../Emoji.h"
#include "../Image.h"

namespace assetgen::ui {

const std::vector<MenuSpot>& menuDesign() {
  // Three grounds on every slide: a back terrace (y about 250), the front meadow (y about 350), and branches
  // or sky for the climbers and fliers. Animals near the edges are those the aspect bands move; the others
  // keep clear of the side arrows (vertically centred) even on 4:3, where the slide is cropped at its sides.
  static const std::vector<MenuSpot> d = {
      {1, "Bat", 150, 150, 88},         {1, "Monkey", 535, 238, 112},       {1, "Skunk", 282, 262, 96},
      {1, "Snake", 215, 346, 104},      {1, "Frog", 330, 354, 78},          {1, "Bear", 455, 352, 128},
      {2, "Nightingale", 330, 232, 66}, {2, "Chimpanzee", 500, 262, 118},   {2, "Deer", 250, 300, 150},
      {2, "Iguana", 120, 352, 100},     {2, "Tiger", 410, 352, 160},        {3, "Caterpillar", 218, 262, 84},
      {3, "Leopard", 446, 266, 146},    {3, "Ant", 160, 352, 62},           {3, "Crocodile", 320, 356, 168},
      {3, "Squirrel", 548, 352, 96},    {4, "Owl", 548, 210, 104},          {4, "Spider", 322, 236, 86},
      {4, "Quail", 238, 288, 92},       {4, "Beetle", 452, 332, 82},        {4, "Scorpion", 318, 354, 118},
      {5, "Woodpecker", 116, 214, 92},  {5, "Koala", 550, 226, 100},        {5, "Crow", 480, 290, 92},
      {5, "Panda", 228, 347, 124},      {5, "Gorilla", 368, 354, 156},      {6, "Vulture", 506, 206, 104},
      {6, "Stork", 326, 286, 146},      {6, "Hippopotamus", 205, 354, 160}, {6, "Grasshopper", 330, 354, 64},
      {6, "Cheetah", 470, 354, 156},    {7, "Kangaroo", 336, 222, 110},     {7, "Zebra", 498, 262, 128},
      {7, "Giraffe", 284, 340, 168},    {7, "Elephant", 414, 354, 150},     {7, "Rhinoceros", 548, 352, 136},
      {8, "Bee", 470, 190, 64},         {8, "Raccoon", 160, 300, 104},      {8, "Peacock", 290, 322, 148},
      {8, "Hedgehog", 205, 360, 78},    {8, "Wolf", 440, 350, 116},         {9, "Butterfly", 460, 160, 78},
      {9, "Fox", 334, 250, 106},        {9, "Buffalo", 250, 354, 160},      {9, "Yak", 450, 352, 160},
  };
  return d;
}

namespace {

// Trimmed art aspect (width / height), measured once per animal at a small size.
double artAspect(const Context& ctx, const std::string& animal) {
  static std::mutex m;
  static std::map<std::string, double> cache;
  {
    const std::scoped_lock lock(m);
    if (auto it = cache.find(animal); it != cache.end()) return it->second;
  }
  const SurfacePtr s = renderAnimal(ctx, animal, 400);
  const double a = double(width(s.get())) / height(s.get());
  const std::scoped_lock lock(m);
  cache[animal] = a;
  return a;
}

struct Screen {
  int w, h;
  double r;
};

struct Band {
  const char* name;
  Screen rep;                   // the screen whose placement the replaced positions are made for
  std::vector<Screen> screens;  // the screens the replaced positions must suit
  std::vector<std::pair<int, std::string>> animals;
};

const std::vector<Band>& bands() {
  static const std::vector<Band> b = {
      {"le1.5",
       {480, 320, 1.5},
       {{480, 320, 1.5}, {512, 384, 4.0 / 3}, {473, 340, 1.39}, {476, 340, 1.4}, {512, 358, 1.43}},
       {{1, "Bat"}, {1, "Monkey"}, {2, "Iguana"}, {5, "Woodpecker"}, {5, "Koala"}, {7, "Rhinoceros"}}},
      {"1.5to1.9",
       {605, 340, 16.0 / 9},
       {{520, 340, 1.53},
        {512, 320, 1.6},
        {567, 340, 5.0 / 3},
        {605, 340, 16.0 / 9},
        {612, 340, 1.8},
        {640, 340, 1.88}},
       {{1, "Monkey"}, {1, "Bat"}, {3, "Squirrel"}, {4, "Owl"}, {5, "Woodpecker"}, {5, "Koala"}}},
      {"ge1.9",
       {680, 340, 2.0},
       {{646, 340, 1.9}, {680, 340, 2.0}, {738, 340, 2.17}},
       {{1, "Monkey"},
        {1, "Bat"},
        {3, "Squirrel"},
        {4, "Owl"},
        {5, "Woodpecker"},
        {5, "Koala"},
        {6, "Hippopotamus"}}},
  };
  return b;
}

// The base table is made for a 5:3 screen, between the bands' own screens.
const Screen kBase{567, 340, 5.0 / 3};

// Canvas x, y that put the picture's foot on (fx, fy) of the slide picture on this screen, before the animals
// group's own fit (which the check below replays).
std::pair<int, int> canvasFor(const Screen& s, double fx, double fy, int w, int h) {
  const bool narrow = s.r <= 1.5;
  const double k = narrow ? 0.9 : 1.0;
  const double wu = w / 4.0 * k, hu = h / 4.0 * k;
  const double tlx = fx - 331 - wu / 2, tly = fy - 192 - hu;
  const double x = (tlx + (narrow ? 100 : 0)) + s.w / 2.0;
  const double y = (tly - (narrow ? 0.1 * hu : 0)) + s.h / 2.0;
  return {int(std::lround(x * 4)), int(std::lround(y * 4))};
}

}  // namespace

std::vector<ScreenRect> menuObstacles(int screenW, int screenH) {
  const double W = screenW, H = screenH;
  const double arrowW = 42.8, arrowH = 42.4, dot = 16.1, dots = 9 * dot + 8 * 5;
  return {{"home button", 10, 10, 10 + 36.5, 10 + 36.25},
          {"previous arrow", 5, H / 2 - arrowH / 2, 5 + arrowW, H / 2 + arrowH / 2},
          {"next arrow", W - 5 - arrowW, H / 2 - arrowH / 2, W - 5, H / 2 + arrowH / 2},
          {"page dots", (W - dots) / 2, H - 20, (W + dots) / 2, H - 20 + dot}};
}

double layoutPenalty(const MenuTable& t, int slide, int w, int h, double r, const std::string& animal) {
  const auto rects = placeOnScreen(t, slide, w, h, r);
  const auto obstacles = menuObstacles(w, h);
  double p = 0;
  for (const auto& a : rects) {
    if (a.animal != animal) continue;
    p += std::max(0.0, 4 - a.x0) + std::max(0.0, 4 - a.y0) + std::max(0.0, a.x1 - (w - 4)) +
         std::max(0.0, a.y1 - (h - 4));
    // A sticker touching a round button looks cramped, so the buttons get a little air; the feet may come
    // down to the dots, the picture's own transparent margin parts them.
    for (const auto& o : obstacles) {
      const double air = o.animal == "page dots" ? 0 : 4;
      const double ox = std::max(0.0, std::min(a.x1, o.x1 + air) - std::max(a.x0, o.x0 - air));
      const double oy = std::max(0.0, std::min(a.y1, o.y1 + air) - std::max(a.y0, o.y0 - air));
      p += std::min(ox, oy);
    }
    for (const auto& b : rects) {
      if (b.animal == animal) continue;
      const double ox = std::max(0.0, std::min(a.x1, b.x1) - std::max(a.x0, b.x0));
      const double oy = std::max(0.0, std::min(a.y1, b.y1) - std::max(a.y0, b.y0));
      const double small = std::min((a.x1 - a.x0) * (a.y1 - a.y0), (b.x1 - b.x0) * (b.y1 - b.y0));
      p += std::max(0.0, ox * oy / small - 0.15) * 100;
    }
  }
  return p;
}

MenuSize menuPictureSize(const Context& ctx, const std::string& animal) {
  const MenuSpot* spot = nullptr;
  for (const auto& s : menuDesign())
    if (s.animal == animal) spot = &s;
  if (!spot) throw std::runtime_error("no menu place for " + animal);
  // The sticker edge and its shadow take 6 units round the art.
  const double margin = 12;
  const double a = artAspect(ctx, animal);
  const double art = spot->size - margin;
  double w = a >= 1 ? art : art * a, h = a >= 1 ? art / a : art;
  return {int(std::lround(w + margin)), int(std::lround(h + margin))};
}

MenuTable buildMenuTable(const Context& ctx) {
  MenuTable t;
  t.slides.resize(9);
  std::vector<MenuSpot> order = menuDesign();
  std::stable_sort(order.begin(), order.end(),
                   [](const MenuSpot& a, const MenuSpot& b) { return a.footY < b.footY; });
  std::map<std::pair<int, std::string>, const MenuSpot*> byName;
  for (const auto& s : order) {
    const MenuSize m = menuPictureSize(ctx, s.animal);
    const int w = m.w * 4, h = m.h * 4;
    const auto [x, y] = canvasFor(kBase, s.footX, s.footY, w, h);
    t.slides[size_t(s.slide - 1)].push_back({s.animal, x, y, w, h});
  }
  // Each band's animals are moved along their ground, as little as possible, until they stay on every
  // screen of the band (its ends and the steps of the fit inside it) clear of the controls and without
  // hiding a neighbour.
  // Moving one animal changes the group's centring for the others, so the band is settled in a few rounds.
  for (int round = 0; round < 3; ++round)
    for (const auto& band : bands())
      for (const auto& [slide, animal] : band.animals) {
        const MenuSpot* spot = nullptr;
        for (const auto& s : menuDesign())
          if (s.animal == animal) spot = &s;
        const MenuEntry* entry = nullptr;
        for (const auto& e : t.slides[size_t(slide - 1)])
          if (e.animal == animal) entry = &e;
        if (!spot || !entry) throw std::runtime_error("menu band names an unknown animal " + animal);
        MenuOverride* slot = nullptr;
        for (auto& o : t.overrides)
          if (o.band == band.name && o.slide == slide && o.animal == animal) slot = &o;
        if (!slot) {
          const auto [x0, y0] = canvasFor(band.rep, spot->footX, spot->footY, entry->w, entry->h);
          t.overrides.push_back({band.name, slide, animal, x0, y0});
          slot = &t.overrides.back();
        }
        double best = 1e18;
        MenuOverride chosen = *slot;
        for (const int dy : {0, -12, -24, 12})
          for (int dx = 0; dx <= 260; dx += 2)
            for (const int sign : {1, -1}) {
              if (dx == 0 && sign < 0) continue;
              const auto [x, y] =
                  canvasFor(band.rep, spot->footX + sign * dx, spot->footY + dy, entry->w, entry->h);
              slot->x = x;
              slot->y = y;
              double penalty = 0;
              for (const auto& scr : band.screens)
                penalty += layoutPenalty(t, slide, scr.w, scr.h, scr.r, animal);
              const double score = penalty * 1000 + dx + std::abs(dy) * 2;
              if (score < best) {
                best = score;
                chosen = *slot;
              }
            }
        *slot = chosen;
      }
  return t;
}

std::vector<ScreenRect> placeOnScreen(const MenuTable& t, int slide, int screenW, int screenH, double r) {
  const char* band = r <= 1.5 ? "le1.5" : (r < 1.9 ? "1.5to1.9" : "ge1.9");
  const bool narrow = r <= 1.5;
  const double s = narrow ? 0.9 : 1.0;
  std::vector<ScreenRect> content;
  for (auto e : t.slides[size_t(slide - 1)]) {
    for (const auto& o : t.overrides)
      if (o.band == std::string(band) && o.slide == slide && o.animal == e.animal) {
        e.x = o.x;
        e.y = o.y;
      }
    const double wu = e.w / 4.0 * s, hu = e.h / 4.0 * s;
    double x = e.x / 4.0 - screenW / 2.0, y = e.y / 4.0 - screenH / 2.0;
    if (narrow) {
      x -= 100;
      y += 0.1 * hu;
    }
    content.push_back({e.animal, x, y, x + wu, y + hu});
  }
  const double k = r < 1.4 ? screenH / 384.0 : screenW / 662.0;
  const double g = r > 1.79 ? 0.8 : 1.0;
  std::vector<ScreenRect> out;
  double xMin = 1e9, xMax = -1e9;
  for (const auto& c : content) {
    const ScreenRect sr{c.animal, screenW / 2.0 + k * g * c.x0, screenH / 2.0 + k * g * c.y0,
                        screenW / 2.0 + k * g * c.x1, screenH / 2.0 + k * g * c.y1};
    xMin = std::min(xMin, sr.x0);
    xMax = std::max(xMax, sr.x1);
    out.push_back(sr);
  }
  if (r > 1.79 || r < 1.4) {
    const double dx = ((screenW - (xMax - xMin)) / 2 - xMin) / 2;
    for (auto& sr : out) {
      sr.x0 += dx;
      sr.x1 += dx;
    }
  }
  return out;
}

}  // namespace assetgen::ui
