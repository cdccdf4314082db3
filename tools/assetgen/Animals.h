// The animal tables the resources are made for: the 45 puzzle animals in next-animal order, the 37 others,
// their themes and photo counts.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

// The 45 puzzle animals in next-animal order.
const std::vector<std::string>& puzzleAnimals();
// All 82 animals with photos: the puzzle animals, then the 37 others.
const std::vector<std::string>& allAnimals();
// The 36 animals of the sorting game (farm, then sea).
const std::vector<std::string>& sortingAnimals();
// "jungle", "savanah" or "grassland", as the game picks the theme.
std::string animalTheme(std::string_view animal);
// The number of remote photos of the animal (0 for an unknown name).
int photoCount(std::string_view animal);
bool isPuzzleAnimal(std::string_view animal);

}  // namespace assetgen
