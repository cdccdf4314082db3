// Checks of the generated sounds: every sound the game names exists and decodes with SDL2_mixer at a
// length its kind allows, and no file exists where the game relies on silence or on a missing cry.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/TextUtil.h"
#include "game/config.h"
#include "game/main.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRes = TEST_RES;

// Every animal of the game's tables.
const std::vector<std::string>& animals() {
  static const std::vector<std::string> names = [] {
    auto all = game::puzzleAnimalNames();
    all.insert(all.end(), game::otherAnimalNames().begin(), game::otherAnimalNames().end());
    return all;
  }();
  return names;
}

// Effect names the game plays and expects to stay silent.
const std::vector<std::string> kSilent = {"aplause",   "buttons-click", "kcheer", "panel-in",
                                          "panel-out", "place",         "pop",    "swipe"};

const std::vector<std::string> kLanguages = {"English", "Arabic",   "Chinese",    "French",  "German",
                                             "Italian", "Korean",   "Portuguese", "Russian", "Spanish",
                                             "Turkish", "Japanese", "Ukrainian",  "Polish",  "Dutch"};

// Files behind the 58 global effect names the game loads at start-up, each once.
std::vector<std::string> globalEffectFiles() {
  std::vector<std::string> f;
  for (const auto& [name, file] : game::globalEffects())
    if (std::find(f.begin(), f.end(), file) == f.end()) f.push_back(file);
  return f;
}

// The games' own effects and the character's sounds (the WAV loops are checked on their own).
std::vector<std::string> gameEffectFiles() {
  std::vector<std::string> f;
  for (const char* n : {"appear.mp3", "vanish.mp3", "leaf-detach.mp3", "sponge-loop.mp3", "bubble-pop.mp3",
                        "water_fire1.mp3", "water_fire2.mp3", "Star.mp3"})
    f.push_back(std::string("Assets/Images/Games/Cleaning/Sounds/") + n);
  for (const char* n : {"no.mp3", "button.mp3", "puzzle-come.mp3", "puzzle-go.mp3"})
    f.push_back(std::string("Assets/Images/Games/Education/Sounds/") + n);
  for (const char* n : {"clapping", "dancing", "hooray", "jumping 1", "jumping 2", "singing", "smilling",
                        "thank you", "yes1", "yes 2", "hello", "hmm"})
    f.push_back(std::string("Assets/Character/audio/") + n + ".mp3");
  return f;
}

struct Decoded {
  double seconds = 0;
  double peak = 0;         // 0..1 of full scale
  double seamJump = 0;     // from the last sample back to the first, 0..2
  double largestStep = 0;  // between neighbouring samples inside the sound
};

class SoundFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(fs::is_directory(kRes / "Assets/Sound"))
        << "no generated sounds in " << kRes << " (the resources target builds them)";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    int format = 0;
    ASSERT_NE(Mix_QuerySpec(&rate_, reinterpret_cast<Uint16*>(&format), &channels_), 0);
    ASSERT_EQ(static_cast<Uint16>(format), AUDIO_S16SYS);
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  static std::optional<Decoded> decode(const std::string& path) {
    Mix_Chunk* chunk = Mix_LoadWAV((kRes / path).string().c_str());
    if (!chunk) return std::nullopt;
    const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
    const size_t n = chunk->alen / sizeof(int16_t);
    const auto ch = static_cast<size_t>(channels_);
    Decoded d;
    d.seconds = static_cast<double>(n / ch) / rate_;
    for (size_t i = 0; i < n; ++i) d.peak = std::max(d.peak, std::fabs(s[i] / 32768.0));
    if (n >= 2 * ch) {
      for (size_t i = ch; i < n; i += ch)
        d.largestStep = std::max(d.largestStep, std::fabs((s[i] - s[i - ch]) / 32768.0));
      d.seamJump = std::fabs((s[0] - s[n - ch]) / 32768.0);
    }
    Mix_FreeChunk(chunk);
    return d;
  }

  // Exists, decodes, lasts between the bounds and is audible.
  static void expectSound(const std::string& path, double minSeconds, double maxSeconds) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(fs::is_regular_file(kRes / path)) << "missing";
    const auto d = decode(path);
    ASSERT_TRUE(d) << "does not decode: " << Mix_GetError();
    EXPECT_GE(d->seconds, minSeconds);
    EXPECT_LE(d->seconds, maxSeconds);
    EXPECT_GT(d->peak, 0.1) << "too quiet or silent";
  }

  static inline int rate_ = 0;
  static inline int channels_ = 0;
};

TEST(SoundTree, CriesAreExactlyTheAnimalsWithACry) {
  std::set<std::string> expected, found;
  for (const auto& a : animals())
    if (game::hasCry(a)) expected.insert(eng::toLower(a) + ".mp3");
  ASSERT_EQ(expected.size(), 69u);
  ASSERT_TRUE(fs::is_directory(kRes / "Assets/Sound/Sounds"));
  for (const auto& e : fs::directory_iterator(kRes / "Assets/Sound/Sounds"))
    found.insert(e.path().filename().string());
  std::vector<std::string> extra, missing;
  std::set_difference(found.begin(), found.end(), expected.begin(), expected.end(),
                      std::back_inserter(extra));
  std::set_difference(expected.begin(), expected.end(), found.begin(), found.end(),
                      std::back_inserter(missing));
  EXPECT_TRUE(extra.empty()) << "cries for animals without one, starting with " << extra.front();
  EXPECT_TRUE(missing.empty()) << "missing cries, starting with " << missing.front();
}

TEST(SoundTree, SilentEffectNamesHaveNoFile) {
  ASSERT_TRUE(fs::is_directory(kRes / "Assets"));
  for (const auto& e : fs::recursive_directory_iterator(kRes)) {
    if (!e.is_regular_file()) continue;
    const std::string ext = e.path().extension().string();
    if (ext != ".mp3" && ext != ".wav" && ext != ".ogg") continue;
    const std::string stem = e.path().stem().string();
    EXPECT_EQ(std::count(kSilent.begin(), kSilent.end(), stem), 0)
        << e.path() << " would give a silent name a sound";
  }
}

TEST_F(SoundFiles, EveryEffectTheGameLoadsDecodes) {
  const auto global = globalEffectFiles();
  ASSERT_EQ(std::set<std::string>(global.begin(), global.end()).size(), 53u);
  for (const auto& f : global) expectSound(f, 0.03, 3.5);
  for (const auto& f : gameEffectFiles()) expectSound(f, 0.03, 3.5);
}

// The washing tools' loops and the menu music play for as long as they are wanted; the MP3s among them
// rely on the decoder trimming the encoder's delay and padding, as SDL2_mixer's MP3 decoder does.
TEST_F(SoundFiles, LoopsJoinWithoutAClick) {
  const std::string washing = "Assets/Images/Games/Cleaning/Sounds/";
  for (const std::string& path :
       {washing + "wind.wav", washing + "rain.wav", washing + "sun.wav", washing + "sponge-loop.mp3",
        std::string("Assets/Sound/music/Jungle.mp3")}) {
    SCOPED_TRACE(path);
    const auto d = decode(path);
    ASSERT_TRUE(d) << "missing or does not decode";
    EXPECT_GE(d->seconds, 1.5);
    EXPECT_GT(d->peak, 0.1);
    // Across the join the wave moves no further than it does between two samples inside it.
    EXPECT_LE(d->seamJump, d->largestStep);
  }
}

TEST_F(SoundFiles, EveryLanguageSpeaksEveryAnimalBriefly) {
  for (const auto& language : kLanguages)
    for (const auto& a : animals())
      expectSound("Assets/Sound/Speech/" + language + "/" + eng::toLower(a) + ".mp3", 0.2, 2.5);
}

TEST_F(SoundFiles, CriesLastAtMostThreeAndAHalfSeconds) {
  for (const auto& a : animals())
    if (game::hasCry(a)) expectSound("Assets/Sound/Sounds/" + eng::toLower(a) + ".mp3", 0.2, 3.5);
}

TEST_F(SoundFiles, LandingTuneEndsAndJungleLoopRunsAMinute) {
  expectSound("Assets/Sound/music/Landing.mp3", 30, 45);
  expectSound("Assets/Sound/music/Jungle.mp3", 60, 90);
}

}  // namespace
