// Which emoji stands for each animal, and the colour maps and added shapes that turn a close emoji into the
// animal itself (a stork from the flamingo, a cheetah from the leopard, a yak from the ox).
#include <map>

#include "Emoji.h"

namespace assetgen {

namespace {

// Bump when any entry below changes, so that every picture made from the art is made again.
constexpr const char* kArtVersion = "art-2";

std::vector<AnimalArt> makeTable() {
  std::vector<AnimalArt> t = {
      {"Bat", "bat", {}, "", "", false},
      {"Bear", "bear", {}, "", "", false},
      {"Snake", "snake", {}, "", "", false},
      {"Monkey", "monkey", {}, "", "", false},
      {"Skunk", "skunk", {}, "", "", false},
      {"Frog", "frog", {}, "", "", false},
      {"Deer", "deer", {}, "", "", false},
      {"Nightingale",
       "bird",
       {{"#36b4e1", "#a0704a"}, {"#026aa8", "#74502f"}, {"#f97d23", "#b98566"}},
       "<clipPath id=\"body\"><path d=\"{{d:#36b4e1}}\"/></clipPath>"
       "<g clip-path=\"url(#body)\"><ellipse cx=\"38\" cy=\"74\" rx=\"24\" ry=\"19\" fill=\"#e8cfa6\"/>"
       "<ellipse cx=\"30\" cy=\"36\" rx=\"9\" ry=\"3\" fill=\"#c4966c\"/></g>"
       "<ellipse cx=\"32.19\" cy=\"43.61\" rx=\"4.02\" ry=\"4.36\" fill=\"#2a2d2f\"/>"
       "<circle cx=\"33.2\" cy=\"42.4\" r=\"1.3\" fill=\"#fff\"/>",
       "",
       false},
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
      {"Quail",
       "bird",
       {{"#36b4e1", "#b5834f"}, {"#026aa8", "#85592f"}, {"#f97d23", "#7a6452"}},
       "<path d=\"M33 25 C31 14 25 7 17 7 C15 7 14 9 16 10 C21 12 25 16 27 25 Z\" fill=\"#3b2a1c\"/>"
       "<clipPath id=\"body\"><path d=\"{{d:#36b4e1}}\"/></clipPath>"
       "<g clip-path=\"url(#body)\">"
       "<ellipse cx=\"40\" cy=\"76\" rx=\"24\" ry=\"18\" fill=\"#d9b98a\"/>"
       "<path d=\"M20 50 Q30 56 44 47\" fill=\"none\" stroke=\"#f6efe2\" stroke-width=\"3\"/>"
       "<path d=\"M24 33 Q34 30 44 36\" fill=\"none\" stroke=\"#f6efe2\" stroke-width=\"2.4\"/>"
       "<g fill=\"#5a3b22\"><circle cx=\"30\" cy=\"66\" r=\"1.6\"/><circle cx=\"38\" cy=\"70\" r=\"1.6\"/>"
       "<circle cx=\"46\" cy=\"66\" r=\"1.6\"/><circle cx=\"34\" cy=\"78\" r=\"1.6\"/><circle cx=\"44\" "
       "cy=\"80\" r=\"1.6\"/>"
       "<circle cx=\"52\" cy=\"74\" r=\"1.6\"/><circle cx=\"26\" cy=\"74\" r=\"1.6\"/><circle cx=\"40\" "
       "cy=\"86\" r=\"1.6\"/>"
       "<circle cx=\"60\" cy=\"60\" r=\"1.4\"/><circle cx=\"70\" cy=\"56\" r=\"1.4\"/><circle cx=\"80\" "
       "cy=\"60\" r=\"1.4\"/></g>"
       "<g fill=\"#f3e6cf\"><circle cx=\"34\" cy=\"62\" r=\"1.3\"/><circle cx=\"42\" cy=\"74\" r=\"1.3\"/>"
       "<circle cx=\"50\" cy=\"82\" r=\"1.3\"/><circle cx=\"30\" cy=\"82\" r=\"1.3\"/><circle cx=\"56\" "
       "cy=\"66\" r=\"1.3\"/>"
       "<circle cx=\"66\" cy=\"62\" r=\"1.2\"/><circle cx=\"76\" cy=\"66\" r=\"1.2\"/></g></g>"
       "<ellipse cx=\"32.19\" cy=\"43.61\" rx=\"4.02\" ry=\"4.36\" fill=\"#2a2d2f\"/>"
       "<circle cx=\"33.2\" cy=\"42.4\" r=\"1.3\" fill=\"#fff\"/>",
       "",
       false},
      {"Scorpion", "scorpion", {}, "", "", false},
      {"Beetle", "beetle", {}, "", "", false},
      {"Spider", "spider", {}, "", "", false},
      {"Panda", "panda", {}, "", "", false},
      {"Koala", "koala", {}, "", "", false},
      {"Crow", "black-bird", {}, "", "", false},
      {"Woodpecker",
       "bird",
       {{"#36b4e1", "#2d2d33"}, {"#026aa8", "#f4f4f2"}, {"#f97d23", "#6f6f76"}},
       "<clipPath id=\"body\"><path d=\"{{d:#36b4e1}}\"/></clipPath>"
       "<clipPath id=\"wing\"><path d=\"{{d:#026aa8}}\"/></clipPath>"
       "<g clip-path=\"url(#wing)\" stroke=\"#2d2d33\" stroke-width=\"3.2\">"
       "<path d=\"M50 70 L56 100\"/><path d=\"M60 70 L66 100\"/><path d=\"M70 70 L76 100\"/><path d=\"M80 70 "
       "L86 100\"/></g>"
       "<g clip-path=\"url(#body)\"><ellipse cx=\"36\" cy=\"24\" rx=\"13\" ry=\"8\" fill=\"#e0282e\"/>"
       "<path d=\"M18 52 Q30 58 48 50\" fill=\"none\" stroke=\"#f4f4f2\" stroke-width=\"4\"/>"
       "<ellipse cx=\"40\" cy=\"78\" rx=\"18\" ry=\"14\" fill=\"#f4f4f2\"/></g>"
       "<path d=\"M16 44.5 L0.8 50.6 L16 55.2 Z\" fill=\"#6f6f76\"/>"
       "<ellipse cx=\"32.19\" cy=\"43.61\" rx=\"4.02\" ry=\"4.36\" fill=\"#f4f4f2\"/>"
       "<ellipse cx=\"32.19\" cy=\"43.61\" rx=\"3\" ry=\"3.3\" fill=\"#111\"/>",
       "",
       false},
      {"Gorilla", "gorilla", {}, "", "", false},
      {"Hippopotamus", "hippopotamus", {}, "", "", false},
      {"Stork",
       "flamingo",
       {{"#f77eae", "#f8f8f6"},
        {"#f982a4", "#ffffff"},
        {"#fc8a8f", "#f1f1ee"},
        {"#f678aa", "#e6e6e2"},
        {"#f568a1", "#2b2b30"},
        {"#f24c90", "#1c1c21"},
        {"#f2478d", "#e0402f"},
        {"#5f6369", "#e2452f"},
        {"#1a191e", "#c8392a"},
        {"#ffd4ac", "#f4f4f2"}},
       "",
       "",
       false},
      {"Cheetah",
       "leopard",
       {{"#ffba06", "#f1bd52"},
        {"#ff8f04", "#dc9c3e"},
        {"#fd6a21", "#c98436"},
        {"#d2735b", "#33312e"},
        {"#ffeacf", "#fbf0da"}},
       "<path d=\"M27.5 46 Q25 53 19.5 57.5\" fill=\"none\" stroke=\"#2b2622\" stroke-width=\"2.4\" "
       "stroke-linecap=\"round\"/>",
       "",
       false},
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
      {"Chicken", "rooster", {}, "", "", false},
      {"Cow", "cow", {}, "", "", false},
      {"Dog", "dog", {}, "", "", false},
      {"Donkey", "donkey", {}, "", "", false},
      {"Duck", "duck", {}, "", "", false},
      {"Goat", "goat", {}, "", "", false},
      {"Horse", "horse", {}, "", "", false},
      {"Mouse", "mouse", {}, "", "", false},
      {"Ostrich",
       "flamingo",
       {{"#f77eae", "#9a9299"},
        {"#f982a4", "#34343a"},
        {"#fc8a8f", "#2c2c31"},
        {"#f678aa", "#26262b"},
        {"#f568a1", "#f4f4f2"},
        {"#f24c90", "#ffffff"},
        {"#f2478d", "#c9aea4"},
        {"#5f6369", "#e2c7a4"},
        {"#1a191e", "#8a7160"},
        {"#ffd4ac", "#f4e9dc"}},
       "",
       "",
       false},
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
