// What the checks of the generated resources share: picture sizes from file headers, and the game's own
// animal tables, so the checks hold the resources to what the game reads.
#pragma once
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

inline const std::vector<std::string>& puzzleAnimals() {
  return game::puzzleAnimalNames();
}
inline const std::vector<std::string>& otherAnimals() {
  return game::otherAnimalNames();
}

}  // namespace assets_test
