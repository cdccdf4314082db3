// Checks of the generated sounds: every sound the game names exists and decodes with SDL2_mixer at a
// length its kind allows, no file exists where the game relies on silence or on a missing cry, and the
// names are spoken as their languages say them.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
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
  double peak = 0;  // 0..1 of full scale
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

TEST_F(SoundFiles, EveryLanguageSpeaksEveryAnimalBriefly) {
  for (const auto& language : kLanguages)
    for (const auto& a : animals())
      expectSound("Assets/Sound/Speech/" + language + "/" + eng::toLower(a) + ".mp3", 0.2, 2.5);
}

TEST_F(SoundFiles, CriesLastAtMostThreeAndAHalfSeconds) {
  for (const auto& a : animals())
    if (game::hasCry(a)) expectSound("Assets/Sound/Sounds/" + eng::toLower(a) + ".mp3", 0.2, 3.5);
}

// Integrated loudness (BS.1770: K-weighted, 400 ms blocks, gated at -70 LUFS and 10 LU below) of a mono
// signal, the measure a listener's ear follows.
double loudnessLufs(std::vector<double> x, int rate) {
  auto biquad = [&](double b0, double b1, double b2, double a1, double a2) {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (double& v : x) {
      const double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1, x1 = v, y2 = y1, y1 = y, v = y;
    }
  };
  const double pi = 3.14159265358979323846;
  double k = std::tan(pi * 1681.974450955533 / rate), q = 0.7071752369554196;
  const double vh = std::pow(10.0, 3.999843853973347 / 20), vb = std::pow(vh, 0.4996667741545416);
  double a0 = 1 + k / q + k * k;
  biquad((vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
         2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0);
  k = std::tan(pi * 38.13547087602444 / rate), q = 0.5003270373238773, a0 = 1 + k / q + k * k;
  biquad(1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0);
  const size_t block = std::min(x.size(), size_t(0.4 * rate)), step = size_t(0.1 * rate);
  std::vector<double> z;
  for (size_t at = 0; block && at + block <= x.size(); at += step) {
    double s = 0;
    for (size_t i = at; i < at + block; ++i) s += x[i] * x[i];
    z.push_back(s / double(block));
  }
  auto lufs = [](double ms) { return -0.691 + 10 * std::log10(ms); };
  auto gated = [&](double gate) {
    double sum = 0;
    int n = 0;
    for (double v : z)
      if (v > 0 && lufs(v) > gate) sum += v, ++n;
    return n ? sum / n : 0.0;
  };
  const double all = gated(-70);
  return all > 0 ? lufs(gated(lufs(all) - 10)) : -100;
}

// The left channel of a decoded file, -1..1.
std::vector<double> samplesOf(const fs::path& file, int channels) {
  std::vector<double> out;
  Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
  if (!chunk) return out;
  const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
  for (size_t i = 0; i + size_t(channels) <= chunk->alen / sizeof(int16_t); i += size_t(channels))
    out.push_back(s[i] / 32768.0);
  Mix_FreeChunk(chunk);
  return out;
}

// How a loop meets itself, measured on two turns laid end to end.
struct Join {
  double jump = 0;         // from the last sample to the first, 0..2
  double stepNearby = 0;   // the largest step between neighbouring samples within 10 ms of the join
  double levelStepDb = 0;  // the 100 ms before the join against the 100 ms after it
  double peakAtJoin = 0;   // the loudest sample within 30 ms of the join
  double loudMoment = 0;   // the 95th percentile of the loudest samples of every 60 ms of the turn
  double spreadDb = 0;     // between the loudest and the quietest half second of two turns
};

Join joinOf(const std::vector<double>& turn, int rate) {
  Join j;
  const long n = long(turn.size());
  const auto at = [&](long i) { return turn[size_t((i % n + n) % n)]; };
  const auto levelDb = [&](long from, long count) {
    double e = 0;
    for (long i = from; i < from + count; ++i) e += at(i) * at(i);
    return 10 * std::log10(std::max(e / double(count), 1e-6));  // -60 dBFS counts as silence
  };
  j.jump = std::fabs(turn.front() - turn.back());
  const long near = rate / 100, win = rate / 10, peakWin = rate * 3 / 100, half = rate / 2;
  for (long i = -near; i < near; ++i)
    if (i != -1) j.stepNearby = std::max(j.stepNearby, std::fabs(at(i + 1) - at(i)));
  j.levelStepDb = std::fabs(levelDb(0, win) - levelDb(-win, win));
  for (long i = -peakWin; i < peakWin; ++i) j.peakAtJoin = std::max(j.peakAtJoin, std::fabs(at(i)));
  std::vector<double> peaks;
  for (long from = 0; from < n; from += peakWin / 3) {
    double p = 0;
    for (long i = from; i < from + 2 * peakWin; ++i) p = std::max(p, std::fabs(at(i)));
    peaks.push_back(p);
  }
  std::sort(peaks.begin(), peaks.end());
  j.loudMoment = peaks[peaks.size() * 95 / 100];
  double lo = 1e9, hi = -1e9;
  for (long from = 0; from < 2 * n - half; from += win) {
    const double l = levelDb(from, half);
    lo = std::min(lo, l), hi = std::max(hi, l);
  }
  j.spreadDb = hi - lo;
  return j;
}

// The washing tools' loops and the menu music play for as long as they are wanted; the MP3s among them
// rely on the decoder trimming the encoder's delay and padding, as SDL2_mixer's MP3 decoder does. At the
// join no turn jumps (a click) or swells (all its partials peaking together is a tick at every turn); the
// even loops keep their level across it, and the rain keeps it over the whole turn (a rain quieter at its
// start than at its end pulses once a turn). The music and the sponge go by their beat.
TEST_F(SoundFiles, LoopsJoinWithoutAClickOrAStep) {
  const std::string washing = "Assets/Images/Games/Cleaning/Sounds/";
  const struct {
    std::string path;
    bool even, steady;
  } loops[] = {{washing + "wind.wav", true, false},
               {washing + "rain.wav", true, true},
               {washing + "sun.wav", true, false},
               {washing + "sponge-loop.mp3", false, false},
               {"Assets/Sound/music/Jungle.mp3", false, false}};
  for (const auto& loop : loops) {
    SCOPED_TRACE(loop.path);
    const std::vector<double> turn = samplesOf(kRes / loop.path, channels_);
    ASSERT_GE(turn.size(), size_t(1.5 * rate_)) << "missing, does not decode or too short";
    EXPECT_GT(*std::max_element(turn.begin(), turn.end()), 0.1);
    const Join j = joinOf(turn, rate_);
    EXPECT_LE(j.jump, j.stepNearby);
    EXPECT_LE(j.peakAtJoin, j.loudMoment);
    if (loop.even) {
      EXPECT_LE(j.levelStepDb, 1.5);
    }
    if (loop.steady) {
      EXPECT_LE(j.spreadDb, 2.0);
    }
  }
}

// The name and the cry that follows it come at one level: every cry within 2 LU of the spoken names'
// median, and none lost on a small speaker (one that gives nothing below 400 Hz).
TEST_F(SoundFiles, CriesComeAtTheLoudnessOfTheNamesAndReachASmallSpeaker) {
  std::vector<double> speech;
  for (const char* language : {"English", "French", "German", "Russian", "Japanese", "Arabic"})
    for (const auto& a : animals())
      speech.push_back(loudnessLufs(
          samplesOf(kRes / "Assets/Sound/Speech" / language / (eng::toLower(a) + ".mp3"), channels_), rate_));
  std::sort(speech.begin(), speech.end());
  const double median = speech[speech.size() / 2];
  EXPECT_GT(median, -20.0);
  EXPECT_LT(median, -15.0);
  for (const auto& a : animals()) {
    if (!game::hasCry(a)) continue;
    SCOPED_TRACE(a);
    std::vector<double> cry = samplesOf(kRes / "Assets/Sound/Sounds" / (eng::toLower(a) + ".mp3"), channels_);
    ASSERT_FALSE(cry.empty());
    EXPECT_NEAR(loudnessLufs(cry, rate_), median, 2.0);
    // Energy left after a 400 Hz high-pass (two first-order stages).
    double all = 0, high = 0, prevIn = 0, prevOut = 0, prevOut2 = 0, prevMid = 0;
    const double rc = 1 / (2 * 3.14159265358979323846 * 400), dt = 1.0 / rate_, g = rc / (rc + dt);
    for (double v : cry) {
      const double mid = g * (prevOut + v - prevIn);
      const double out = g * (prevOut2 + mid - prevMid);
      prevIn = v, prevOut = mid, prevMid = mid, prevOut2 = out;
      all += v * v, high += out * out;
    }
    EXPECT_LE(10 * std::log10(all / std::max(high, 1e-12)), 12.0) << "lost on a small speaker";
  }
}

// How closely two sounds rise and fall together: the best correlation of their loudness in 20 ms frames
// (in log, so quiet detail counts) over any shift that overlaps them by at least 0.8 s. A copy, even pitched,
// scores above 0.9; two animals' own calls far lower.
double envelopeLikeness(const std::vector<double>& a, const std::vector<double>& b, int rate) {
  const auto envelope = [rate](const std::vector<double>& x) {
    std::vector<double> e;
    const size_t frame = size_t(rate / 50);
    for (size_t at = 0; at + frame <= x.size(); at += frame) {
      double s = 0;
      for (size_t i = at; i < at + frame; ++i) s += x[i] * x[i];
      e.push_back(std::log10(std::sqrt(s / double(frame)) + 1e-3));
    }
    return e;
  };
  const std::vector<double> ea = envelope(a), eb = envelope(b);
  const long na = long(ea.size()), nb = long(eb.size()), least = 40;
  double best = -1;
  for (long lag = least - nb; lag <= na - least; ++lag) {
    const long from = std::max(0L, -lag), to = std::min(nb, na - lag);
    if (to - from < least) continue;
    double ma = 0, mb = 0;
    for (long i = from; i < to; ++i) ma += ea[size_t(i + lag)], mb += eb[size_t(i)];
    ma /= double(to - from), mb /= double(to - from);
    double sab = 0, saa = 0, sbb = 0;
    for (long i = from; i < to; ++i) {
      const double x = ea[size_t(i + lag)] - ma, y = eb[size_t(i)] - mb;
      sab += x * y, saa += x * x, sbb += y * y;
    }
    if (saa > 0 && sbb > 0) best = std::max(best, sab / std::sqrt(saa * sbb));
  }
  return best;
}

// The monkey once had the chimpanzee's call pitched up, and the nightingale a lark's song.
TEST_F(SoundFiles, MonkeyAndNightingaleHaveCriesOfTheirOwn) {
  const fs::path cries = kRes / "Assets/Sound/Sounds";
  const std::vector<double> monkey = samplesOf(cries / "monkey.mp3", channels_);
  const std::vector<double> chimp = samplesOf(cries / "chimpanzee.mp3", channels_);
  ASSERT_FALSE(monkey.empty());
  ASSERT_FALSE(chimp.empty());
  EXPECT_LT(envelopeLikeness(monkey, chimp, rate_), 0.85);
  const fs::path lark = "/usr/share/tuxpaint/stamps/animals/birds/lark.ogg";
  if (!fs::exists(lark)) GTEST_SKIP() << "no lark recording to compare with (tuxpaint-stamps-default)";
  const std::vector<double> nightingale = samplesOf(cries / "nightingale.mp3", channels_);
  ASSERT_FALSE(nightingale.empty());
  EXPECT_LT(envelopeLikeness(nightingale, samplesOf(lark, channels_), rate_), 0.85);
}

TEST_F(SoundFiles, LandingTuneEndsAndJungleLoopRunsAMinute) {
  expectSound("Assets/Sound/music/Landing.mp3", 30, 45);
  expectSound("Assets/Sound/music/Jungle.mp3", 60, 90);
}

// What espeak-ng is given for each name: the names table, or the pronunciation override of a name it
// misreads; the generator's own inputs, read the way the generator reads them.
namespace speech_check {

const fs::path kGenerator = fs::path(TEST_FIXTURES) / ".." / ".." / "tools" / "assetgen";

std::vector<std::string> tabs(const std::string& line) {
  std::vector<std::string> cells;
  size_t start = 0;
  for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    cells.push_back(line.substr(start, tab - start));
  cells.push_back(line.substr(start));
  return cells;
}

// language -> animal key -> text given to espeak-ng
std::map<std::string, std::map<std::string, std::string>> spokenTexts() {
  std::map<std::string, std::map<std::string, std::string>> t;
  std::ifstream names(kGenerator / "data" / "names.tsv");
  std::string line;
  std::getline(names, line);
  const std::vector<std::string> header = tabs(line);
  while (std::getline(names, line)) {
    const auto cells = tabs(line);
    for (size_t i = 1; i < cells.size() && i < header.size(); ++i)
      if (!cells[i].empty()) t[header[i]][cells[0]] = cells[i];
  }
  std::ifstream overrides(kGenerator / "sound" / "pronunciations.tsv");
  while (std::getline(overrides, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto cells = tabs(line);
    if (cells.size() >= 3) t[cells[0]][cells[1]] = cells[2];
  }
  return t;
}

const std::map<std::string, std::string> kVoices = {
    {"English", "en-us"}, {"Arabic", "ar"},        {"Chinese", "cmn-latn-pinyin"},
    {"French", "fr-fr"},  {"German", "de"},        {"Italian", "it"},
    {"Korean", "ko"},     {"Portuguese", "pt-br"}, {"Russian", "ru"},
    {"Spanish", "es"},    {"Turkish", "tr"},       {"Japanese", "ja"},
    {"Ukrainian", "uk"},  {"Polish", "pl"},        {"Dutch", "nl"}};

// espeak-ng's phonemes (its own mnemonics, stress marks included) for each text, one call a language.
std::vector<std::string> phonemes(const std::string& voice, const std::vector<std::string>& texts) {
  // Its own file per call: the checks run side by side in separate processes.
  static int calls = 0;
  const fs::path in = fs::temp_directory_path() / ("speech-check-" + std::to_string(::getpid()) + "-" +
                                                   std::to_string(++calls) + "-" + voice + ".txt");
  {
    std::ofstream out(in);
    for (const std::string& t : texts) out << t << "\n";
  }
  // On standard input espeak-ng gives each line its own line of phonemes (with -f it joins them).
  const std::string cmd = "espeak-ng -q -x -v " + voice + " < '" + in.string() + "'";
  std::vector<std::string> lines;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    std::string cur;
    while (fgets(buf, sizeof buf, p)) {
      cur += buf;
      if (!cur.empty() && cur.back() == '\n') {
        cur.pop_back();
        const size_t a = cur.find_first_not_of(' ');
        lines.push_back(a == std::string::npos ? "" : cur.substr(a));
        cur.clear();
      }
    }
    pclose(p);
  }
  fs::remove(in);
  return lines;
}

bool haveEspeak() {
  return std::system("espeak-ng --version > /dev/null 2>&1") == 0;
}

TEST(Speech, NoTwoNamesOfALanguageSoundTheSame) {
  if (!haveEspeak()) GTEST_SKIP() << "espeak-ng is not installed";
  const auto texts = spokenTexts();
  for (const std::string& language : kLanguages) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(texts.count(language));
    std::vector<std::string> keys, said;
    for (const auto& [key, text] : texts.at(language)) keys.push_back(key), said.push_back(text);
    const std::vector<std::string> ph = phonemes(kVoices.at(language), said);
    ASSERT_EQ(ph.size(), said.size()) << "espeak-ng gave one line per name";
    std::map<std::string, std::string> byPhonemes;
    for (size_t i = 0; i < ph.size(); ++i) {
      const auto [it, fresh] = byPhonemes.emplace(ph[i], keys[i]);
      EXPECT_TRUE(fresh) << keys[i] << " and " << it->second << " both sound [" << ph[i] << "]";
    }
  }
}

// Names that espeak-ng misread (stress, a vowel, a letter read in another language's way), with what
// each must now produce.
TEST(Speech, MisreadNamesProduceTheirRightPhonemes) {
  if (!haveEspeak()) GTEST_SKIP() << "espeak-ng is not installed";
  struct Case {
    const char* language;
    const char* key;
    const char* phonemes;
  };
  const Case cases[] = {
      {"Ukrainian", "cat", "k'it"},    // кіт
      {"Ukrainian", "whale", "k'It"},  // кит: и is not і
      {"German", "giraffe", "giR'af@"},
      {"German", "chimpanzee", "SImp'anz@"},
      {"German", "koala", "ko'A:la"},
      {"German", "parrot", "papag'aI"},
      {"German", "rabbit", "kan'i:nC@n"},
      {"German", "dolphin", "dElf'i:n"},
      {"German", "prawn", "gaRn'e:l@"},
      {"German", "turkey", "tr'u:th,A:n"},
      {"Dutch", "giraffe", "Zir'Af@"},
      {"Dutch", "crocodile", "kro:ko:d'Il"},
      {"Dutch", "elephant", "'o:lifAnt"},
      {"Dutch", "raccoon", "v#'Azbe:r"},
      {"Dutch", "nightingale", "n'Axt@Qa:l"},
      {"Dutch", "grasshopper", "spr'INkha:n"},
      {"Dutch", "parrot", "pa:p@Q'a:j"},
      {"Ukrainian", "deer", "'olen"},
      {"Ukrainian", "reindeer", "pivn'itS;nij 'olen"},
      {"Ukrainian", "goldfish", "zolot'A @-r'Ipka"},
      {"Ukrainian", "nightingale", "solov'ej"},
      {"Ukrainian", "owl", "sov'A"},
      {"Ukrainian", "goat", "koz'A"},
      {"Russian", "quail", "p;'er;ip;il"},
      {"Arabic", "owl", "b'u:ma"},  // said alone, the final ta marbuta is -a
      {"Arabic", "caterpillar", "j'aRaqa"},
      {"Arabic", "chicken", "dadZ'a:dZa"},
      {"Arabic", "cow", "b'aqaRa"},
      {"Arabic", "duck", "b'at[:a"},
      {"Arabic", "ostrich", "naA'a:ma"},
      {"Arabic", "seal", "f'uqma"},
      {"Arabic", "turtle", "sulaHf'a:"},
      {"Arabic", "skunk", "ZaRib'a:n"},
      {"Arabic", "stingray", "l'uXma"},
      {"Japanese", "elephant", "z'o:"},  // a long o, not o-u
      {"Japanese", "bat", "ko:m'or`i"},
      {"Korean", "reindeer", "sul'oq"},  // 순록 is said 술록
      {"Korean", "zebra", "@l'uNmaL"},   // 얼룩말 is said 얼룽말
  };
  const auto texts = spokenTexts();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.key);
    ASSERT_TRUE(texts.count(c.language) && texts.at(c.language).count(c.key));
    const auto ph = phonemes(kVoices.at(c.language), {texts.at(c.language).at(c.key)});
    ASSERT_EQ(ph.size(), 1u);
    EXPECT_EQ(ph[0], c.phonemes);
  }
}

}  // namespace speech_check

}  // namespace
