// The mini-games' cartoon bursts and their smiley celebration: every preset's particles (frame, count,
// stagger, time, size, colour, fade, blend, sound), the generators' drift and travel, the two area
// presets, and the celebration's timeline to the balloons and "onFXEnded".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "engine/physics/Physics.h"
#include "game/Classes/CartoonFX.h"
#include "game/Classes/GamesFx.h"
#include "game/Game.h"
#include "game/main.h"

namespace game {
namespace {

using test::KitFixture;
namespace fx = CartoonFX;

// A started game on the generated resources, which hold the effects sheet.
struct Games : KitFixture {
  Games() : KitFixture(test::GameFixture::defaultRes()) {}
  // Milliseconds in one engine frame. The tests use it as the unit for stepping and as the
  // tolerance for times that can only fall on a frame.
  double frame() { return e().frameMs(); }
  // Steps the clock one frame per call instead of in one long advance, so a test can look at the
  // state between frames.
  void frames(int n) {
    for (int i = 0; i < n; ++i) f.advance(frame());
  }
  // When an effect first played, by its effect name, after `since`.
  std::vector<double> playedAt(const std::string& effect, double since = 0) {
    // Effects are matched by file stem alone: the name gives a path in globalEffects, and its stem
    // is compared with that of each logged "play" call. Folder and extension therefore play no
    // part.
    std::string file;
    for (const auto& [name, path] : globalEffects())
      if (name == effect) file = std::filesystem::path(path).stem().string();
    std::vector<double> out;
    // The log's times are compared with now() by the callers, so `since` and the results are on
    // the engine's clock and not relative to the call.
    for (const auto& c : f.audioLog->calls("play"))
      if (std::filesystem::path(c.file).stem() == file && c.timeMs >= since) out.push_back(c.timeMs);
    return out;
  }
};

// Compares the three colour channels and leaves alpha out, since the effects fade it. The
// tolerance absorbs float rounding only.
bool sameColour(const eng::Color& c, std::string_view hex) {
  const auto h = hex2rgb(std::string(hex));
  return std::fabs(c.r - h[0]) < 1e-4 && std::fabs(c.g - h[1]) < 1e-4 && std::fabs(c.b - h[2]) < 1e-4;
}

// N is deduced from the set, so the same check serves colour lists of different lengths.
template <size_t N>
bool inSet(const eng::Color& c, const std::array<std::string_view, N>& set) {
  return std::any_of(set.begin(), set.end(), [&](std::string_view h) { return sameColour(c, h); });
}

// A particle with its place before any motion. The coordinates are copied because the object's own
// x and y change as soon as time moves, while the pointer lets its later state be read.
struct Start {
  eng::ObjectPtr obj;
  float x, y;
};

// Call this before the clock advances; afterwards the places read would already include drift.
std::vector<Start> starts(const fx::Burst& b) {
  std::vector<Start> out;
  for (const auto& c : b->children()) out.push_back({c, c->x, c->y});
  return out;
}

// How a burst gets its colours: Fixed gives the particles the row's hex, Palette lets each draw
// its own from kPalette, and LightSet draws one from kLightSet for the whole burst.
enum class Colour { Fixed, Palette, LightSet };

// One row of expectations, with the call that makes the burst. A row's whole life follows from it:
// emitHearts has 10 particles, 160 ms apart, moving for 2500 ms, so it ends 10 x 160 + 2500 = 4100
// ms after the call.
struct Preset {
  const char* name;
  std::function<fx::Burst(Game&, float, float)> make;
  std::string_view frame;  // "either": the star or the circle, one for the whole burst
  int count;
  // Both in milliseconds: how long one particle moves, and the stagger between the starts of two
  // neighbours.
  double time, pDelay;
  // The farthest a particle may start from the given point, along either axis.
  float spread;
  // Bounds in tenths of a scale, both included: 2 and 4 allow xScale 0.2, 0.3 or 0.4.
  int sizeMin, sizeMax;
  Colour colour;
  const char* hex;  // Fixed only
  float endAlpha;
  eng::BlendMode blend;
  bool sound;
  float driftX, driftY;  // the largest drift the preset's bound can reach
  // The largest turn a particle may have made by its end, in either direction.
  float rotation;
};

const Preset kPresets[] = {
    {"emitMemoryStars", fx::emitMemoryStars, fx::kStar, 15, 800, 10, 5, 2, 3, Colour::Fixed, "bbcd62", 0.1f,
     eng::BlendMode::Add, false, 100, 100, 180},
    {"emitSmallRareStarsFromPoint", fx::emitSmallRareStarsFromPoint, fx::kStar, 7, 800, 20, 5, 3, 3,
     Colour::Palette, nullptr, 1, eng::BlendMode::Normal, false, 150, 150, 180},
    {"emitSmallStarsFromPoint", fx::emitSmallStarsFromPoint, fx::kStar, 15, 800, 20, 5, 2, 4, Colour::Palette,
     nullptr, 1, eng::BlendMode::Normal, false, 150, 150, 180},
    {"emitSmallStarsFromPointWithColor",
     [](Game& g, float x, float y) { return fx::emitSmallStarsFromPointWithColor(g, x, y, "green"); },
     fx::kStar, 30, 800, 20, 20, 1, 2, Colour::Fixed, "83d996", 1, eng::BlendMode::Normal, false, 75, 75,
     180},
    {"emitCardsStars", fx::emitCardsStars, fx::kStar, 20, 1200, 10, 5, 2, 4, Colour::Fixed, "bbcd62", 0.1f,
     eng::BlendMode::Add, true, 200, 200, 180},
    {"emitSmallCirclesFromPoint", fx::emitSmallCirclesFromPoint, "either", 20, 1200, 30, 5, 2, 4,
     Colour::LightSet, nullptr, 1, eng::BlendMode::Normal, true, 200, 200, 180},
    {"emitMicroStarsFromPoint", fx::emitMicroStarsFromPoint, fx::kStar, 10, 1200, 10, 1, 1, 2,
     Colour::LightSet, nullptr, 0, eng::BlendMode::Normal, true, 80, 80, 180},
    {"emitHearts", fx::emitHearts, fx::kHeart, 10, 2500, 160, 10, 10, 16, Colour::Fixed, "ee6b86", 0,
     eng::BlendMode::Normal, false, 50, 150, 40},
};

// The frame a particle was cut from, told by its untrimmed size.
std::string_view frameOf(const eng::DisplayObject& o) {
  // Works because width() and height() leave the particle's scale out, and only as long as the
  // frames differ in size: the first frame that fits wins.
  for (const auto& f : sheetlayout::kFXFrames)
    if (std::fabs(o.width() - float(f.width)) < 1e-3 && std::fabs(o.height() - float(f.height)) < 1e-3)
      return f.name;
  return "?";
}

// Follows each preset through three stages: the hidden particles right after the call, their
// staggered appearance, and the state each one is in when it is removed.
TEST(CartoonFX, EveryPresetBurstsAsItsRowSays) {
  constexpr float kX = 200, kY = 150;
  for (const Preset& p : kPresets) {
    SCOPED_TRACE(p.name);
    // A new game for each row, so the sound log holds no pops from an earlier preset.
    Games k;
    auto burst = p.make(k.g(), kX, kY);
    ASSERT_TRUE(burst);
    EXPECT_EQ(burst->parent(), nullptr) << "the caller inserts it";
    k.view()->insert(burst);
    ASSERT_EQ(burst->childCount(), size_t(p.count));
    EXPECT_EQ(k.playedAt("fireworks-pop").size(), p.sound ? 1u : 0u);
    if (p.sound) {
      // Exact equality holds because no frame has passed since the call.
      EXPECT_EQ(k.playedAt("fireworks-pop")[0], k.now()) << "played when called";
    }

    // Taken before the first frame, as the reference from which drift is measured further down.
    const auto at = starts(burst);
    std::set<std::string_view> frames;
    std::set<std::string> colours;
    for (const Start& s : at) {
      const auto& o = *s.obj;
      EXPECT_FALSE(o.isVisible) << "hidden until its motion starts";
      frames.insert(frameOf(o));
      // Scales are drawn as whole tenths, so ten times the scale must be a whole number but for
      // float error. It is rounded before the bounds are checked, or 0.3 stored slightly low would
      // fail a minimum of 3.
      const float tenths = o.xScale * 10;
      EXPECT_NEAR(tenths, std::round(tenths), 1e-4);
      EXPECT_GE(std::round(tenths), p.sizeMin);
      EXPECT_LE(std::round(tenths), p.sizeMax);
      EXPECT_EQ(o.xScale, o.yScale);
      EXPECT_EQ(o.x, std::round(o.x)) << "whole-number places";
      EXPECT_LE(std::fabs(o.x - kX), p.spread);
      // Hearts all start on the given y and spread only sideways. The std::string makes this a
      // comparison of text; two char pointers would be compared by address.
      EXPECT_LE(std::fabs(o.y - kY), p.name == std::string("emitHearts") ? 0 : p.spread);
      EXPECT_EQ(o.blendMode, p.blend);
      if (p.colour == Colour::Fixed) {
        EXPECT_TRUE(sameColour(o.fill, p.hex));
      }
      if (p.colour == Colour::Palette) {
        EXPECT_TRUE(inSet(o.fill, fx::kPalette));
      }
      if (p.colour == Colour::LightSet) {
        EXPECT_TRUE(inSet(o.fill, fx::kLightSet));
      }
      // The channels are joined into one text as a set key, so equal fills fall together and the
      // set's size is the number of different colours.
      colours.insert(std::to_string(o.fill.r) + std::to_string(o.fill.g) + std::to_string(o.fill.b));
    }
    EXPECT_EQ(frames.size(), 1u) << "one frame for the whole burst";
    if (p.frame != "either") {
      EXPECT_EQ(*frames.begin(), p.frame);
    }
    if (p.colour == Colour::LightSet) {
      EXPECT_EQ(colours.size(), 1u) << "one light colour per burst";
    }

    // Each particle records where its motion left it as it goes.
    struct End {
      float dx, dy, rotation, alpha;
    };
    std::vector<End> ends;
    for (const Start& s : at) {
      const eng::DisplayObject* o = s.obj.get();
      // Removal is the last moment at which the final values can be read. The callback writes into
      // `ends` by reference, so the list has to exist until the last particle is gone.
      s.obj->onRemoved([&ends, o, s] { ends.push_back({o->x - s.x, o->y - s.y, o->rotation, o->alpha}); });
    }

    // Particle i starts i staggers after the call, the first one stagger late: after n frames as many
    // have shown as staggers have passed.
    const double t0 = k.now();
    // Ten single frames cover the start of the stagger; the rows' longer motions are still running
    // at the end of them.
    for (int n = 1; n <= 10; ++n) {
      k.frames(1);
      // On an exact multiple, rounding decides whether a particle has started. With frames of
      // 1000/60 ms, frames 3, 6 and 9 end at 50, 100 and 150 ms, all multiples of a 10 ms stagger.
      if (n != 1 && n != 2 && n != 4 && n != 7 && n != 10) continue;  // clear of every stagger's multiple
      size_t visible = 0;
      for (const Start& s : at) visible += s.obj->isVisible;
      // Elapsed time over stagger, rounded down and capped at the count. With frames of 1000/60
      // ms, four frames make 66.7 ms: a 20 ms stagger has shown 3 particles, while the hearts' 160
      // ms stagger shows its first only at frame ten, after 166.7 ms.
      const auto due = std::min<size_t>(size_t(p.count), size_t((k.now() - t0) / p.pDelay));
      EXPECT_EQ(visible, due) << "after " << k.now() - t0 << " ms";
    }
    // The burst lives count x stagger + time; then its group stays, empty.
    k.f.advance(t0 + p.count * p.pDelay + p.time - 40 - k.now());
    // The clock now stands about 40 ms short of the end. For emitMemoryStars that end is 15 x 10 +
    // 800 = 950 ms, so the look is taken near 910 ms.
    EXPECT_GT(burst->childCount(), 0u) << "the last particle is still under way";
    // Four frames are enough to pass the remaining 40 ms and let the last removal run.
    k.frames(4);
    EXPECT_EQ(burst->childCount(), 0u);
    EXPECT_FALSE(burst->isRemoved());
    // Guards the loop below: with fewer records some particle would have gone unchecked.
    ASSERT_EQ(ends.size(), size_t(p.count));
    for (const End& e : ends) {
      EXPECT_NEAR(e.alpha, p.endAlpha, 1e-4);
      EXPECT_EQ(e.dx, std::round(e.dx));
      EXPECT_LE(std::fabs(e.dx), p.driftX);
      EXPECT_LE(std::fabs(e.dy), p.driftY);
      EXPECT_LE(std::fabs(e.rotation), p.rotation);
    }
  }
}

// The end places of a burst's particles, taken as each goes.
struct Ends {
  // Records stand in order of removal, which need not be the order of the children.
  std::vector<std::array<float, 4>> at;  // start x, start y, end x, end y
  // The callbacks hold `this`, so an Ends must not move or die while watched particles can still
  // be removed. Call it before time advances, since it also takes the start places.
  void watch(const fx::Burst& b) {
    for (const auto& c : b->children()) {
      const eng::DisplayObject* o = c.get();
      const float x = c->x, y = c->y;
      c->onRemoved([this, o, x, y] { at.push_back({x, y, o->x, o->y}); });
    }
  }
};

// A short burst for the generator tests. With its 5 ms stagger and 300 ms of motion, 30 particles
// are done after 30 x 5 + 300 = 450 ms, well inside the 600 ms the tests advance.
BurstParams stars(int count, float xMax, float yMax) {
  BurstParams p;
  p.count = count;
  p.time = 300;
  p.pDelay = 5;
  p.xSpawn = 100;
  p.ySpawn = 100;
  p.xMax = xMax;
  p.yMax = yMax;
  p.rotation = 90;
  p.sizeMin = 2;
  p.sizeMax = 5;
  p.pImage = std::string(fx::kStar);
  return p;
}

TEST(CartoonFX, GeneratorsDriftAtRandomOrTravelExactlyWhicheverSignTheBoundHas) {
  // The same draws with a bound of either sign: the same drift.
  std::vector<std::array<float, 4>> plus, minus;
  for (const float sign : {1.f, -1.f}) {
    Games k;
    // Seeded after the game is built, so draws made during start-up cannot shift the sequence.
    // Both rounds then draw the same numbers.
    k.e().random().seed(77);
    Ends ends;
    auto b = fx::emitSmallStars(k.g(), stars(30, sign * 40, sign * 25));
    k.view()->insert(b);
    ends.watch(b);
    k.f.advance(600);
    (sign > 0 ? plus : minus) = ends.at;
    for (const auto& e : ends.at) {
      EXPECT_LE(std::fabs(e[2] - e[0]), 40);
      EXPECT_LE(std::fabs(e[3] - e[1]), 25);
    }
  }
  // Exact comparison, start places included: a bound's sign may change neither the values drawn
  // nor their order.
  EXPECT_EQ(plus, minus);

  // Confetti goes exactly its travel, left and up for negative values, and keeps its opacity.
  Games k;
  // Negative on both axes, so a travel that dropped the sign would end on the wrong side of the
  // start.
  BurstParams p = stars(12, -90, -150);
  p.pImage = "rect";
  p.color = "000000";  // ignored: confetti is always in the palette
  p.endAlpha = 0;      // ignored too
  auto b = fx::emitConfetti(k.g(), p);
  k.view()->insert(b);
  std::set<std::pair<int, int>> sizes;
  for (const auto& c : b->children()) {
    ASSERT_EQ(c->kind(), eng::Kind::Rect);
    EXPECT_TRUE(inSet(c->fill, fx::kPalette));
    // The allowed sides are 10, 15, 20, 25 and 30, checked on each axis by itself.
    const int w = int(c->width()), h = int(c->height());
    EXPECT_TRUE(w % 5 == 0 && w >= 10 && w <= 30) << w;
    EXPECT_TRUE(h % 5 == 0 && h >= 10 && h <= 30) << h;
    sizes.insert({w, h});
  }
  EXPECT_GT(sizes.size(), 1u) << "each piece draws its own width and height";
  Ends ends;
  ends.watch(b);
  std::vector<float> alphas;
  for (const auto& c : b->children()) {
    const eng::DisplayObject* o = c.get();
    // A second removal callback on the same piece. The one from watch must still run beside it,
    // which the count of 12 records confirms.
    c->onRemoved([&alphas, o] { alphas.push_back(o->alpha); });
  }
  k.f.advance(600);
  ASSERT_EQ(ends.at.size(), 12u);
  // Unlike the stars, where the bound is only a limit, every piece ends at the full distance: 90
  // to the left and 150 up.
  for (const auto& e : ends.at) {
    EXPECT_FLOAT_EQ(e[2] - e[0], -90);
    EXPECT_FLOAT_EQ(e[3] - e[1], -150);
  }
  for (const float a : alphas) EXPECT_EQ(a, 1);
}

TEST(CartoonFX, EdgeCasesOfTheRecord) {
  Games k;
  // A count of zero still gives a group, just an empty one, so a caller can insert the result
  // without a special case.
  auto none = fx::emitSmallStars(k.g(), stars(0, 10, 10));
  EXPECT_EQ(none->childCount(), 0u);
  EXPECT_EQ(fx::emitConfetti(k.g(), stars(0, 10, 10))->childCount(), 0u);

  // The rare stars are all of one size.
  const auto rare = fx::emitSmallRareStarsFromPoint(k.g(), 50, 50);
  // Their minimum and maximum are both 3 tenths, which leaves the draw a single result.
  for (const auto& c : rare->children()) EXPECT_FLOAT_EQ(c->xScale, 0.3f);

  // Without a colour name (or with another one) each particle takes its own palette colour.
  for (const std::string name : {"", "purple"}) {
    std::set<float> reds;
    const auto b = fx::emitSmallStarsFromPointWithColor(k.g(), 50, 50, name);
    for (const auto& c : b->children()) {
      EXPECT_TRUE(inSet(c->fill, fx::kPalette));
      // Folds a colour into one number as a set key. The weights keep swapped channels apart: pure
      // red gives 1, pure green 2 and pure blue 4.
      reds.insert(c->fill.r + 2 * c->fill.g + 4 * c->fill.b);
    }
    // Thirty particles with more than two colours among them rule out one colour drawn for the
    // whole burst.
    EXPECT_GT(reds.size(), 2u) << "'" << name << "'";
  }
  // Only the first entry spells out std::pair; the others take their type from it. The fourth
  // name, "green", has its row in kPresets.
  for (const auto& [name, hex] : {std::pair{"red", "ffb2b9"}, {"yellow", "ffe0b8"}, {"blue", "b9e1ff"}}) {
    const auto b = fx::emitSmallStarsFromPointWithColor(k.g(), 50, 50, name);
    for (const auto& c : b->children()) EXPECT_TRUE(sameColour(c->fill, hex)) << name;
  }

  // An unknown frame: a line naming the sheet and the frame, and no particles.
  k.e().console().clear();
  BurstParams bad = stars(5, 1, 1);
  bad.pImage = "Star";
  // The failed lookup is reported on the console and the call still returns a group, so the caller
  // needs no null check.
  EXPECT_EQ(fx::emitSmallStars(k.g(), bad)->childCount(), 0u);
  EXPECT_TRUE(k.e().console().contains("FX")) << "the sheet";
  EXPECT_TRUE(k.e().console().contains("'Star'")) << "the frame";
}

// The hearts rise from the point they are given.
TEST(CartoonFX, HeartsBurstAtTheirPoint) {
  Games k;
  auto b = fx::emitHearts(k.g(), 300, 220);
  for (const auto& c : b->children()) {
    EXPECT_LE(std::fabs(c->x - 300), 10);
    EXPECT_EQ(c->y, 220);
  }
}

// Checks the layers as they are made, then where their particles end, and last a box without
// width.
TEST(CartoonFX, ConfettiAroundABoxFliesOutFromItsFourEdges) {
  Games k;
  constexpr float L = 100, R = 300, T = 50, B = 250;
  auto frame = fx::emitConfettiAround(k.g(), L, R, T, B);
  k.view()->insert(frame);
  ASSERT_EQ(frame->childCount(), 8u) << "top, bottom, right, left; confetti then circles";
  // What one side of the box expects. `at` is the coordinate its particles share: y on a
  // horizontal edge, x on a vertical one. The travel belongs to the confetti, driftX to the
  // circles.
  struct Edge {
    const char* name;
    bool horizontal;
    float at, travelX, travelY, driftX;
  };
  // The order must match that of the layers: edge e has its confetti at child 2e and its circles
  // at 2e + 1, so "right", at index 2, owns children 4 and 5.
  const Edge edges[] = {{"top", true, T, 0, -150, 0},
                        {"bottom", true, B, 0, 150, 0},
                        {"right", false, R, 90, 0, 90},
                        {"left", false, L, -90, 0, 90}};
  // Made at full size at once, because watch stores each element's address and a growing vector
  // would move them.
  std::vector<Ends> ends(8);
  for (size_t i = 0; i < 8; ++i) ends[i].watch(std::static_pointer_cast<eng::Group>(frame->childAt(i)));
  for (size_t e = 0; e < 4; ++e) {
    SCOPED_TRACE(edges[e].name);
    auto confetti = std::static_pointer_cast<eng::Group>(frame->childAt(2 * e));
    auto circles = std::static_pointer_cast<eng::Group>(frame->childAt(2 * e + 1));
    ASSERT_EQ(confetti->childCount(), 20u);
    ASSERT_EQ(circles->childCount(), 20u);
    EXPECT_EQ(confetti->childAt(0)->kind(), eng::Kind::Rect);
    EXPECT_EQ(frameOf(*circles->childAt(0)), fx::kCircle);
    for (const auto& layer : {confetti, circles})
      for (const auto& c : layer->children()) {
        if (edges[e].horizontal) {
          EXPECT_EQ(c->y, edges[e].at);
          EXPECT_TRUE(c->x >= L && c->x <= R);
        } else {
          EXPECT_EQ(c->x, edges[e].at);
          EXPECT_TRUE(c->y >= T && c->y <= B);
        }
      }
  }
  // Twenty staggers of 45 ms, 1500 ms of motion and 100 ms to spare: 2500 ms, after which the
  // particles of all eight layers are gone.
  k.f.advance(20 * 45 + 1500 + 100);
  EXPECT_EQ(frame->childCount(), 8u) << "the layers stay, empty, with the frame";
  for (size_t e = 0; e < 4; ++e) {
    SCOPED_TRACE(edges[e].name);
    ASSERT_EQ(ends[2 * e].at.size(), 20u);
    for (const auto& p : ends[2 * e].at) {
      EXPECT_FLOAT_EQ(p[2] - p[0], edges[e].travelX);
      EXPECT_FLOAT_EQ(p[3] - p[1], edges[e].travelY);
    }
    ASSERT_EQ(ends[2 * e + 1].at.size(), 20u);
    for (const auto& p : ends[2 * e + 1].at) {
      // Circles drift at random within a bound, and on the top and bottom edges that bound is 0
      // sideways.
      EXPECT_LE(std::fabs(p[2] - p[0]), edges[e].driftX);
      EXPECT_LE(std::fabs(p[3] - p[1]), 120);
    }
  }

  // A box of no width starts all its top and bottom confetti at one x.
  auto thin = fx::emitConfettiAround(k.g(), 200, 200, T, B);
  // Layers 0 and 2 are the confetti of the top and bottom edges, the two whose x is drawn between
  // left and right.
  for (size_t layer : {0u, 2u}) {
    const auto confetti = std::static_pointer_cast<eng::Group>(thin->childAt(layer));
    for (const auto& c : confetti->children()) EXPECT_EQ(c->x, 200);
  }
}

TEST(CartoonFX, StarsAroundAnAreaComeInTwoBandsOfStarsAndCircles) {
  Games k;
  auto b = fx::emitSmallStarsAround(k.g(), 240, 100, 160, 40);
  ASSERT_EQ(b->childCount(), 4u);
  struct Layer {
    std::string_view frame;
    int sizeMin, sizeMax;
  };
  // In child order, with sizes in tenths of a scale. The two star layers differ in size; the
  // circle layers share one range.
  const Layer layers[] = {{fx::kStar, 1, 3}, {fx::kCircle, 2, 4}, {fx::kStar, 4, 8}, {fx::kCircle, 2, 4}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    auto layer = std::static_pointer_cast<eng::Group>(b->childAt(i));
    ASSERT_EQ(layer->childCount(), 40u);
    for (const auto& c : layer->children()) {
      EXPECT_EQ(frameOf(*c), layers[i].frame);
      // The small allowance is for float error, as ten times a scale of 0.1 need not be exactly 1.
      EXPECT_GE(c->xScale * 10 + 1e-4, layers[i].sizeMin);
      EXPECT_LE(c->xScale * 10 - 1e-4, layers[i].sizeMax);
      // The box follows from the call: 240 plus or minus 100 across, 160 plus or minus 40 down.
      EXPECT_TRUE(c->x >= 140 && c->x <= 340);
      EXPECT_TRUE(c->y >= 120 && c->y <= 200) << "both bands about y, within its range";
    }
  }
}

// The games' celebration in a group of the scene's view.
struct Smily : Games {
  Smily() {
    host = e().display().makeGroup(view().get());
    // The comma operator lets the listener note the time and still return true. Keeping every
    // time, not a flag, shows a second event as well.
    host->addEventListener("onFXEnded", [this](const eng::Event&) { return ended.push_back(now()), true; });
  }
  // Balloons are told from the host's other children by type and picture folder. Only direct
  // children are looked at, so the celebration's own pictures are not counted.
  size_t balloons() const {
    size_t n = 0;
    for (const auto& c : host->children())
      if (auto img = std::dynamic_pointer_cast<eng::Image>(c);
          img && img->source.file.find("common/Images/fx/") != std::string::npos)
        ++n;
    return n;
  }
  // The pictures sit in the celebration's first child: 0 and 1 are the rays, 2 and 3 the smileys.
  // A child of another kind comes back as null.
  std::shared_ptr<eng::Image> part(const GamesCelebration& c, size_t i) {
    return std::dynamic_pointer_cast<eng::Image>(
        std::static_pointer_cast<eng::Group>(c.childAt(0))->childAt(i));
  }
  std::shared_ptr<eng::Group> host;
  std::vector<double> ended;
};

// Walks the timeline in order: smile at 750 ms, cheer at 1750, balloons from 2800, and the closing
// event at 8300.
TEST(GamesFx, ShowSmilyRunsTheCelebrationThenTwentyBalloonsAndOnFXEnded) {
  Smily k;
  const double t0 = k.now();
  auto c = GamesFx::show_smily(k.g(), k.host);
  ASSERT_TRUE(c);
  ASSERT_EQ(c->parent(), k.host.get());
  ASSERT_TRUE(c->bg);
  EXPECT_EQ(k.host->indexOf(c->bg.get()) + 1, k.host->indexOf(c.get())) << "just below the celebration";
  EXPECT_FLOAT_EQ(c->bg->y, k.e().screen().actualHeight() - 100);
  const float side = k.e().screen().actualWidth();
  for (size_t i : {0u, 1u}) {
    auto rays = k.part(*c, i);
    ASSERT_TRUE(rays);
    EXPECT_NE(rays->source.file.find("Assets/Images/rays"), std::string::npos);
    EXPECT_FLOAT_EQ(rays->width() * rays->xScale, 2 * side) << "a square of the screen's width, doubled";
    EXPECT_FLOAT_EQ(rays->height(), side);
  }
  for (size_t i : {2u, 3u}) {
    auto smiley = k.part(*c, i);
    ASSERT_TRUE(smiley);
    EXPECT_NE(smiley->source.file.find("Assets/Images/smiley"), std::string::npos);
    EXPECT_FLOAT_EQ(smiley->width(), 169);
    EXPECT_FLOAT_EQ(smiley->height(), 168);
  }
  // Advances to a moment counted from the start, not by a duration, so the calls must go forward
  // in time.
  auto at = [&](double ms) { k.f.advance(t0 + ms - k.now()); };
  at(2790);
  EXPECT_EQ(k.balloons(), 0u);
  ASSERT_EQ(k.playedAt("smile").size(), 1u);
  EXPECT_NEAR(k.playedAt("smile")[0] - t0, 750, k.frame());
  ASSERT_EQ(k.playedAt("cheer").size(), 1u);
  EXPECT_NEAR(k.playedAt("cheer")[0] - t0, 1750, 2 * k.frame());
  // Fifty milliseconds into the balloon stage, at one every 10 ms, about five exist.
  at(2850);
  EXPECT_GT(k.balloons(), 0u);
  EXPECT_LT(k.balloons(), 20u) << "one every 10 ms";
  EXPECT_NEAR(std::static_pointer_cast<eng::Group>(c->childAt(0))->alpha, 0.01, 1e-3);
  at(3100);
  EXPECT_EQ(k.balloons(), 20u);
  at(8200);
  EXPECT_TRUE(k.ended.empty());
  at(8500);
  ASSERT_EQ(k.ended.size(), 1u);
  // The balloons start at 2800 ms and the stage alone takes 5500, as the test of play_baloons
  // below measures: 8300 together.
  EXPECT_NEAR(k.ended[0] - t0, 8300, 3 * k.frame());
  // Late enough for a repeated event to show, and for the last balloon, made near 3000 ms, to have
  // ended near 8000.
  at(12000);
  EXPECT_EQ(k.ended.size(), 1u);
  EXPECT_EQ(k.balloons(), 0u) << "each balloon lives 5000 ms";
}

TEST(GamesFx, WithoutBalloonsOnlyTheSmileSoundsAndTheFadedRaysKeepSwallowingBeneathThem) {
  Smily k;
  int beneath = 0, above = 0;
  // Made before the celebration and so below it in the host; `later` is made after it and lies
  // above.
  auto under = k.e().display().makeRect(k.host.get(), 240, 160, 60, 60);
  under->addTouchListener([&](const eng::TouchEvent&) { return ++beneath, true; });
  const double t0 = k.now();
  auto c = GamesFx::show_smily_no_baloons(k.g(), k.host);
  auto later = k.e().display().makeRect(k.host.get(), 400, 160, 60, 60);
  later->addTouchListener([&](const eng::TouchEvent&) { return ++above, true; });
  // Beyond the 8300 ms at which the full celebration would send its event, so the empty list means
  // it never comes.
  k.f.advance(10000);
  EXPECT_EQ(k.played(), std::vector<std::string>{"smile"});
  EXPECT_NEAR(k.playedAt("smile")[0] - t0, 750, k.frame());
  EXPECT_EQ(k.balloons(), 0u);
  EXPECT_TRUE(k.ended.empty());
  EXPECT_FALSE(c->isRemoved());
  k.f.tap(240, 160);
  k.f.tap(400, 160);
  EXPECT_EQ(beneath, 0);
  EXPECT_EQ(above, 2) << "began and ended on what was put in later";
  // clean takes only the corner blocker.
  auto bg = c->bg;
  c->clean();
  EXPECT_TRUE(bg->isRemoved());
  EXPECT_FALSE(c->isRemoved());
  // With the blocker already gone, a second call must do no harm.
  c->clean();
}

TEST(GamesFx, ASceneExitStopsItWhereItStands) {
  // 1500 ms lies between the smile and the cheer; at 4000 ms all twenty balloons are out and none
  // has reached the end of its life.
  for (const double exitAt : {1500.0, 4000.0}) {
    SCOPED_TRACE(exitAt);
    Smily k;
    GamesFx::show_smily(k.g(), k.host);
    k.f.advance(exitAt);
    const size_t made = k.balloons();
    // Cancelling every transition stands for the scene's exit: whatever was still waiting must not
    // run in the 12 seconds that follow.
    k.e().transitions().cancelAll();
    k.f.advance(12000);
    EXPECT_TRUE(k.ended.empty());
    if (exitAt < 2800) {
      EXPECT_EQ(made, 0u);
      EXPECT_EQ(k.balloons(), 0u) << "no balloons";
      EXPECT_TRUE(k.playedAt("cheer").empty()) << "and nothing sounds later";
    } else {
      EXPECT_EQ(made, 20u);
      EXPECT_EQ(k.balloons(), 20u) << "balloons made stay until popped or their group goes";
    }
  }
}

TEST(GamesFx, OnAnOffsetGroupTheSmileyStillStandsAtTheScreenCentre) {
  Smily k;
  k.host->x = 30;
  auto c = GamesFx::show_smily(k.g(), k.host);
  // Bounds in content coordinates include the host's offset of 30, so they show the place on
  // screen and not the place within the group.
  const auto b = k.part(*c, 2)->contentBounds();
  EXPECT_NEAR((b.xMin + b.xMax) / 2, k.e().screen().contentWidth() / 2, 1e-3);
  EXPECT_NEAR((b.yMin + b.yMax) / 2, k.e().screen().contentHeight() / 2, 1e-3);
  // The balloon stage alone.
  Smily p;
  const double t0 = p.now();
  GamesFx::play_baloons(p.g(), p.host);
  p.f.advance(400);
  EXPECT_EQ(p.balloons(), 20u);
  // findState does not create a value, so finding one shows that the balloon stage itself brought
  // physics up.
  EXPECT_TRUE(p.g().findState<eng::Physics>()->isStarted());
  p.f.advance(5400);
  ASSERT_EQ(p.ended.size(), 1u);
  EXPECT_NEAR(p.ended[0] - t0, 5500, p.frame());
  // A removed group gets nothing, and nothing fails.
  auto gone = p.e().display().makeGroup(p.view().get());
  gone->removeSelf();
  // A group that has left the display gives null, which callers of show_smily have to expect.
  EXPECT_EQ(GamesFx::show_smily(p.g(), gone), nullptr);
  GamesFx::play_baloons(p.g(), gone);
}

}  // namespace
}  // namespace game
