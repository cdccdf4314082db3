// Emoji and interface glyphs from the iconify sets (Noto for animals and props, MDI for interface glyphs),
// rendered with librsvg; and which emoji stands for each of the 82 animals, so every screen draws an
// animal from the same art.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Image.h"
#include "Task.h"

namespace assetgen {

enum class IconSet { Noto, Mdi };

// Replaces fill/stop colours: each pair is (colour as written in the set, lower case, e.g. "#36b4e1";
// replacement colour).
using ColorMap = std::vector<std::pair<std::string, std::string>>;

// The icon's SVG document (aliases followed), colours replaced and extra SVG markup drawn above it. Throws
// std::runtime_error when the set or the icon is missing.
std::string iconSvg(const Context& ctx, IconSet set, std::string_view name, const ColorMap& recolor = {},
                    std::string_view extraAbove = {}, std::string_view extraBelow = {});
// The icon's viewBox size (128 x 128 for Noto, 24 x 24 for MDI, unless the icon says otherwise).
std::pair<int, int> iconSize(const Context& ctx, IconSet set, std::string_view name);
bool hasIcon(const Context& ctx, IconSet set, std::string_view name);

// Renders an SVG document stretched into w x h pixels on a transparent surface.
SurfacePtr renderSvg(const std::string& svg, int w, int h);
// Renders an icon into a px x px square (its viewBox fitted, aspect kept).
SurfacePtr renderIcon(const Context& ctx, IconSet set, std::string_view name, int px,
                      const ColorMap& recolor = {});
// An MDI glyph in one colour ("#ffffff"), px x px.
SurfacePtr renderGlyph(const Context& ctx, std::string_view name, int px, std::string_view color);

// How one animal is drawn: a Noto icon with its colour map and added shapes, or (icon empty) a shape of our
// own in the same style (the sea animals that have no emoji).
struct AnimalArt {
  std::string animal;
  std::string icon;        // Noto icon name; empty when drawn by us
  ColorMap recolor;        // keyed by the icon's own colours
  std::string extraAbove;  // SVG markup in the icon's 128-unit space, over the art
  std::string extraBelow;  // under the art (long legs, tails)
  bool mirror = false;     // flipped left to right
};
// The art of an animal (any of the 82); null for an unknown name.
const AnimalArt* animalArt(std::string_view animal);
// The full SVG document of an animal, 128 x 128 units.
std::string animalSvg(const Context& ctx, std::string_view animal);
// The animal fitted so that its longer side is boxPx, trimmed to its alpha box. Deterministic.
SurfacePtr renderAnimal(const Context& ctx, std::string_view animal, int boxPx);
// Changes whenever an animal's art would change (for task fingerprints).
std::string animalArtFingerprint(std::string_view animal);

// The pinned versions of the icon sets, for the licence list.
std::string iconSetVersions(const Context& ctx);
// Changes when the pinned icon sets change (the lock file), without loading the sets; for fingerprints.
std::string iconInputsFingerprint(const Context& ctx);

}  // namespace assetgen
