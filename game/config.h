// The first start-up module: the content area and aspect class from the screen's shape, the device
// record, the stored language and its texts, and the global tables.
#pragma once
#include <string>
#include <vector>

namespace game {

class Game;

struct ContentArea {
  float width, height;
  std::string aspect;
};
// From the screen's long side over its short side.
ContentArea contentAreaFor(double aspectRatio);
double aspectRatioOf(int pixelWidth, int pixelHeight);

void config(Game& g);

// The animal tables behind `ganimals`, `gimages` and `sounds`.
const std::vector<std::string>& puzzleAnimalNames();  // the 45, in next-animal order
const std::vector<std::string>& otherAnimalNames();   // the 37 more of `gimages`
int photoCountOf(const std::string& animal);
bool hasCry(const std::string& animal);

}  // namespace game
