// Checks of the mini-games' generated resources beyond their sheets: the pictures they load by file at the
// sizes they are drawn at, the masks that shape the quiz's pie and the sorting habitats, the washing loops
// joining without a seam in step, level or colour, and the animals each game names having what it plays.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/core/TextUtil.h"
#include "game/Assets/Images/Games/Education/Education.h"
#include "game/config.h"
#include "support/AssetChecks.h"

namespace {

using namespace assets_test;
namespace fs = std::filesystem;

const std::string kRes = TEST_RES;

std::string withSuffix(const std::string& path, const std::string& suffix) {
  return path.substr(0, path.size() - 4) + suffix + path.substr(path.size() - 4);
}

const uint8_t* pixelAt(const SDL_Surface* s, int x, int y) {
  return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
}

double grey(const SDL_Surface* s, int x, int y) {
  const uint8_t* p = pixelAt(s, x, y);
  return (p[0] + p[1] + p[2]) / (3 * 255.0);
}

// Every picture the games load by name, at the size it is made for; the pictures drawn at their natural
// size or in the screen's variant come with "-hd" and "-ipadhd" twins at exactly twice and four times.
TEST(GamePictures, EveryPictureExistsAtItsSize) {
  struct Expect {
    std::string path;
    Size size;
    bool twins;
  };
  const std::string edu = "Assets/Images/Games/Education/", sort = "Assets/Images/Games/Sorting/";
  const std::vector<Expect> all = {
      {edu + "brush.png", {32, 16}, false},
      {edu + "mask.jpg", {280, 280}, false},
      {edu + "next-shadow.png", {149, 172}, true},
      {edu + "next-sound.png", {149, 172}, true},
      {edu + "next-tf.png", {149, 172}, true},
      {"Assets/Images/Games/Cleaning/heater-glow.png", {97, 97}, true},
      {"Assets/Interface/shadow-panel.png", {168, 168}, true},
      {sort + "panel.png", {96, 96}, true},
      {sort + "targetHolder.png", {331, 206}, true},
      {sort + "panels/farm.png", {274, 208}, true},
      {sort + "panels/aquatic.png", {274, 208}, true},
      {sort + "mask.png", {274, 208}, false},
      {sort + "mask-hd.png", {548, 416}, false},
      {"Assets/Images/interface/box-bottom.png", {126, 129}, true},
      {"Assets/Images/interface/box-top.png", {126, 129}, true},
      {"Assets/Images/interface/btn-Back.png", {37, 37}, true},
      {"Assets/Images/interface/btn-Next.png", {54, 54}, true},
      {"Assets/Images/background-jungle.jpg", {0, 0}, false},
      {"Assets/Images/Background.jpg", {0, 0}, false},
  };
  for (const Expect& e : all) {
    SCOPED_TRACE(e.path);
    const Size s = pictureSize(kRes + "/" + e.path);
    ASSERT_GT(s.w, 0) << "missing";
    if (e.size.w > 0) {
      EXPECT_EQ(s, e.size);
    }
    if (e.twins) {
      EXPECT_EQ(pictureSize(kRes + "/" + withSuffix(e.path, "-hd")), (Size{s.w * 2, s.h * 2}));
      EXPECT_EQ(pictureSize(kRes + "/" + withSuffix(e.path, "-ipadhd")), (Size{s.w * 4, s.h * 4}));
    }
  }
  for (int slide = 1; slide <= 9; ++slide)
    EXPECT_GT(pictureSize(kRes + "/Assets/Images/Puzzles/Menu/Slide" + std::to_string(slide) + ".png").w, 0)
        << "washing backdrop " << slide;
}

// The white half-width of the row through the centre of a picture, in its pixels.
int whiteRadius(const SDL_Surface* s) {
  const int cy = s->h / 2, cx = s->w / 2;
  int r = 0;
  while (cx + r < s->w && grey(s, cx + r, cy) > 0.5) ++r;
  return r;
}

// The quiz clips its coarse pie with this mask at scale 0.45 and shows the pie at half size on the clock:
// the disc must stay inside the pie polygon's straight edges (2 x 50 x cos 45, about 70 units), and the red
// sector inside the clock's white dial.
TEST(GamePictures, PieMaskKeepsTheSectorRoundAndInsideTheClock) {
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  const Surface mask = loadRgba(kRes + "/Assets/Images/Games/Education/mask.jpg");
  ASSERT_TRUE(mask);
  EXPECT_LT(grey(mask.get(), 2, 2), 0.05) << "corners hide";
  EXPECT_LT(grey(mask.get(), mask->w / 2, 2), 0.05) << "edges hide";
  const int r = whiteRadius(mask.get());
  EXPECT_LE(r * 0.45, 2 * 50 * std::cos(M_PI / 4) - 1);
  const double onClock = r * 0.45 * 0.5;

  const game::SheetModule& edu = game::sheets::Education();
  const Surface sheet = loadRgba(kRes + "/" + edu.image());
  ASSERT_TRUE(sheet);
  const eng::SheetFrame& face = edu.getSheet().frames[edu.getFrameIndex("clockBase") - 1];
  const int cx = int(face.x + face.width / 2), cy = int(face.y + face.height / 2);
  // The dial reaches out to the red case (the tick marks on it are grey).
  auto isCase = [&](int x) {
    const uint8_t* p = pixelAt(sheet.get(), x, cy);
    return p[0] > 150 && p[0] > p[1] + 60;
  };
  int dial = 0;
  while (dial < face.width / 2 && !isCase(cx + dial)) ++dial;
  EXPECT_LE(onClock, dial) << "the sector reaches past the white dial";
  EXPECT_GE(onClock, dial - 4) << "the sector leaves a wide white ring";
}

// The sorting habitats show through a white rounded window on black, the "-hd" mask the same at twice the
// size.
TEST(GamePictures, HabitatMasksAreOneRoundedWindowAtBothSizes) {
  IMG_Init(IMG_INIT_PNG);
  const Surface base = loadRgba(kRes + "/Assets/Images/Games/Sorting/mask.png");
  const Surface hd = loadRgba(kRes + "/Assets/Images/Games/Sorting/mask-hd.png");
  ASSERT_TRUE(base && hd);
  for (const auto& [x, y, white] : std::vector<std::tuple<int, int, bool>>{{137, 104, true},
                                                                           {10, 104, true},
                                                                           {137, 10, true},
                                                                           {1, 1, false},
                                                                           {8, 8, false},
                                                                           {2, 104, false}}) {
    EXPECT_EQ(grey(base.get(), x, y) > 0.5, white) << x << "," << y;
    EXPECT_EQ(grey(hd.get(), 2 * x + 1, 2 * y + 1) > 0.5, white) << "hd " << x << "," << y;
  }
}

// Share of a picture's pixels that are clearly of a colour.
template <class Pred>
double share(const SDL_Surface* s, Pred pred) {
  int n = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const uint8_t* p = pixelAt(s, x, y);
      if (pred(p[0], p[1], p[2])) ++n;
    }
  return double(n) / (s->w * s->h);
}

// A child tells the two habitats apart at a glance: the sea is mostly water blue, the farm has a red barn,
// green grass and brown earth.
TEST(GamePictures, HabitatsReadAsTheSeaAndTheFarm) {
  IMG_Init(IMG_INIT_PNG);
  const Surface sea = loadRgba(kRes + "/Assets/Images/Games/Sorting/panels/aquatic.png");
  const Surface farm = loadRgba(kRes + "/Assets/Images/Games/Sorting/panels/farm.png");
  ASSERT_TRUE(sea && farm);
  auto blue = [](int r, int, int b) { return b > r + 60 && b > 120; };
  auto red = [](int r, int g, int b) { return r > 170 && g < 90 && b < 90; };
  auto green = [](int r, int g, int b) { return g > r + 30 && g > b + 30; };
  auto brown = [](int r, int g, int b) { return r > g + 25 && g > b + 10 && r < 210 && r > 110; };
  EXPECT_GT(share(sea.get(), blue), 0.55);
  EXPECT_LT(share(farm.get(), blue), 0.45) << "no more than the sky";
  EXPECT_GT(share(farm.get(), red), 0.02) << "the barn";
  EXPECT_GT(share(farm.get(), green), 0.1) << "the grass";
  EXPECT_GT(share(farm.get(), brown), 0.1) << "the field";
}

// The three next-mode cards are whole pictures and each shows something of its own.
TEST(GamePictures, NextModeCardsAreDistinct) {
  IMG_Init(IMG_INIT_PNG);
  std::vector<Surface> cards;
  for (const char* n : {"next-shadow", "next-sound", "next-tf"}) {
    cards.push_back(loadRgba(kRes + "/Assets/Images/Games/Education/" + n + ".png"));
    ASSERT_TRUE(cards.back()) << n;
    EXPECT_GT(share(cards.back().get(), [](int, int, int) { return true; }), 0.99);
    EXPECT_EQ(pixelAt(cards.back().get(), 74, 86)[3], 255) << n << " is solid in the middle";
  }
  for (size_t a = 0; a < cards.size(); ++a)
    for (size_t b = a + 1; b < cards.size(); ++b) {
      double diff = 0;
      for (int y = 0; y < cards[a]->h; ++y)
        for (int x = 0; x < cards[a]->w; ++x)
          for (int c = 0; c < 3; ++c)
            diff += std::abs(pixelAt(cards[a].get(), x, y)[c] - pixelAt(cards[b].get(), x, y)[c]);
      EXPECT_GT(diff / (cards[a]->w * cards[a]->h * 3 * 255.0), 0.1) << a << " and " << b << " look alike";
    }
}

// ---- sounds ---------------------------------------------------------------------------------------------

class GameSounds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  // The left channel as the mixer decodes it, -1..1.
  static std::vector<double> decode(const std::string& path) {
    std::vector<double> out;
    Mix_Chunk* chunk = Mix_LoadWAV((kRes + "/" + path).c_str());
    if (!chunk) return out;
    const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
    for (size_t i = 0; i + 1 < chunk->alen / sizeof(int16_t); i += 2) out.push_back(s[i] / 32768.0);
    Mix_FreeChunk(chunk);
    return out;
  }
};

constexpr size_t kWindow = 4096;  // about 93 ms at 44.1 kHz

double rmsDb(const std::vector<double>& x, size_t from) {
  double sum = 0;
  for (size_t i = 0; i < kWindow; ++i) sum += x[from + i] * x[from + i];
  return 10 * std::log10(std::max(sum / kWindow, 1e-10));
}

// Energy in eight octave bands from 86 Hz up, as shares of the window's energy (Hann window, one FFT).
std::vector<double> bands(const std::vector<double>& x, size_t from) {
  std::vector<std::complex<double>> a(kWindow);
  for (size_t i = 0; i < kWindow; ++i)
    a[i] = x[from + i] * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / (kWindow - 1)));
  for (size_t i = 1, j = 0; i < kWindow; ++i) {
    size_t bit = kWindow >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= kWindow; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2 * M_PI / double(len));
    for (size_t i = 0; i < kWindow; i += len) {
      std::complex<double> wk = 1;
      for (size_t k = 0; k < len / 2; ++k, wk *= w) {
        const auto u = a[i + k], v = a[i + k + len / 2] * wk;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
  std::vector<double> e(8, 0);
  double total = 1e-20;
  for (size_t k = 1; k < kWindow / 2; ++k) {
    const double p = std::norm(a[k]);
    total += p;
    const int band = int(std::floor(std::log2(double(k) / 8)));
    if (band >= 0 && band < 8) e[size_t(band)] += p;
  }
  for (double& v : e) v /= total;
  return e;
}

double bandDistance(const std::vector<double>& a, const std::vector<double>& b) {
  double d = 0;
  for (size_t i = 0; i < a.size(); ++i) d += std::abs(a[i] - b[i]);
  return d;
}

// Two turns of each washing loop, end to end as the mixer loops them: at the join the wave bends no more
// than it does inside, and the level and the balance of the octaves change across the join no more than
// across any other point of the loop.
TEST_F(GameSounds, WashingLoopsJoinWithoutASeam) {
  const std::string dir = "Assets/Images/Games/Cleaning/Sounds/";
  for (const std::string name : {"wind.wav", "sponge-loop.mp3", "rain.wav", "sun.wav"}) {
    SCOPED_TRACE(name);
    const std::vector<double> one = decode(dir + name);
    ASSERT_GT(one.size(), 4 * kWindow) << "missing or too short";
    std::vector<double> two = one;
    two.insert(two.end(), one.begin(), one.end());
    const size_t seam = one.size();

    // A click is a kink in the wave: its second difference at the join stands out of those inside.
    auto bend = [&](size_t i) { return two[i + 1] - 2 * two[i] + two[i - 1]; };
    double bendSq = 0;
    for (size_t i = 1; i + 1 < seam; ++i) bendSq += bend(i) * bend(i);
    const double bendRms = std::sqrt(bendSq / double(seam - 2));
    EXPECT_LE(std::abs(bend(seam - 1)), 4 * bendRms) << "a click at the join";
    EXPECT_LE(std::abs(bend(seam)), 4 * bendRms) << "a click at the join";

    // The same measure at the join and at points all through the first turn.
    auto across = [&](size_t at, double& level, double& colour) {
      const double a = rmsDb(two, at - kWindow), b = rmsDb(two, at);
      level = std::abs(a - b);
      colour = (a < -50 && b < -50) ? 0 : bandDistance(bands(two, at - kWindow), bands(two, at));
    };
    double worstLevel = 0, worstColour = 0;
    for (size_t at = kWindow; at + kWindow <= seam; at += kWindow / 4) {
      double l, c;
      across(at, l, c);
      worstLevel = std::max(worstLevel, l);
      worstColour = std::max(worstColour, c);
    }
    double level, colour;
    across(seam, level, colour);
    EXPECT_LE(level, worstLevel + 0.5) << "the level jumps at the join";
    EXPECT_LE(colour, worstColour + 0.05) << "the sound changes colour at the join";
  }
}

const std::vector<std::string> kLanguages = {"English", "Arabic",   "Chinese",    "French",  "German",
                                             "Italian", "Korean",   "Portuguese", "Russian", "Spanish",
                                             "Turkish", "Japanese", "Ukrainian",  "Polish",  "Dutch"};

// The sorting game's 36 animals, farm then sea: each has its picture in the farm folder and its name
// spoken in every language.
TEST(GameAnimals, SortingAnimalsHaveTheirPictureAndSpeech) {
  const std::vector<std::string> names = {
      "Pig",     "Cow",      "Parrot",    "Donkey",   "Sheep",    "Horse",    "Mouse",   "Cat",     "Goat",
      "Duck",    "Dog",      "Chicken",   "Camel",    "Turkey",   "Reindeer", "Rabbit",  "Ostrich", "Crab",
      "Dolphin", "Goldfish", "Jellyfish", "Seahorse", "Lobster",  "Octopus",  "Snail",   "Turtle",  "Oyster",
      "Prawn",   "Seal",     "Squid",     "Starfish", "Stingray", "Whale",    "Penguin", "Shark",   "Urchin"};
  ASSERT_EQ(names.size(), 36u);
  for (const std::string& a : names) {
    EXPECT_GT(pictureSize(kRes + "/Assets/Images/Puzzles/Farm/Animals/" + a + "/" + a + ".png").w, 0) << a;
    for (const std::string& language : kLanguages)
      EXPECT_TRUE(
          fs::is_regular_file(kRes + "/Assets/Sound/Speech/" + language + "/" + eng::toLower(a) + ".mp3"))
          << a << " in " << language;
  }
}

// The washing animal cries when it hops; the quiz's sound mode needs ten animals of its two theme lists with
// a cry, the three it leaves out aside.
TEST(GameAnimals, WashingAndQuizAnimalsHaveTheirCries) {
  for (const char* a : {"Deer", "Squirrel", "Gorilla", "Hippopotamus", "Giraffe", "Elephant", "Rhinoceros",
                        "Zebra", "Yak", "Hedgehog"})
    EXPECT_TRUE(fs::is_regular_file(kRes + "/Assets/Sound/Sounds/" + eng::toLower(a) + ".mp3")) << a;
  int withCry = 0;
  for (const char* theme : {"Grassland", "Jungle"}) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((kRes + "/Assets/Images/Puzzles/" + theme + "/MainMenu.xml").c_str())) << theme;
    for (pugi::xml_node n : doc.document_element().children()) {
      const std::string name = n.attribute("name").as_string();
      if (name.empty() || name == "Goldfish" || name == "Urchin" || name == "Reindeer") continue;
      if (fs::is_regular_file(kRes + "/Assets/Sound/Sounds/" + eng::toLower(name) + ".mp3")) ++withCry;
    }
  }
  EXPECT_GE(withCry, 10);
}

}  // namespace
