// Checks of the generated puzzle resources: every layout is playable as the board reads it (pieces, one
// solution, one silhouette, pictures with exact twins, placed pieces showing the picture without a seam,
// each piece whole, graspable and recognisable, homes on screen after the scene's fit), every animal has an
// outline of its own, and the whole, sorting and photo pictures are where and as large as the game expects.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "game/BoardFit.h"
#include "support/AssetChecks.h"

namespace {

using namespace assets_test;
using game::aspectOf;
using game::BoardPlacement;
using game::boardRectFault;
using game::BoardScreen;
using game::kBoardScreens;
using game::liftedBoard;
using game::PuzzleBounds;
using game::ScatterBounds;

namespace fs = std::filesystem;

const std::string kRes = TEST_RES;
const std::string kPuzzles = kRes + "/Assets/Images/Puzzles/Puzzles/";

const std::vector<std::string> kSortingAnimals = {
    "Pig",     "Cow",      "Parrot",    "Donkey",   "Sheep",    "Horse",    "Mouse",   "Cat",     "Goat",
    "Duck",    "Dog",      "Chicken",   "Camel",    "Turkey",   "Reindeer", "Rabbit",  "Ostrich", "Crab",
    "Dolphin", "Goldfish", "Jellyfish", "Seahorse", "Lobster",  "Octopus",  "Snail",   "Turtle",  "Oyster",
    "Prawn",   "Seal",     "Squid",     "Starfish", "Stingray", "Whale",    "Penguin", "Shark",   "Urchin"};

std::string withSuffix(const std::string& path, const std::string& suffix) {
  return path.substr(0, path.size() - 4) + suffix + path.substr(path.size() - 4);
}

// Adds a failure unless the picture and its "-hd"/"-ipadhd" twins exist at exactly 1x, 2x and 4x.
Size expectTwins(const std::string& path) {
  const Size base = pngSize(path);
  EXPECT_GT(base.w, 0) << path << " is missing";
  EXPECT_EQ(pngSize(withSuffix(path, "-hd")), (Size{base.w * 2, base.h * 2})) << path;
  EXPECT_EQ(pngSize(withSuffix(path, "-ipadhd")), (Size{base.w * 4, base.h * 4})) << path;
  return base;
}

uint8_t alphaAt(const SDL_Surface* s, int x, int y) {
  return static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3];
}

struct Layer {
  std::string name;
  double x = 0, y = 0, tx = 0, ty = 0;  // board units (the file holds twice these)
  double w = 0, h = 0;
  bool piece = false, solution = false, shadow = false;
  bool solutionOne = false, shadowOne = false;  // the attribute is "1"
};

// Holds pointers into its own layers, so it may move but never be copied.
struct Layout {
  Layout() = default;
  Layout(const Layout&) = delete;
  Layout(Layout&&) = default;
  bool parsed = false;
  std::vector<Layer> layers;
  const Layer* solution = nullptr;
  const Layer* shadow = nullptr;
  int solutions = 0, shadows = 0;
  std::vector<const Layer*> pieces;
};

Layout readLayout(const std::string& dir, const std::string& file) {
  Layout l;
  pugi::xml_document doc;
  if (!doc.load_file((dir + file).c_str())) return l;
  l.parsed = true;
  for (pugi::xml_node n : doc.document_element().children()) {
    if (n.type() != pugi::node_element) continue;
    Layer layer;
    layer.name = n.attribute("name").as_string();
    if (layer.name == "Background") continue;
    layer.x = n.attribute("x").as_double() / 2;
    layer.y = n.attribute("y").as_double() / 2;
    layer.tx = n.attribute("tx").as_double() / 2;
    layer.ty = n.attribute("ty").as_double() / 2;
    layer.solution = bool(n.attribute("solution"));
    layer.shadow = bool(n.attribute("shadow"));
    layer.piece = !layer.solution && !layer.shadow;
    layer.solutionOne = std::string(n.attribute("solution").as_string()) == "1";
    layer.shadowOne = std::string(n.attribute("shadow").as_string()) == "1";
    const Size s = pngSize(dir + layer.name + ".png");
    layer.w = s.w, layer.h = s.h;
    l.layers.push_back(layer);
  }
  for (const Layer& layer : l.layers) {
    if (layer.piece) l.pieces.push_back(&layer);
    if (layer.solutionOne) l.solution = &layer, ++l.solutions;
    if (layer.shadowOne) l.shadow = &layer, ++l.shadows;
  }
  return l;
}

// The puzzle scene's placement of the board, lifted: from the bounds of the homes and the board's own
// height, which covers its layers where they first stand (pieces at their targets) and the bounds.
BoardPlacement fitBoard(const Layout& l, int W, int H) {
  ScatterBounds scatter;
  for (const Layer* p : l.pieces)
    scatter.add(float(p->x), float(p->y), float(p->w), float(p->h), float(p->tx), float(p->ty));
  const PuzzleBounds b = scatter.bounds();
  double top = b.y, bottom = b.y + b.h;
  for (const Layer& layer : l.layers) {
    const double y = layer.piece ? layer.ty : layer.y;
    top = std::min(top, y), bottom = std::max(bottom, y + layer.h);
  }
  return liftedBoard(aspectOf(double(W) / H), float(W), float(H), float(bottom - top), b);
}

class PuzzleLayouts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }
};

TEST_F(PuzzleLayouts, EveryLayoutHasPiecesOneSolutionAndOneSilhouetteWithTheirPictures) {
  for (const std::string& a : puzzleAnimals()) {
    SCOPED_TRACE(a);
    const std::string dir = kPuzzles + a + "/";
    const Layout l = readLayout(dir, a + ".xml");
    ASSERT_TRUE(l.parsed) << dir << a << ".xml does not parse";
    EXPECT_GE(l.pieces.size(), 6u);
    EXPECT_LE(l.pieces.size(), 12u);
    EXPECT_EQ(l.solutions, 1);
    EXPECT_EQ(l.shadows, 1);
    ASSERT_TRUE(l.solution && l.shadow);
    EXPECT_EQ(l.solution->name, a);  // the quiz and the intro load "<A>.png" and "<A>-hd.png" directly
    for (const Layer& layer : l.layers) {
      EXPECT_FALSE(layer.name.ends_with("-hd") || layer.name.ends_with("-ipadhd")) << layer.name;
      expectTwins(dir + layer.name + ".png");
    }
    // The silhouette lies exactly under the picture.
    EXPECT_EQ(l.shadow->x, l.solution->x);
    EXPECT_EQ(l.shadow->y, l.solution->y);
    EXPECT_EQ(l.shadow->w, l.solution->w);
    EXPECT_EQ(l.shadow->h, l.solution->h);
    // Whole pictures are about 300 units on the longer side, with even sides.
    EXPECT_LE(std::max(l.solution->w, l.solution->h), 300);
    EXPECT_GE(std::max(l.solution->w, l.solution->h), 280);
    EXPECT_EQ(int(l.solution->w) % 2, 0);
    EXPECT_EQ(int(l.solution->h) % 2, 0);
  }
}

uint8_t channel(const SDL_Surface* s, int x, int y, int c) {
  return static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + c];
}

// Laid on their places in file order, the pieces must show the picture itself: each piece is the picture's
// own pixels (never more opaque, and where it is opaque never another colour), and together they leave no
// pixel less covered than the picture, so no seam lets the dark silhouette show between two placed pieces.
// Checked at every size the game loads, since a cut edge that is whole at 4x can be half transparent at 1x.
TEST_F(PuzzleLayouts, PlacedPiecesShowThePictureWithNoSeamAtEverySize) {
  for (const std::string& a : puzzleAnimals()) {
    SCOPED_TRACE(a);
    const std::string dir = kPuzzles + a + "/";
    const Layout l = readLayout(dir, a + ".xml");
    ASSERT_TRUE(l.solution);
    for (const auto& [suffix, scale] : {std::pair<std::string, int>{"", 1}, {"-hd", 2}, {"-ipadhd", 4}}) {
      SCOPED_TRACE("size " + suffix);
      const Surface sol = loadRgba(dir + a + suffix + ".png");
      ASSERT_TRUE(sol);
      const int w = sol->w, h = sol->h;
      std::vector<double> cover(size_t(w) * h, 0);  // alpha of the pieces laid over each other
      for (const Layer* p : l.pieces) {
        const Surface piece = loadRgba(dir + p->name + suffix + ".png");
        ASSERT_TRUE(piece) << p->name;
        const int ox = int(p->tx - l.solution->x) * scale, oy = int(p->ty - l.solution->y) * scale;
        // Whole-unit offsets inside the picture, or the board would show the piece off its place.
        EXPECT_EQ(ox, (p->tx - l.solution->x) * scale) << p->name;
        ASSERT_TRUE(ox >= 0 && oy >= 0 && ox + piece->w <= w && oy + piece->h <= h)
            << p->name << " leaves the picture";
        int foreign = 0;
        for (int y = 0; y < piece->h; ++y)
          for (int x = 0; x < piece->w; ++x) {
            const int pa = alphaAt(piece.get(), x, y);
            if (!pa) continue;
            const int sa = alphaAt(sol.get(), ox + x, oy + y);
            bool same = pa <= sa + 2;
            for (int c = 0; c < 3 && same && pa == 255; ++c)
              same = std::abs(channel(piece.get(), x, y, c) - channel(sol.get(), ox + x, oy + y, c)) <= 6;
            foreign += !same;
            double& v = cover[size_t(oy + y) * w + ox + x];
            v += pa / 255.0 * (1 - v);
          }
        EXPECT_EQ(foreign, 0) << p->name << " shows pixels that are not the picture's";
      }
      int seam = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) seam += cover[size_t(y) * w + x] * 255 < alphaAt(sol.get(), x, y) - 3;
      EXPECT_EQ(seam, 0) << "pixels less covered by the placed pieces than by the picture";
    }
  }
}

// What a child needs of each piece: one part (not two loose bits, nor a leg held on by faint rim pixels),
// big enough for a small hand, and something on it besides its main colour (an eye, a stripe, a shade) to
// place it by. Measured on the 2x file; the detail only inside the piece, away from the few pixels each
// piece carries beyond its cut.
TEST_F(PuzzleLayouts, EveryPieceIsOneWholePartToGrabWithSomethingOnIt) {
  for (const std::string& a : puzzleAnimals()) {
    SCOPED_TRACE(a);
    const std::string dir = kPuzzles + a + "/";
    const Layout l = readLayout(dir, a + ".xml");
    for (const Layer* p : l.pieces) {
      const Surface s = loadRgba(dir + p->name + "-hd.png");
      ASSERT_TRUE(s) << p->name;
      const int w = s->w, h = s->h;
      std::vector<uint8_t> solid(size_t(w) * h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) solid[size_t(y) * w + x] = alphaAt(s.get(), x, y) >= 128;
      auto solidAt = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && solid[size_t(y) * w + x];
      };
      // Parts of solid pixels, 8-connected; specks under two base pixels are rim, not parts.
      std::vector<uint8_t> seen(size_t(w) * h, 0);
      int parts = 0, area = 0, x0 = w, y0 = h, x1 = -1, y1 = -1;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          if (!solidAt(x, y) || seen[size_t(y) * w + x]) continue;
          std::vector<std::pair<int, int>> stack{{x, y}};
          seen[size_t(y) * w + x] = 1;
          int size = 0;
          while (!stack.empty()) {
            const auto [cx, cy] = stack.back();
            stack.pop_back();
            ++size;
            x0 = std::min(x0, cx), y0 = std::min(y0, cy), x1 = std::max(x1, cx), y1 = std::max(y1, cy);
            for (int dy = -1; dy <= 1; ++dy)
              for (int dx = -1; dx <= 1; ++dx)
                if (solidAt(cx + dx, cy + dy) && !seen[size_t(cy + dy) * w + cx + dx]) {
                  seen[size_t(cy + dy) * w + cx + dx] = 1;
                  stack.emplace_back(cx + dx, cy + dy);
                }
          }
          parts += size >= 8;
          area += size;
        }
      EXPECT_EQ(parts, 1) << p->name << " is not one connected part";
      EXPECT_GE(area / 4, 600) << p->name << " is too small to grab";
      EXPECT_GE(std::min(x1 - x0, y1 - y0) / 2, 18) << p->name << " is too thin to grab";
      // Detail: inner pixels (solid 3 pixels round) away from the piece's main colour.
      std::vector<int> bins(4096, 0);
      std::vector<std::array<int, 3>> inner;
      auto bin = [](const std::array<int, 3>& c) {
        return (c[0] >> 4) << 8 | (c[1] >> 4) << 4 | (c[2] >> 4);
      };
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          if (!(solidAt(x - 3, y) && solidAt(x + 3, y) && solidAt(x, y - 3) && solidAt(x, y + 3))) continue;
          const std::array<int, 3> c{channel(s.get(), x, y, 0), channel(s.get(), x, y, 1),
                                     channel(s.get(), x, y, 2)};
          ++bins[size_t(bin(c))];
          inner.push_back(c);
        }
      ASSERT_FALSE(inner.empty()) << p->name;
      const int mainBin = int(std::max_element(bins.begin(), bins.end()) - bins.begin());
      std::array<double, 3> mean{0, 0, 0};
      for (const auto& c : inner)
        if (bin(c) == mainBin)
          for (int k = 0; k < 3; ++k) mean[size_t(k)] += double(c[size_t(k)]) / bins[size_t(mainBin)];
      int away = 0;
      for (const auto& c : inner) {
        const double dr = c[0] - mean[0], dg = c[1] - mean[1], db = c[2] - mean[2];
        away += dr * dr + dg * dg + db * db > 20.0 * 20.0;
      }
      EXPECT_GE(double(away) / double(inner.size()), 0.02) << p->name << " is one flat colour";
    }
  }
}

// The silhouette is drawn in multiply blend, so only its own darkness hides the scenery beneath it.
TEST_F(PuzzleLayouts, SilhouettesAreDarkEnoughToHideTheScenery) {
  for (const std::string& a : puzzleAnimals()) {
    SCOPED_TRACE(a);
    const Surface s = loadRgba(kPuzzles + a + "/" + a + "-shadow.png");
    ASSERT_TRUE(s);
    int solidPixels = 0, light = 0;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) {
        if (alphaAt(s.get(), x, y) < 250) continue;
        ++solidPixels;
        light +=
            std::max({channel(s.get(), x, y, 0), channel(s.get(), x, y, 1), channel(s.get(), x, y, 2)}) > 48;
      }
    EXPECT_GT(solidPixels, 0);
    EXPECT_EQ(light, 0) << "pixels light enough to let the background show through";
  }
}

TEST_F(PuzzleLayouts, HomesAreAwayFromTargetsAndOnScreenAtEveryScreenSize) {
  for (const std::string& a : puzzleAnimals()) {
    SCOPED_TRACE(a);
    const std::string dir = kPuzzles + a + "/";
    const Layout l = readLayout(dir, a + ".xml");
    ASSERT_TRUE(l.solution && l.shadow);
    for (const Layer* p : l.pieces) {
      // Otherwise the piece would snap in as soon as it is scattered, or sit home when dropped on its place.
      EXPECT_TRUE(std::abs(p->x - p->tx) >= 10 || std::abs(p->y - p->ty) >= 10) << p->name;
    }
    for (const BoardScreen& s : kBoardScreens) {
      SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
      const BoardPlacement f = fitBoard(l, s.w, s.h);
      auto onScreen = [&](const Layer& layer, double x, double y) {
        const char* fault = boardRectFault(f, x, y, layer.w, layer.h, s.w, s.h);
        EXPECT_EQ(fault, nullptr) << layer.name << " lies " << fault << " at " << f.x + x * f.scale << ","
                                  << f.y + y * f.scale;
      };
      onScreen(*l.shadow, l.shadow->x, l.shadow->y);
      for (const Layer* p : l.pieces) onScreen(*p, p->x, p->y);
    }
  }
}

TEST_F(PuzzleLayouts, EditorParrotLayersLieInsideThePicture) {
  const std::string dir = kRes + "/Assets/Images/Puzzles/Farm/Animals/Parrot/";
  const Layout l = readLayout(dir, "Parrot.xml");
  ASSERT_TRUE(l.parsed);
  ASSERT_TRUE(l.solution && l.shadow);
  EXPECT_GE(l.pieces.size(), 1u);
  for (const Layer& layer : l.layers) {
    expectTwins(dir + layer.name + ".png");
    EXPECT_GE(layer.x, l.solution->x) << layer.name;
    EXPECT_GE(layer.y, l.solution->y) << layer.name;
    EXPECT_LE(layer.x + layer.w, l.solution->x + l.solution->w) << layer.name;
    EXPECT_LE(layer.y + layer.h, l.solution->y + l.solution->h) << layer.name;
  }
}

TEST(AnimalPictures, SortingPicturesHaveTwinsWithinTheBox) {
  for (const std::string& a : kSortingAnimals) {
    SCOPED_TRACE(a);
    const Size s = expectTwins(kRes + "/Assets/Images/Puzzles/Farm/Animals/" + a + "/" + a + ".png");
    EXPECT_LE(std::max(s.w, s.h), 300);
    EXPECT_GE(std::max(s.w, s.h), 280);
  }
}

// The animal's shape fitted into an n x n grid (longer side across the grid, centred), one cell set where the
// picture is more than half opaque; mirrored when asked, so a flipped copy counts as the same outline.
std::vector<uint8_t> outlineGrid(const SDL_Surface* s, int n, bool mirror) {
  std::vector<uint8_t> g(size_t(n) * n, 0);
  const double scale = double(std::max(s->w, s->h)) / n;
  const double ox = (n - s->w / scale) / 2, oy = (n - s->h / scale) / 2;
  for (int gy = 0; gy < n; ++gy)
    for (int gx = 0; gx < n; ++gx) {
      const int x = int(((mirror ? n - 1 - gx : gx) + 0.5 - ox) * scale);
      const int y = int((gy + 0.5 - oy) * scale);
      if (x >= 0 && y >= 0 && x < s->w && y < s->h) g[size_t(gy) * n + gx] = alphaAt(s, x, y) > 127;
    }
  return g;
}

// The cells of a shape's edge: set cells with an unset neighbour (or at the grid's border).
std::vector<uint8_t> edgeOf(const std::vector<uint8_t>& g, int n) {
  std::vector<uint8_t> e(g.size(), 0);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      if (!g[size_t(y) * n + x]) continue;
      auto unset = [&](int px, int py) {
        return px < 0 || py < 0 || px >= n || py >= n || !g[size_t(py) * n + px];
      };
      e[size_t(y) * n + x] = unset(x - 1, y) || unset(x + 1, y) || unset(x, y - 1) || unset(x, y + 1);
    }
  return e;
}

// How far two outlines run together: the share of each edge that lies within one cell of the other's edge,
// averaged both ways. A recoloured copy scores 1; two animals of one kind of body stay well below.
double outlineMatch(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int n) {
  auto near = [&](const std::vector<uint8_t>& from, const std::vector<uint8_t>& to) {
    int all = 0, hit = 0;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        if (!from[size_t(y) * n + x]) continue;
        ++all;
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; ++dy)
          for (int dx = -1; dx <= 1 && !found; ++dx) {
            const int px = x + dx, py = y + dy;
            found = px >= 0 && py >= 0 && px < n && py < n && to[size_t(py) * n + px];
          }
        hit += found;
      }
    return all ? double(hit) / all : 1.0;
  };
  return (near(a, b) + near(b, a)) / 2;
}

TEST(AnimalPictures, NoTwoAnimalsShareAnOutline) {
  IMG_Init(IMG_INIT_PNG);
  // Every animal picture the game ships: the puzzle pictures and the sorting game's (Lion is shown only in
  // its photos).
  struct Shape {
    std::string animal;
    std::vector<uint8_t> grid, mirrored;
  };
  std::vector<Shape> shapes;
  constexpr int kGrid = 96;
  auto add = [&](const std::string& animal, const std::string& path) {
    const Surface pic = loadRgba(path);
    ASSERT_TRUE(pic) << path;
    shapes.push_back({animal, edgeOf(outlineGrid(pic.get(), kGrid, false), kGrid),
                      edgeOf(outlineGrid(pic.get(), kGrid, true), kGrid)});
  };
  for (const std::string& a : puzzleAnimals()) add(a, kPuzzles + a + "/" + a + ".png");
  for (const std::string& a : kSortingAnimals)
    add(a, kRes + "/Assets/Images/Puzzles/Farm/Animals/" + a + "/" + a + ".png");
  ASSERT_EQ(shapes.size(), 81u);
  // A recoloured copy scores 1. The closest two animals of the set are the bear's and the panda's round
  // faces (0.86); after them come the hedgehog and the urchin (0.54).
  constexpr double kMostAlike = 0.9;
  for (size_t i = 0; i < shapes.size(); ++i)
    for (size_t j = i + 1; j < shapes.size(); ++j) {
      const double o = std::max(outlineMatch(shapes[i].grid, shapes[j].grid, kGrid),
                                outlineMatch(shapes[i].grid, shapes[j].mirrored, kGrid));
      EXPECT_LT(o, kMostAlike) << shapes[i].animal << " and " << shapes[j].animal << " share an outline";
    }
}

TEST(AnimalPictures, EveryAnimalHasItsPhotosAndFixtures) {
  // The photo counts per animal; the puzzle animals also have numbered copies for the download tests.
  const std::vector<std::string> three = {"Turkey", "Goldfish",   "Lobster",  "Nightingale", "Octopus",
                                          "Oyster", "Prawn",      "Scorpion", "Seahorse",    "Skunk",
                                          "Squid",  "Woodpecker", "Yak"};
  const std::vector<std::string> five = {"Cat",   "Dog",    "Horse", "Sheep",   "Bear", "Frog",
                                         "Koala", "Monkey", "Panda", "Penguin", "Zebra"};
  std::vector<std::string> all = puzzleAnimals();
  all.insert(all.end(), kSortingAnimals.begin(), kSortingAnimals.end());
  all.push_back("Lion");
  ASSERT_EQ(all.size(), 82u);
  int photos = 0;
  for (const std::string& a : all) {
    SCOPED_TRACE(a);
    const bool isThree = std::find(three.begin(), three.end(), a) != three.end();
    const bool isFive = std::find(five.begin(), five.end(), a) != five.end();
    const int count = isThree ? 3 : isFive ? 5 : 4;
    const bool puzzle = std::find(puzzleAnimals().begin(), puzzleAnimals().end(), a) != puzzleAnimals().end();
    for (int n = 1; n <= count + 1; ++n) {
      const std::string rel = "qmb-animals/AnimalsImages/" + a + "/" + std::to_string(n) + ".jpg";
      if (n > count) {
        EXPECT_FALSE(fs::exists(kRes + "/" + rel)) << rel << " is beyond the animal's photo count";
        continue;
      }
      EXPECT_EQ(jpegSize(kRes + "/" + rel), (Size{878, 487})) << rel;
      if (puzzle) {
        EXPECT_EQ(jpegSize(kRes + "/../test-fixtures/" + rel), (Size{878, 487})) << "fixture " << rel;
      }
      ++photos;
    }
  }
  EXPECT_EQ(photos, 326);
}

// A photo's layout in coarse light and dark: 44 x 24 cells of grey, its mean taken away, so that a scene is
// told from another by where things are, not by its colours.
std::vector<double> layoutOf(const SDL_Surface* s) {
  constexpr int gw = 44, gh = 24;
  std::vector<double> g(gw * gh, 0.0);
  std::vector<int> n(gw * gh, 0);
  const auto* px = static_cast<const uint8_t*>(s->pixels);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const uint8_t* p = px + y * s->pitch + x * 4;
      const size_t cell = size_t(y * gh / s->h) * gw + size_t(x * gw / s->w);
      g[cell] += 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
      ++n[cell];
    }
  double mean = 0;
  for (size_t i = 0; i < g.size(); ++i) mean += (g[i] /= std::max(1, n[i])) / double(g.size());
  for (double& v : g) v -= mean;
  return g;
}

double likeness(const std::vector<double>& a, const std::vector<double>& b) {
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < a.size(); ++i) ab += a[i] * b[i], aa += a[i] * a[i], bb += b[i] * b[i];
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 1.0;
}

// Each photo of an animal is a scene of its own (its home, its young, its food, how it moves), so that the
// facts popup shows something new at every step: no two photos of one animal share their layout.
TEST(AnimalPictures, EachPhotoOfAnAnimalIsAnotherScene) {
  IMG_Init(IMG_INIT_JPG);
  std::string alike;
  for (const std::string& a : puzzleAnimals()) {
    std::vector<std::vector<double>> layouts;
    for (int n = 1;; ++n) {
      const Surface pic =
          loadRgba(kRes + "/qmb-animals/AnimalsImages/" + a + "/" + std::to_string(n) + ".jpg");
      if (!pic) break;
      layouts.push_back(layoutOf(pic.get()));
    }
    ASSERT_GE(layouts.size(), 3u) << a;
    for (size_t i = 0; i < layouts.size(); ++i)
      for (size_t j = i + 1; j < layouts.size(); ++j) {
        const double l = likeness(layouts[i], layouts[j]);
        if (l >= 0.9) alike += " " + a + " " + std::to_string(i + 1) + "/" + std::to_string(j + 1);
      }
  }
  EXPECT_TRUE(alike.empty()) << "photos of one scene:" << alike;
}

}  // namespace

namespace {

TEST(WashSpots, EveryWashingAnimalHasEnoughSpotsOnItsBody) {
  std::ifstream in(kRes + "/Assets/Data/wash_spots.json");
  const nlohmann::json spots = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(spots.is_object()) << "wash_spots.json is missing or unreadable";
  IMG_Init(IMG_INIT_PNG);
  for (const char* a : {"Deer", "Squirrel", "Gorilla", "Hippopotamus", "Giraffe", "Elephant", "Rhinoceros",
                        "Zebra", "Yak", "Hedgehog"}) {
    SCOPED_TRACE(a);
    ASSERT_TRUE(spots.contains(a));
    const Surface pic = loadRgba(kPuzzles + a + "/" + a + ".png");
    ASSERT_TRUE(pic);
    std::vector<std::pair<int, int>> all;
    for (const char* kind : {"stains", "leafs"}) {
      const nlohmann::json& list = spots[a][kind];
      EXPECT_GE(list.size(), std::string(kind) == "stains" ? 8u : 15u) << kind;
      for (const nlohmann::json& p : list) {
        const int x = p.value("x", 0) + pic->w / 2, y = p.value("y", 0) + pic->h / 2;
        ASSERT_TRUE(x >= 0 && y >= 0 && x < pic->w && y < pic->h) << kind << " spot off the picture";
        EXPECT_GE(alphaAt(pic.get(), x, y), 160) << kind << " spot off the body at " << x << "," << y;
        for (const auto& [ox, oy] : all)
          EXPECT_GE(std::hypot(ox - x, oy - y), 12.0) << kind << " spots too close";
        all.emplace_back(x, y);
      }
    }
  }
}

}  // namespace
