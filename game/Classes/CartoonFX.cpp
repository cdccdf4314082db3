// The cartoon bursts: two generators over the effects sheet and the presets that feed them.
#include "game/Classes/CartoonFX.h"

#include <cmath>
#include <cstdlib>

#include "engine/runtime/Engine.h"
#include "game/Assets/Images/Fx/FX.h"
#include "game/Game.h"
#include "game/common/comp_sound-control.h"

namespace game::CartoonFX {

namespace {

// A whole number from lo to hi (both given as content units, which may be fractions).
float wholeIn(eng::Random& r, float lo, float hi) {
  // The bounds are rounded inward so the result stays within them: -2.5 to 2.5 draws from -2 to 2.
  const int a = static_cast<int>(std::ceil(lo)), b = static_cast<int>(std::floor(hi));
  // A narrow range may hold no whole number. For 4.1 to 4.5, a is 5 and b is 4, so the midpoint
  // 4.3 is rounded to 4, which may lie just outside the range.
  if (b < a) return std::round((lo + hi) / 2);
  return static_cast<float>(r.intIn(a, b));
}

void tint(eng::DisplayObject& o, std::string_view hex) {
  const auto c = hex2rgb(std::string(hex));
  o.setFillColor(c[0], c[1], c[2]);
}

template <size_t N>
std::string_view pick(eng::Random& r, const std::array<std::string_view, N>& colours) {
  // N comes from the array's type, so a palette can change length without the draw being adjusted.
  return colours[static_cast<size_t>(r.intIn(1, static_cast<int>(N)) - 1)];
}

// The motion of particle i: hidden until it starts, removed when it ends.
void launch(Game& g, const eng::ObjectPtr& particle, int i, const BurstParams& p, float toX, float toY,
            float toRotation, std::optional<float> toAlpha) {
  // All particles of a burst are created at once but start one after another; left visible, the
  // waiting ones would sit in a clump at the spawn area.
  particle->isVisible = false;
  eng::TransitionSpec s;
  s.x = toX;
  s.y = toY;
  s.rotation = toRotation;
  s.alpha = toAlpha;
  s.timeMs = p.time;
  // With i starting at 1, even the first particle waits one interval. Fifteen particles 20 ms
  // apart with an 800 ms motion end by 300 + 800 = 1100 ms.
  s.delayMs = i * p.pDelay;
  s.easing = eng::Easing::OutSine;
  // The callbacks do not own the particle, so one that has already been destroyed is simply
  // skipped.
  const eng::WeakObject weak = particle;
  s.onStart = [weak] {
    if (auto o = weak.lock()) o->isVisible = true;
  };
  s.onComplete = [weak] {
    if (auto o = weak.lock()) o->removeSelf();
  };
  g.engine.to(particle, std::move(s));
}

void fireworks(Game& g) {
  if (g.sound_controls) g.sound_controls->play_effect("fireworks-pop");
}

// The drift bound of a preset: a whole number from lo to hi, times k, drawn once per burst.
float bound(Game& g, int k, int lo, int hi) {
  return static_cast<float>(k * g.engine.random().intIn(lo, hi));
}

// Fills in what the point presets share, with a square spawn area reaching spread to each side of
// the point. Drift, sizes, colour and end opacity are left at their defaults for the caller to
// set.
BurstParams fromPoint(float x, float y, float spread, int count, double time, double pDelay) {
  BurstParams p;
  p.count = count;
  p.time = time;
  p.xSpawn = x;
  p.ySpawn = y;
  p.xSpawnVar = p.ySpawnVar = spread;
  p.rotation = 180;
  p.pDelay = pDelay;
  p.pImage = std::string(kStar);
  return p;
}

// Spawn along a horizontal edge (x from left to right, y on it) or a vertical one.
void alongEdge(BurstParams& p, bool horizontal, float left, float right, float top, float bottom, float at) {
  if (horizontal) {
    // The generators expect a centre and a half-width: an edge from 100 to 500 becomes 300 with a
    // variation of 200. The zero variation on the other axis keeps the particles on the edge.
    p.xSpawn = (left + right) / 2;
    p.xSpawnVar = (right - left) / 2;
    p.ySpawn = at;
    p.ySpawnVar = 0;
  } else {
    p.xSpawn = at;
    p.xSpawnVar = 0;
    p.ySpawn = (top + bottom) / 2;
    p.ySpawnVar = (bottom - top) / 2;
  }
}

Burst adopt(const Burst& into, Burst layer) {
  into->insert(layer);
  return layer;
}

}  // namespace

// Each particle gets its own size, position, drift and end rotation. The returned group has no
// parent yet, and it stays behind, empty, once the particles have removed themselves.
Burst emitSmallStars(Game& g, const BurstParams& p) {
  auto group = std::make_shared<eng::Group>();
  auto& d = g.engine.display();
  auto& r = g.engine.random();
  const LoadedSheet fx = loadSheet(d, sheets::FX());
  for (int i = 1; i <= p.count; ++i) {
    auto img = fx.newImage(d, group.get(), p.pImage);
    // A picture that cannot be made is skipped, but its number is still used up, so the later
    // particles keep their start times.
    if (!img) continue;
    // Sizes are whole tenths, so a draw of 15 gives a scale of 1.5.
    img->setScale(static_cast<float>(r.intIn(p.sizeMin, p.sizeMax)) / 10);
    tint(*img, p.color ? std::string_view(*p.color) : pick(r, kPalette));
    img->x = wholeIn(r, p.xSpawn - p.xSpawnVar, p.xSpawn + p.xSpawnVar);
    img->y = wholeIn(r, p.ySpawn - p.ySpawnVar, p.ySpawn + p.ySpawnVar);
    if (p.blendMode) img->blendMode = *p.blendMode;
    // The sign is dropped because a negative bound would turn the range from -dx to dx upside
    // down.
    const float dx = std::fabs(p.xMax), dy = std::fabs(p.yMax);
    const float toX = img->x + wholeIn(r, -dx, dx), toY = img->y + wholeIn(r, -dy, dy);
    const float toRotation = wholeIn(r, -p.rotation, p.rotation);
    launch(g, img, i, p, toX, toY, toRotation, p.endAlpha.value_or(1.f));
  }
  return group;
}

// Every piece travels exactly xMax and yMax from its spawn point, so the burst moves as a sheet
// and only the start, size, colour and turn vary. The record's color and endAlpha are not read
// here.
Burst emitConfetti(Game& g, const BurstParams& p) {
  auto group = std::make_shared<eng::Group>();
  auto& d = g.engine.display();
  auto& r = g.engine.random();
  const bool rects = p.pImage == "rect";
  // Rectangles are drawn without the effects sheet, so it is loaded only when the pieces are
  // pictures.
  const LoadedSheet fx = rects ? LoadedSheet{} : loadSheet(d, sheets::FX());
  for (int i = 1; i <= p.count; ++i) {
    eng::ObjectPtr piece;
    if (rects) {
      // Sides are multiples of 5 from 10 to 30, before the scale below is applied.
      const float w = static_cast<float>(5 * r.intIn(2, 6));
      const float h = static_cast<float>(5 * r.intIn(2, 6));
      piece = d.makeRect(group.get(), 0, 0, w, h);
    } else {
      piece = fx.newImage(d, group.get(), p.pImage);
    }
    if (!piece) continue;
    piece->setScale(static_cast<float>(r.intIn(p.sizeMin, p.sizeMax)) / 10);
    tint(*piece, pick(r, kPalette));
    piece->x = wholeIn(r, p.xSpawn - p.xSpawnVar, p.xSpawn + p.xSpawnVar);
    piece->y = wholeIn(r, p.ySpawn - p.ySpawnVar, p.ySpawn + p.ySpawnVar);
    if (p.blendMode) piece->blendMode = *p.blendMode;
    const float toRotation = wholeIn(r, -p.rotation, p.rotation);
    // Passing no end opacity leaves alpha out of the transition, so confetti does not fade.
    launch(g, piece, i, p, piece->x + p.xMax, piece->y + p.yMax, toRotation, std::nullopt);
  }
  return group;
}

namespace {

// Palette leaves the record's colour unset, so the generator draws one per particle; Fixed takes
// the preset's hex; Light draws one light colour for the whole burst.
enum class Tint { Palette, Fixed, Light };

// A burst from a point: what differs from preset to preset. The drift bound is k x (a whole number from
// lo to hi), drawn once per burst for x and once for y, so every particle of a burst shares it.
struct Preset {
  std::string_view frame;  // empty: the small star or the circle, even odds, once per burst
  int count;
  double time, pDelay;
  float spread;
  int k, lo, hi;
  int sizeMin, sizeMax;
  Tint tint;
  std::string_view hex;  // Tint::Fixed
  float endAlpha;
  bool additive, fireworks;
};

constexpr Preset kMemoryStars{kStar, 15, 800,         10,       5,    5,    15,   20,
                              2,     3,  Tint::Fixed, "bbcd62", 0.1f, true, false};
constexpr Preset kRareStars{kStar, 7, 800, 20, 5, 10, 10, 15, 3, 3, Tint::Palette, {}, 1, false, false};
constexpr Preset kSmallStars{kStar, 15, 800, 20, 5, 10, 10, 15, 2, 4, Tint::Palette, {}, 1, false, false};
constexpr Preset kColouredStars{kStar, 30, 800, 20, 20, 5, 10, 15, 1, 2, Tint::Palette, {}, 1, false, false};
constexpr Preset kCardsStars{kStar, 20, 1200,        10,       5,    10,   15,  20,
                             2,     4,  Tint::Fixed, "bbcd62", 0.1f, true, true};
// The empty frame name makes burst choose between star and circle each time.
constexpr Preset kCircles{{}, 20, 1200, 30, 5, 10, 15, 20, 2, 4, Tint::Light, {}, 1, false, true};
constexpr Preset kMicroStars{kStar, 10, 1200, 10, 1, 8, 5, 10, 1, 2, Tint::Light, {}, 0, false, true};

// Turns a preset into a parameter record and runs the star generator on it. A hex passed by the
// caller wins over the preset's own colour, except under Tint::Light, which overwrites it.
Burst burst(Game& g, const Preset& s, float x, float y, std::string_view hex = {}) {
  if (s.fireworks) fireworks(g);
  auto& r = g.engine.random();
  BurstParams p = fromPoint(x, y, s.spread, s.count, s.time, s.pDelay);
  if (s.frame.empty()) p.pImage = std::string(r.intIn(1, 2) == 1 ? kStar : kCircle);
  // The two axes are drawn separately, so a burst may spread wider than it is tall or the reverse.
  p.xMax = bound(g, s.k, s.lo, s.hi);
  p.yMax = bound(g, s.k, s.lo, s.hi);
  p.sizeMin = s.sizeMin;
  p.sizeMax = s.sizeMax;
  // With a Palette preset and no hex, the colour stays unset, and that is what gives each particle
  // its own palette colour.
  if (!hex.empty() || s.tint == Tint::Fixed) p.color = std::string(hex.empty() ? s.hex : hex);
  if (s.tint == Tint::Light) p.color = std::string(pick(r, kLightSet));
  p.endAlpha = s.endAlpha;
  if (s.additive) p.blendMode = eng::BlendMode::Add;
  return emitSmallStars(g, p);
}

}  // namespace

Burst emitMemoryStars(Game& g, float x, float y) {
  return burst(g, kMemoryStars, x, y);
}

Burst emitSmallRareStarsFromPoint(Game& g, float x, float y) {
  return burst(g, kRareStars, x, y);
}

Burst emitSmallStarsFromPoint(Game& g, float x, float y) {
  return burst(g, kSmallStars, x, y);
}

Burst emitSmallStarsFromPointWithColor(Game& g, float x, float y, const std::string& color) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kNamed{
      {{"red", "ffb2b9"}, {"yellow", "ffe0b8"}, {"green", "83d996"}, {"blue", "b9e1ff"}}};
  std::string_view hex;
  // An unmatched name leaves hex empty, and since kColouredStars uses Tint::Palette the burst then
  // falls back to mixed colours.
  for (const auto& [name, value] : kNamed)
    if (name == color) hex = value;
  return burst(g, kColouredStars, x, y, hex);
}

Burst emitCardsStars(Game& g, float x, float y) {
  return burst(g, kCardsStars, x, y);
}

Burst emitSmallCirclesFromPoint(Game& g, float x, float y) {
  return burst(g, kCircles, x, y);
}

Burst emitMicroStarsFromPoint(Game& g, float x, float y) {
  return burst(g, kMicroStars, x, y);
}

Burst emitHearts(Game& g, float x, float y) {
  BurstParams p = fromPoint(x, y, 10, 10, 2500, 160);
  // Hearts start on one level and vary only sideways, by up to 10 units. The tenth starts after
  // 1600 ms, so the burst lasts 1600 + 2500 = 4100 ms.
  p.ySpawnVar = 0;
  p.pImage = std::string(kHeart);
  p.xMax = 50;
  p.yMax = 150;
  p.rotation = 40;
  p.sizeMin = 10;
  p.sizeMax = 16;
  p.color = "ee6b86";
  p.endAlpha = 0;
  return emitSmallStars(g, p);
}

Burst emitSmallStarsAround(Game& g, float x, float xRange, float y, float yRange) {
  auto group = std::make_shared<eng::Group>();
  // xMax is left at 0, so these particles drift only up or down from where they spawn. Each layer
  // is a separate group of 40 inside the returned one.
  auto layer = [&](std::string_view frame, double time, int sizeMin, int sizeMax, float drift) {
    BurstParams p;
    p.count = 40;
    p.pDelay = 30;
    p.rotation = 180;
    p.time = time;
    p.xSpawn = x;
    p.xSpawnVar = xRange;
    p.ySpawn = y;
    p.ySpawnVar = yRange;
    p.yMax = drift;
    p.sizeMin = sizeMin;
    p.sizeMax = sizeMax;
    p.pImage = std::string(frame);
    adopt(group, emitSmallStars(g, p));
  };
  // Small stars, then big ones, each band with its circles.
  layer(kStar, 1000, 1, 3, 50);
  // The last circle starts after 40 x 30 = 1200 ms and moves for 1500, so this layer outlasts the
  // stars by half a second.
  layer(kCircle, 1500, 2, 4, 120);
  layer(kStar, 1000, 4, 8, 50);
  layer(kCircle, 1500, 2, 4, 120);
  return group;
}

Burst emitConfettiAround(Game& g, float left, float right, float top, float bottom) {
  auto group = std::make_shared<eng::Group>();
  // One row per side of the box: travelX and travelY are the confetti's exact outward path, while
  // driftX is the circles' random sideways bound.
  struct Edge {
    bool horizontal;
    float at, travelX, travelY, driftX;
  };
  const Edge edges[] = {{true, top, 0, -150, 0},
                        {true, bottom, 0, 150, 0},
                        {false, right, 90, 0, 90},
                        {false, left, -90, 0, 90}};
  for (const Edge& e : edges) {
    BurstParams confetti;
    confetti.count = 20;
    confetti.pDelay = 45;
    confetti.rotation = 180;
    confetti.pImage = "rect";
    confetti.time = 1000;
    confetti.sizeMin = 4;
    confetti.sizeMax = 8;
    alongEdge(confetti, e.horizontal, left, right, top, bottom, e.at);
    confetti.xMax = e.travelX;
    confetti.yMax = e.travelY;
    adopt(group, emitConfetti(g, confetti));

    // The copy keeps the edge, the count and the delays, so the circles start in step with the
    // confetti; only their look and motion are replaced.
    BurstParams circles = confetti;
    circles.pImage = std::string(kCircle);
    circles.time = 1500;
    circles.sizeMin = 2;
    circles.sizeMax = 4;
    circles.endAlpha = 1;
    circles.xMax = e.driftX;
    // Unlike the confetti, circles drift by a random amount up to this bound in either direction,
    // so some move back into the box.
    circles.yMax = 120;
    adopt(group, emitSmallStars(g, circles));
  }
  return group;
}

}  // namespace game::CartoonFX
