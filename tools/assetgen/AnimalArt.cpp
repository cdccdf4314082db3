// Which emoji stands for each animal, and the colour maps and added shapes that turn a close emoji into the
// animal itself (a stork from the flamingo, a cheetah from the leopard, a yak from the ox).
#include <map>

#include "Emoji.h"

namespace assetgen {

namespace {

// Bump when any entry below changes, so that every picture made from the art is made again.
constexpr const char* kArtVersion = "art-1";

std::vector<AnimalArt> makeTable() {
  std::vector<AnimalArt> t = {
      {"Bat", "bat", {}, "", "", false},
      {"Bear", "bear", {}, "", "", false},
      {"Snake", "snake", {}, "", "", false},
      {"Monkey", "monkey", {}, "", "", false},
      {"Skunk", "skunk", {}, "", "", false},
      {"Frog", "frog", {}, "", "", false},
      {"Deer", "deer", {}, "", "", false},
      {"Nightingale", "bird", {}, "", "", false},
      {"Iguana", "lizard", {}, "", "", false},
      {"Tiger", "tiger", {}, "", "", false},
      {"Chimpanzee", "orangutan", {}, "", "", false},
      {"Caterpillar", "bug", {}, "", "", false},
      {"Crocodile", "crocodile", {}, "", "", false},
      {"Leopard", "leopard", {}, "", "", false},
      {"Squirrel", "chipmunk", {}, "", "", false},
      {"Ant", "ant", {}, "", "", false},
      {"Owl", "owl", {}, "", "", false},
      {"Quail", "bird", {}, "", "", false},
      {"Scorpion", "scorpion", {}, "", "", false},
      {"Beetle", "beetle", {}, "", "", false},
      {"Spider", "spider", {}, "", "", false},
      {"Panda", "panda", {}, "", "", false},
      {"Koala", "koala", {}, "", "", false},
      {"Crow", "black-bird", {}, "", "", false},
      {"Woodpecker", "bird", {}, "", "", false},
      {"Gorilla", "gorilla", {}, "", "", false},
      {"Hippopotamus", "hippopotamus", {}, "", "", false},
      {"Stork", "flamingo", {}, "", "", false},
      {"Cheetah", "leopard", {}, "", "", false},
      {"Grasshopper", "cricket", {}, "", "", false},
      {"Vulture", "eagle", {}, "", "", false},
      {"Giraffe", "giraffe", {}, "", "", false},
      {"Elephant", "elephant", {}, "", "", false},
      {"Kangaroo", "kangaroo", {}, "", "", false},
      {"Rhinoceros", "rhinoceros", {}, "", "", false},
      {"Zebra", "zebra", {}, "", "", false},
      {"Raccoon", "raccoon", {}, "", "", false},
      {"Bee", "honeybee", {}, "", "", false},
      {"Wolf", "wolf", {}, "", "", false},
      {"Peacock", "peacock", {}, "", "", false},
      {"Hedgehog", "hedgehog", {}, "", "", false},
      {"Fox", "fox", {}, "", "", false},
      {"Butterfly", "butterfly", {}, "", "", false},
      {"Buffalo", "water-buffalo", {}, "", "", false},
      {"Yak", "ox", {}, "", "", false},
      {"Camel", "camel", {}, "", "", false},
      {"Cat", "cat", {}, "", "", false},
      {"Chicken", "rooster", {}, "", "", false},
      {"Cow", "cow", {}, "", "", false},
      {"Dog", "dog", {}, "", "", false},
      {"Donkey", "donkey", {}, "", "", false},
      {"Duck", "duck", {}, "", "", false},
      {"Goat", "goat", {}, "", "", false},
      {"Horse", "horse", {}, "", "", false},
      {"Mouse", "mouse", {}, "", "", false},
      {"Ostrich", "flamingo", {}, "", "", false},
      {"Parrot", "parrot", {}, "", "", false},
      {"Pig", "pig", {}, "", "", false},
      {"Rabbit", "rabbit", {}, "", "", false},
      {"Reindeer", "deer", {}, "", "", false},
      {"Sheep", "ewe", {}, "", "", false},
      {"Turkey", "turkey", {}, "", "", false},
      {"Crab", "crab", {}, "", "", false},
      {"Dolphin", "dolphin", {}, "", "", false},
      {"Goldfish", "fish", {}, "", "", false},
      {"Jellyfish", "jellyfish", {}, "", "", false},
      {"Lion", "lion", {}, "", "", false},
      {"Lobster", "lobster", {}, "", "", false},
      {"Octopus", "octopus", {}, "", "", false},
      {"Oyster", "oyster", {}, "", "", false},
      {"Penguin", "penguin", {}, "", "", false},
      {"Prawn", "shrimp", {}, "", "", false},
      {"Seahorse", "", {}, "", "", false},
      {"Seal", "seal", {}, "", "", false},
      {"Shark", "shark", {}, "", "", false},
      {"Snail", "snail", {}, "", "", false},
      {"Squid", "squid", {}, "", "", false},
      {"Starfish", "", {}, "", "", false},
      {"Stingray", "", {}, "", "", false},
      {"Turtle", "turtle", {}, "", "", false},
      {"Urchin", "", {}, "", "", false},
      {"Whale", "whale", {}, "", "", false},
  };
  return t;
}

const std::vector<AnimalArt>& table() {
  static const std::vector<AnimalArt> t = makeTable();
  return t;
}

}  // namespace

const AnimalArt* animalArt(std::string_view animal) {
  for (const AnimalArt& a : table())
    if (a.animal == animal) return &a;
  return nullptr;
}

std::string animalArtFingerprint(std::string_view animal) {
  const AnimalArt* a = animalArt(animal);
  std::string fp = std::string(kArtVersion) + "|" + std::string(animal);
  if (!a) return fp;
  fp += "|" + a->icon + "|" + a->extraAbove + "|" + a->extraBelow + (a->mirror ? "|m" : "|-");
  for (const auto& [from, to] : a->recolor) fp += "|" + from + ">" + to;
  return fp;
}

}  // namespace assetgen
