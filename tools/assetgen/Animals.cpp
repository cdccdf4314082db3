// The animal tables the resources are made for (see Animals.h).
#include "Animals.h"

#include <algorithm>
#include <cctype>

namespace assetgen {

// The order is part of the data: animalTheme works from positions in this list, so inserting or
// moving a name shifts the themes of those after it.
const std::vector<std::string>& puzzleAnimals() {
  static const std::vector<std::string> names = {
      "Bat",         "Bear",        "Snake",   "Monkey",     "Skunk",       "Frog",         "Deer",
      "Nightingale", "Iguana",      "Tiger",   "Chimpanzee", "Caterpillar", "Crocodile",    "Leopard",
      "Squirrel",    "Ant",         "Owl",     "Quail",      "Scorpion",    "Beetle",       "Spider",
      "Panda",       "Koala",       "Crow",    "Woodpecker", "Gorilla",     "Hippopotamus", "Stork",
      "Cheetah",     "Grasshopper", "Vulture", "Giraffe",    "Elephant",    "Kangaroo",     "Rhinoceros",
      "Zebra",       "Raccoon",     "Bee",     "Wolf",       "Peacock",     "Hedgehog",     "Fox",
      "Butterfly",   "Buffalo",     "Yak"};
  return names;
}

const std::vector<std::string>& allAnimals() {
  // Starts from a copy of the puzzle list, so a name added there shows up here too and must not be
  // repeated below.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all = puzzleAnimals();
    for (const char* n :
         {"Camel",    "Cat",      "Chicken", "Cow",      "Dog",       "Donkey", "Duck",     "Goat",
          "Horse",    "Mouse",    "Ostrich", "Parrot",   "Pig",       "Rabbit", "Reindeer", "Sheep",
          "Turkey",   "Crab",     "Dolphin", "Goldfish", "Jellyfish", "Lion",   "Lobster",  "Octopus",
          "Oyster",   "Penguin",  "Prawn",   "Seahorse", "Seal",      "Shark",  "Snail",    "Squid",
          "Starfish", "Stingray", "Turtle",  "Urchin",   "Whale"})
      all.emplace_back(n);
    return all;
  }();
  return names;
}

// These are the animals outside the puzzle list, without the Lion: 17 of the farm, then 19 of the
// sea.
const std::vector<std::string>& sortingAnimals() {
  static const std::vector<std::string> names = {
      "Pig",     "Cow",      "Parrot",    "Donkey",   "Sheep",    "Horse",    "Mouse",   "Cat",     "Goat",
      "Duck",    "Dog",      "Chicken",   "Camel",    "Turkey",   "Reindeer", "Rabbit",  "Ostrich", "Crab",
      "Dolphin", "Goldfish", "Jellyfish", "Seahorse", "Lobster",  "Octopus",  "Snail",   "Turtle",  "Oyster",
      "Prawn",   "Seal",     "Squid",     "Starfish", "Stingray", "Whale",    "Penguin", "Shark",   "Urchin"};
  return names;
}

std::string animalTheme(std::string_view animal) {
  const auto& p = puzzleAnimals();
  const auto it = std::find(p.begin(), p.end(), animal);
  // Positions count from 1, and a name outside the puzzle list gets -1, which fails both range
  // tests and ends as "grassland".
  const long pos = it == p.end() ? -1 : long(it - p.begin()) + 1;
  // By the present list, Bat (1) to Gorilla (26) are jungle, Hippopotamus (27) to Zebra (36)
  // savanah, and Raccoon (37) onwards grassland.
  if (pos >= 1 && pos <= 26) return "jungle";
  if (pos >= 27 && pos <= 36) return "savanah";
  return "grassland";
}

int photoCount(std::string_view animal) {
  // Only the exceptions are listed; every other known animal has 4. The two lists share no name,
  // so the order of the tests does not matter.
  static const std::vector<std::string_view> three = {
      "Turkey",   "Goldfish", "Lobster", "Nightingale", "Octopus",    "Oyster", "Prawn",
      "Scorpion", "Seahorse", "Skunk",   "Squid",       "Woodpecker", "Yak"};
  static const std::vector<std::string_view> five = {"Cat",   "Dog",    "Horse", "Sheep",   "Bear", "Frog",
                                                     "Koala", "Monkey", "Panda", "Penguin", "Zebra"};
  const auto& all = allAnimals();
  // Has to come before the last return, or an unknown name would be given 4 photos.
  if (std::find(all.begin(), all.end(), animal) == all.end()) return 0;
  if (std::find(three.begin(), three.end(), animal) != three.end()) return 3;
  if (std::find(five.begin(), five.end(), animal) != five.end()) return 5;
  return 4;
}

// Compares whole names with case, as the other lookups here do.
bool isPuzzleAnimal(std::string_view animal) {
  const auto& p = puzzleAnimals();
  return std::find(p.begin(), p.end(), animal) != p.end();
}

}  // namespace assetgen
