// The mini-games' short decorative bursts: small stars, circles, hearts and confetti that fly out from a
// point or from the edges of a box, turn, fade and vanish. Every operation builds a new group holding one
// burst and returns it; the caller inserts it into its own view, so the coordinates given are that
// parent's. Two generators do the work (`emitSmallStars`: sheet pictures drifting at random;
// `emitConfetti`: confetti travelling a fixed distance); the rest are presets that fill in a parameter
// record for them. Particles move on engine transitions (a scene's exit stops them where they stand) and
// remove themselves when their motion ends.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/display/Group.h"
#include "game/Assets/GameSheets.h"

namespace game {

class Game;

// What a preset hands to a generator.
struct BurstParams {
  int count = 0;
  double time = 0;  // each particle's motion, ms
  // Centre of the spawn area and its half-width and half-height.
  float xSpawn = 0, ySpawn = 0, xSpawnVar = 0, ySpawnVar = 0;
  // emitSmallStars: the largest random drift on each axis (sign ignored); emitConfetti: the exact travel.
  float xMax = 0, yMax = 0;
  float rotation = 0;                // largest end rotation in degrees, either way
  int sizeMin = 10, sizeMax = 10;    // scale range in tenths
  double pDelay = 0;                 // particle i (from 1) starts after i x pDelay
  std::string pImage;                // a frame of the effects sheet, or "rect" (confetti only)
  std::optional<std::string> color;  // hex colour of every particle (emitSmallStars only)
  std::optional<float> endAlpha;     // opacity at the end of the motion, default 1 (emitSmallStars only)
  std::optional<eng::BlendMode> blendMode;
};

namespace CartoonFX {

using Burst = std::shared_ptr<eng::Group>;

// The frames of the effects sheet the bursts draw.
inline constexpr std::string_view kStar = "particle-star-small";
inline constexpr std::string_view kCircle = "particle-circle";
inline constexpr std::string_view kHeart = "heart";
inline constexpr std::array<std::string_view, 3> kFramesUsed{kStar, kCircle, kHeart};
static_assert(sheetlayout::hasFrames(sheetlayout::kFX, kFramesUsed));

// Nine pastel colours; a particle without a colour of its own takes one of them.
inline constexpr std::array<std::string_view, 9> kPalette{"ffb2b9", "ffe0b8", "ffffb7", "b8ffc8", "b9e1ff",
                                                          "d3dffa", "dec2e1", "f4d9e2", "f8e8de"};
// Four light colours; the presets that use them draw one for the whole burst.
inline constexpr std::array<std::string_view, 4> kLightSet{"ffd9eb", "ffffff", "fdffd9", "d9eeff"};

// The generators.
Burst emitSmallStars(Game& g, const BurstParams& p);
Burst emitConfetti(Game& g, const BurstParams& p);

// Presets from a point.
Burst emitMemoryStars(Game& g, float x, float y);
Burst emitSmallRareStarsFromPoint(Game& g, float x, float y);
Burst emitSmallStarsFromPoint(Game& g, float x, float y);
// `color` names one of "red", "yellow", "green" and "blue"; any other name (or none) gives each particle
// a palette colour of its own.
Burst emitSmallStarsFromPointWithColor(Game& g, float x, float y, const std::string& color = {});
Burst emitCardsStars(Game& g, float x, float y);
Burst emitSmallCirclesFromPoint(Game& g, float x, float y);
Burst emitMicroStarsFromPoint(Game& g, float x, float y);
Burst emitHearts(Game& g, float x, float y);

// Presets over an area: two bands of stars and circles over x +- xRange, y +- yRange; and a frame of
// confetti and circles flying out from the four edges of a box.
Burst emitSmallStarsAround(Game& g, float x, float xRange, float y, float yRange);
Burst emitConfettiAround(Game& g, float left, float right, float top, float bottom);

}  // namespace CartoonFX
}  // namespace game
