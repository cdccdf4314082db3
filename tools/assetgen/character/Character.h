// The cartoon keeper who cheers the player on: its parts drawn for one atlas page, and its skeleton with
// the animations the puzzle and the menu play ("Assets/Character/PIMKOL.*").
#pragma once
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "Task.h"

namespace assetgen::character {

// Pixels of the atlas per skeleton unit: the game loads the skeleton at half size, so the parts show at
// four pixels per content unit on a 2x screen.
inline constexpr double kPx = 2.0;
inline constexpr int kPage = 1024;
inline constexpr const char* kFolder = "Assets/Character/";
inline constexpr const char* kName = "PIMKOL";

// One picture of the page, drawn in skeleton units with the origin at its top-left corner, y down.
struct Part {
  std::string name;
  double w = 0, h = 0;  // skeleton units
  std::function<void(cairo_t*)> paint;
};

struct Placed {
  std::string name;
  int x = 0, y = 0, w = 0, h = 0;  // page pixels
  double unitsW = 0, unitsH = 0;
};

std::vector<Part> parts();
// Draws every part onto one page and answers where each went; throws when they do not fit.
std::vector<Placed> packPage(const std::vector<Part>& list, const std::string& pngPath);
std::string atlasText(const std::vector<Placed>& placed);
// The skeleton JSON over the packed parts.
std::string skeletonJson(const std::vector<Placed>& placed);

// The animations and their lengths in seconds, for the checks that the sounds fit.
struct AnimationInfo {
  std::string name;
  double seconds = 0;
};
std::vector<AnimationInfo> animationList();

}  // namespace assetgen::character
