// The first start-up module and the global tables and helpers.
#include "game/config.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Console.h"
#include "engine/io/Xml.h"
#include "game/BoardFit.h"
#include "game/Game.h"

namespace game {

// The longer side goes on top, so the result is at least 1 whichever way the device is held. A
// zero or negative side gives 1.5 instead of a division by zero.
double aspectRatioOf(int pixelWidth, int pixelHeight) {
  const int a = std::max(pixelWidth, pixelHeight), b = std::min(pixelWidth, pixelHeight);
  if (b <= 0) return 1.5;
  return static_cast<double>(a) / b;
}

// Expects a positive ratio, as aspectRatioOf returns. One side is fixed and the other derived: in
// the wide case 16:9 gives 340 * 1.778 = 604.4, rounded up to 605 x 340.
ContentArea contentAreaFor(double r) {
  // 512 / (4/3) must give 384, not 385: round up only what lies clearly above a whole number.
  auto ceilish = [](double v) { return static_cast<float>(std::ceil(v - 1e-9)); };
  if (std::string(aspectOf(r)) == "sq") return {512, ceilish(512 / r), "sq"};
  // The bound is inclusive: exactly 1.6 gives 512 x 320, while anything above it moves to the
  // 340-high area.
  if (r <= 1.6) return {ceilish(320 * r), 320, "wi"};
  return {ceilish(340 * r), 340, "wi"};
}

// The order is data. getAnimalTheme reads the theme from a name's position and nextAnimal walks
// the list in sequence, so a name inserted in the middle shifts the themes of those after it.
const std::vector<std::string>& puzzleAnimalNames() {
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

// These names get photo counts and sounds but never enter ganimals, so isAnimal is false for them
// and nextAnimal does not reach them.
const std::vector<std::string>& otherAnimalNames() {
  static const std::vector<std::string> names = {
      "Camel",    "Cat",      "Chicken", "Cow",      "Dog",       "Donkey", "Duck",     "Goat",
      "Horse",    "Mouse",    "Ostrich", "Parrot",   "Pig",       "Rabbit", "Reindeer", "Sheep",
      "Turkey",   "Crab",     "Dolphin", "Goldfish", "Jellyfish", "Lion",   "Lobster",  "Octopus",
      "Oyster",   "Penguin",  "Prawn",   "Seahorse", "Seal",      "Shark",  "Snail",    "Squid",
      "Starfish", "Stingray", "Turtle",  "Urchin",   "Whale"};
  return names;
}

// A name in neither list, even an unknown one, counts as 4: "Yak" gives 3, "Cat" 5, "Owl" 4.
int photoCountOf(const std::string& a) {
  static const std::vector<std::string> three = {"Turkey", "Goldfish",   "Lobster",  "Nightingale", "Octopus",
                                                 "Oyster", "Prawn",      "Scorpion", "Seahorse",    "Skunk",
                                                 "Squid",  "Woodpecker", "Yak"};
  static const std::vector<std::string> five = {"Cat",   "Dog",    "Horse", "Sheep",   "Bear", "Frog",
                                                "Koala", "Monkey", "Panda", "Penguin", "Zebra"};
  return in_table(a, three) ? 3 : in_table(a, five) ? 5 : 4;
}

// Only the exceptions are listed, so a new animal has a cry unless it is added here.
bool hasCry(const std::string& a) {
  static const std::vector<std::string> mute = {"Crab",     "Iguana",   "Jellyfish", "Octopus", "Oyster",
                                                "Prawn",    "Scorpion", "Seahorse",  "Shark",   "Squid",
                                                "Starfish", "Stingray", "Urchin"};
  return !in_table(a, mute);
}

namespace {

void fillTables(Game& g) {
  g.ganimals = puzzleAnimalNames();
  auto all = puzzleAnimalNames();
  // Both calls return a reference to the same static vector, which is what makes begin and end a
  // valid pair. The insert changes only the local copy, not the puzzle list.
  all.insert(all.end(), otherAnimalNames().begin(), otherAnimalNames().end());
  for (const auto& a : all) {
    g.gimages[a] = photoCountOf(a);
    // A mute animal gets no key at all, rather than a zero.
    if (hasCry(a)) g.sounds[a] = 1;
  }
  g.lang_names = {{"en", {"English", "English"}},       {"ar", {"Arabic", "العربية"}},
                  {"zh", {"Chinese", "中国的"}},        {"zh-Hant", {"Chinese", "中国的"}},
                  {"zh-Hans", {"Chinese", "中国的"}},   {"fr", {"French", "Français"}},
                  {"de", {"German", "Deutsch"}},        {"it", {"Italian", "Italiano"}},
                  {"ko", {"Korean", "한국의"}},         {"pt", {"Portuguese", "Português"}},
                  {"ru", {"Russian", "Русский"}},       {"es", {"Spanish", "Español"}},
                  {"tr", {"Turkish", "Türk"}},          {"ja", {"Japanese", "にほんご"}},
                  {"uk", {"Ukrainian", "Український"}}, {"pl", {"Polish", "Polszczyzna"}},
                  {"nl", {"Dutch", "Nederlands"}}};
}

}  // namespace

// The order matters: the ratio needs the screen's pixel size, the content size needs the ratio,
// and the stored language can be checked only once Localization exists to supply its list.
void config(Game& g) {
  auto& e = g.engine;
  const auto info = g.native().deviceInfo();
  const int pw = e.screen().pixelWidth(), ph = e.screen().pixelHeight();
  g.device = Device::fromInfo(info, pw, ph);
  g.aspectRatio = aspectRatioOf(pw, ph);
  const ContentArea area = contentAreaFor(g.aspectRatio);
  g.aspect = area.aspect;
  e.setContentSize(area.width, area.height);

  // The stored language builds file paths, so only a language of the offered list is taken.
  g.localization = std::make_unique<Localization>(e.files(), g.console(), "English");
  const auto stored = g.store().get("language");
  // Set before the checks, so a missing, non-text or unlisted stored value leaves a matching
  // English pair.
  g.language = "English";
  g.language_name = "English";
  if (stored && stored->isText()) {
    const auto& list = g.localization->the_lang_list();
    // The match is exact and on the English name, which is what SettingsMenu::select stores.
    const bool known = std::any_of(list.begin(), list.end(),
                                   [&](const LanguageEntry& l) { return l.name == stored->asText(); });
    if (known) {
      g.language = stored->asText();
      const auto name = g.store().get("language_name");
      // A missing native name stays empty; keeping "English" here would pair it with another
      // language.
      g.language_name = name && name->isText() ? std::optional<std::string>(name->asText()) : std::nullopt;
    } else {
      g.console().fault("config: stored language '" + stored->asText() + "' is not offered; using English");
    }
  }
  g.localization->construct(g.language);
  fillTables(g);
}

// Helpers of the game's globals.

std::vector<AnimalEntry> Game::getAnimals(const std::vector<std::string>& themes) const {
  // Entries keep the order of the themes, then of each file's children. An unreadable theme is
  // reported and skipped without losing the others, and children without a name are passed over.
  std::vector<AnimalEntry> out;
  for (const auto& theme : themes) {
    const std::string name = "Assets/Images/Puzzles/" + theme + "/MainMenu.xml";
    const std::string path = engine.files().path(name, eng::Dir::Resource);
    auto root = path.empty() ? std::nullopt : eng::xml::parseFile(console(), path);
    if (!root) {
      console().fault("getAnimals: cannot read " + name);
      continue;
    }
    for (const auto& child : root->children)
      if (auto n = child.attribute("name")) out.push_back({*n, theme});
  }
  return out;
}

std::string Game::getAnimalTheme(const std::string& name) const {
  // Positions 0 to 25 (Bat to Gorilla) are jungle, 26 to 35 (Hippopotamus to Zebra) savanah, and
  // the rest, from Raccoon on, grassland. Names outside the table also get grassland.
  for (size_t i = 0; i < ganimals.size(); ++i)
    if (ganimals[i] == name) return i < 26 ? "jungle" : i < 36 ? "savanah" : "grassland";
  return "grassland";
}

bool Game::fileExists(const std::string& name, eng::Dir dir) const {
  if (name.empty()) {
    console().fault("fileName is missing");
    return false;
  }
  return engine.files().canOpen(name, dir);
}

std::string Game::orientation() const {
  const auto& s = engine.screen();
  // The two widths are compared with a small tolerance, so float rounding alone does not count as
  // a difference.
  return std::fabs(s.viewableWidth() - s.actualWidth()) > 1e-3 ? "landscape" : "portrait";
}

bool Game::isAnimal(const std::string& name) const {
  return in_table(name, ganimals);
}

std::string Game::nextAnimal(const std::string& name) const {
  // Guards the front() below, which is undefined on an empty vector.
  if (ganimals.empty()) return name;
  for (size_t i = 0; i < ganimals.size(); ++i)
    if (ganimals[i] == name) return ganimals[(i + 1) % ganimals.size()];
  return ganimals.front();
}

// Takes digits without a leading mark: "BF3E26" gives 191/255, 62/255, 38/255, or about 0.75,
// 0.24, 0.15, with alpha 1.
std::array<float, 4> hex2rgb(const std::string& hex) {
  auto pair = [&](size_t i) -> float {
    // A pair cut short counts as 0, and the check keeps substr from throwing on a start past the
    // end.
    if (hex.size() < i + 2) return 0;
    try {
      // stoi throws when a pair does not start with a hex digit, which becomes 0 below; it stops
      // at a bad second character, so "4G" reads as 4.
      return static_cast<float>(std::stoi(hex.substr(i, 2), nullptr, 16)) / 255.0f;
    } catch (...) {
      return 0;
    }
  };
  // Alpha is read only from eight or more characters: a final "80" gives 128/255, about 0.5.
  return {pair(0), pair(2), pair(4), hex.size() >= 8 ? pair(6) : 1.0f};
}

}  // namespace game
