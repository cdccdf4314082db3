// What the checks of the generated resources share: picture sizes from file headers, and the game's own
// animal tables, so the checks hold the resources to what the game reads.
#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/display/ImageInfo.h"
#include "game/config.h"

namespace assets_test {

struct Size {
  int w = 0, h = 0;
  bool operator==(const Size&) const = default;
};

// {0, 0} when the file is missing or no PNG or JPEG.
inline Size pictureSize(const std::string& path) {
  const auto s = eng::readImageSize(path);
  return s ? Size{s->width, s->height} : Size{};
}
inline Size pngSize(const std::string& path) {
  return pictureSize(path);
}
inline Size jpegSize(const std::string& path) {
  return pictureSize(path);
}

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A picture as RGBA bytes (null when missing or corrupt).
inline Surface loadRgba(const std::string& path) {
  Surface raw(IMG_Load(path.c_str()));
  if (!raw) return nullptr;
  return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

inline const std::vector<std::string>& puzzleAnimals() {
  return game::puzzleAnimalNames();
}
inline const std::vector<std::string>& otherAnimals() {
  return game::otherAnimalNames();
}

}  // namespace assets_test
