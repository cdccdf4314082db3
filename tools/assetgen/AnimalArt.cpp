// Which emoji stands for each animal, and the colour maps and added shapes that turn a close emoji into the
// animal itself (a crow from the blackbird, a vulture from the eagle, a yak from the ox); an empty icon
// names an animal we draw ourselves (SeaAnimals.h, DrawnAnimals.h).
#include <map>

#include "Emoji.h"
#include "SeaAnimals.h"

namespace assetgen {

namespace {

// Bump when any entry below changes, so that every picture made from the art is made again.
constexpr const char* kArtVersion = "art-3";

// Builds the whole table in one go; table() keeps the result for the life of the program. Lookup
// goes by name, so the order of rows carries no meaning, but a name may stand only once: animalArt
// returns the first match and a second row would never be reached. Names must match the spelling
// in Animals.cpp to the letter. Two animals may share one icon, as Deer and Reindeer both start
// from "deer" and differ only in their colours and added shapes.
std::vector<AnimalArt> makeTable() {
  // Each row gives the animal, its icon, a colour map from the emoji's colour to ours, two strings
  // of SVG markup and the mirror flag. Most rows need only a name and an icon, and an empty map
  // leaves the colours out of the fingerprint. In the Yak and Reindeer rows the markup holds a
  // {{d:...}} placeholder. Its colour is one from the left side of the same row's map (#865b52 for
  // the Yak, #d17856 for the Reindeer), not the colour it is changed to, so picking another
  // replacement colour leaves the placeholder as it is.
  std::vector<AnimalArt> t = {
      {"Bat", "bat", {}, "", "", false},
      {"Bear", "bear", {}, "", "", false},
      {"Snake", "snake", {}, "", "", false},
      {"Monkey", "monkey", {}, "", "", false},
      {"Skunk", "skunk", {}, "", "", false},
      {"Frog", "frog", {}, "", "", false},
      {"Deer", "deer", {}, "", "", false},
      {"Nightingale", "", {}, "", "", false},
      {"Iguana", "lizard", {}, "", "", false},
      {"Tiger", "tiger", {}, "", "", false},
      {"Chimpanzee",
       "orangutan",
       {{"#ff5d15", "#3b2d28"},
        {"#fb6113", "#33261f"},
        {"#fe5e12", "#3b2d28"},
        {"#e66d37", "#4a3a33"},
        {"#d47755", "#4d3b34"},
        {"#d27856", "#43332c"},
        {"#8d5f55", "#c9a185"},
        {"#8d5e50", "#2e231e"},
        {"#6b4c42", "#b58b6d"},
        {"#6b4d42", "#b58b6d"},
        {"#ba957e", "#e3c6a8"},
        {"#50362d", "#2a201b"}},
       "",
       "",
       false},
      {"Caterpillar", "bug", {}, "", "", false},
      {"Crocodile", "crocodile", {}, "", "", false},
      {"Leopard", "leopard", {}, "", "", false},
      {"Squirrel",
       "chipmunk",
       {{"#c49166", "#c8612d"},
        {"#865b52", "#ad4e22"},
        {"#9f7157", "#c8612d"},
        {"#fee5c1", "#c8612d"},
        {"#fdc397", "#f5dcc0"},
        {"#ffeac6", "#f3d6b9"}},
       "",
       "",
       false},
      {"Ant", "ant", {}, "", "", false},
      {"Owl", "owl", {}, "", "", false},
      {"Quail", "", {}, "", "", false},
      {"Scorpion", "scorpion", {}, "", "", false},
      {"Beetle", "beetle", {}, "", "", false},
      {"Spider", "spider", {}, "", "", false},
      {"Panda", "panda", {}, "", "", false},
      {"Koala", "koala", {}, "", "", false},
      {"Crow",
       "black-bird",
       {{"#4d4d4d", "#2a2a2f"}, {"#f97d23", "#1e1e22"}},
       // A crow's heavy black beak over the blackbird's small one.
       "<path d=\"M17 42 C11 42.5 5 46 1.5 50.5 C7 51.5 13 53 19 55.5 Z\" fill=\"#1b1b1f\"/>"
       "<path d=\"M3 50 C8 50.5 13 51.5 18.5 53\" fill=\"none\" stroke=\"#3a3a40\" stroke-width=\"0.9\"/>"
       "<circle cx=\"33.2\" cy=\"42.4\" r=\"1.2\" fill=\"#fff\"/>",
       "",
       false},
      {"Woodpecker", "", {}, "", "", false},
      {"Gorilla", "gorilla", {}, "", "", false},
      {"Hippopotamus", "hippopotamus", {}, "", "", false},
      {"Stork", "", {}, "", "", false},
      {"Cheetah", "", {}, "", "", false},
      {"Grasshopper", "cricket", {}, "", "", false},
      {"Vulture",
       "eagle",
       {{"#ffeac8", "#e9a6a3"},
        {"#f4ddbe", "#d98f8c"},
        {"#70534c", "#3d2c26"},
        {"#4f3b37", "#2c201c"},
        {"#ffb903", "#d9cdb8"},
        {"#ff8e01", "#b9ab95"},
        {"#f4821e", "#a2938a"},
        {"#cdb099", "#6a554b"},
        {"#b59482", "#5a473e"},
        {"#ac8979", "#4e3d35"}},
       "",
       "",
       false},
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
      {"Yak",
       "ox",
       {{"#865b52", "#3f2f27"},
        {"#51362f", "#2a1f1a"},
        {"#f6c519", "#ece3cf"},
        {"#f7c515", "#ece3cf"},
        {"#b48958", "#d6cab0"},
        {"#be9079", "#6b5548"}},
       "<clipPath id=\"body\"><path d=\"{{d:#865b52}}\"/></clipPath>"
       "<g clip-path=\"url(#body)\" fill=\"none\" stroke=\"#5a463b\" stroke-width=\"1.8\" "
       "stroke-linecap=\"round\">"
       "<path d=\"M46 40 q3 8 0 16\"/><path d=\"M58 38 q3 9 0 18\"/><path d=\"M70 40 q3 9 0 18\"/>"
       "<path d=\"M82 40 q3 9 0 18\"/><path d=\"M94 42 q3 9 0 18\"/><path d=\"M106 46 q2 8 0 14\"/></g>"
       "<path d=\"M30 66 L112 68 L113 84 L109 92 L105 85 L101 94 L97 86 L93 95 L89 86 L85 93 L81 85 L77 94 "
       "L73 86 L69 95 L65 86 L61 94 L57 86 L53 95 L49 86 L45 94 L41 86 L37 93 L33 85 L29 90 L27 78 Z\" "
       "fill=\"#33261f\"/>"
       "<path d=\"M34 72 l-2 14 M44 74 l-1 15 M56 74 l-1 16 M68 74 l-1 16 M80 74 l-1 15 M92 74 l-1 16 "
       "M104 74 l-1 14\" stroke=\"#4f3d33\" stroke-width=\"1.5\" stroke-linecap=\"round\"/>",
       "",
       false},
      {"Camel", "camel", {}, "", "", false},
      {"Cat", "cat", {}, "", "", false},
      {"Chicken", "", {}, "", "", false},
      {"Cow", "cow", {}, "", "", false},
      {"Dog", "dog", {}, "", "", false},
      {"Donkey", "donkey", {}, "", "", false},
      {"Duck", "duck", {}, "", "", false},
      {"Goat", "goat", {}, "", "", false},
      {"Horse", "horse", {}, "", "", false},
      {"Mouse", "mouse", {}, "", "", false},
      {"Ostrich", "", {}, "", "", false},
      {"Parrot", "parrot", {}, "", "", false},
      {"Pig", "pig", {}, "", "", false},
      {"Rabbit", "rabbit", {}, "", "", false},
      {"Reindeer",
       "deer",
       {{"#d17856", "#8c6248"}, {"#8a5b51", "#5e3f2e"}, {"#bd9178", "#cdb69a"}},
       "<g fill=\"none\" stroke=\"#cdb69a\" stroke-width=\"3.4\" stroke-linecap=\"round\">"
       "<path d=\"M40 22 C34 12 26 8 16 5\"/><path d=\"M30 12 L27 3\"/><path d=\"M24 9 L13 12\"/>"
       "<path d=\"M58 20 C64 10 72 6 84 4\"/><path d=\"M68 10 L72 2\"/><path d=\"M76 7 L86 11\"/></g>"
       "<clipPath id=\"body\"><path d=\"{{d:#d17856}}\"/></clipPath>"
       "<ellipse cx=\"52\" cy=\"60\" rx=\"12\" ry=\"10\" fill=\"#efe3d0\" clip-path=\"url(#body)\"/>",
       "",
       false},
      {"Sheep", "ewe", {}, "", "", false},
      {"Turkey", "turkey", {}, "", "", false},
      {"Crab", "crab", {}, "", "", false},
      {"Dolphin", "dolphin", {}, "", "", false},
      {"Goldfish",
       "fish",
       {{"#1483bc", "#ef7612"},
        {"#1f8cc2", "#f5861b"},
        {"#3ca4d3", "#fb9b29"},
        {"#62c2e8", "#ffb545"},
        {"#99d6ef", "#ffd27a"},
        {"#1b65a6", "#d65c0c"}},
       "",
       "",
       false},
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
  // Built on the first call and never changed afterwards, so its elements stay where they are and
  // the pointers animalArt hands out remain good. A table that could grow would move its rows and
  // break them.
  static const std::vector<AnimalArt> t = makeTable();
  return t;
}

}  // namespace

// Finds the row by walking the table and comparing whole names, with case: "Crow" is found, "crow"
// is not. The pointer refers into the shared table, so the caller must not free it. A row with an
// empty icon is still a match, so a caller has to test for the empty icon separately from the null
// result.
const AnimalArt* animalArt(std::string_view animal) {
  for (const AnimalArt& a : table())
    if (a.animal == animal) return &a;
  // Null means that no row has this name; animalArtFingerprint relies on it to stop early.
  return nullptr;
}

// Joins everything in the row that shapes the picture into one string, so two fingerprints differ
// as soon as any of those parts does. The Bat, with no colours or shapes of its own, gives
// "art-3|Bat|bat|||-".
std::string animalArtFingerprint(std::string_view animal) {
  const AnimalArt* a = animalArt(animal);
  // The version leads every fingerprint, so bumping it changes them all at once, also for a change
  // the row does not show. An icon, for one, adds only its name and not its drawing.
  std::string fp = std::string(kArtVersion) + "|" + std::string(animal);
  // An unknown name still gets a stable result of version and name alone, such as "art-3|Unicorn".
  if (!a) return fp;
  // Empty strings keep their separators, so markup moved from one field to the other gives another
  // fingerprint. The mirror flag always writes a mark, "m" or "-", for the same reason.
  fp += "|" + a->icon + "|" + a->extraAbove + "|" + a->extraBelow + (a->mirror ? "|m" : "|-");
  // Each colour pair adds its own piece; the Crow's first is "|#4d4d4d>#2a2a2f". Both sides are
  // written, so a change to either one shows.
  for (const auto& [from, to] : a->recolor) fp += "|" + from + ">" + to;
  // Our own drawings change with their markup, which the fingerprint then carries whole.
  if (a->icon.empty()) fp += "|" + drawnAnimalSvg(animal);
  return fp;
}

}  // namespace assetgen
