// Spoken animal names in the fifteen offered languages: espeak-ng reads the names table (or the
// pronunciation override of a name it misreads), trimmed, normalised and encoded as MP3.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "Animals.h"
#include "engine/core/TextUtil.h"
#include "sound/SoundModule.h"

namespace assetgen::sound {

namespace fs = std::filesystem;

namespace {

constexpr int kSpeechRate = 22050;
constexpr int kSpeed = 135, kPitch = 60;
// Well below espeak-ng's louder settings: at 160 one name in seven clips inside espeak-ng (measured over
// the whole table); the level comes back when the take is normalised.
constexpr int kAmplitude = 70;
// The game's speech plays before the cry and must stay short; a longer name is read faster.
constexpr double kLongestName = 2.3;

// Chinese through the pinyin voice (the plain one reads tone digits as English numbers), Brazilian
// Portuguese for its clearer vowels; the rest are the languages' own voices.
const std::map<std::string, std::string>& voices() {
  static const std::map<std::string, std::string> v = {
      {"English", "en-us"}, {"Arabic", "ar"},        {"Chinese", "cmn-latn-pinyin"},
      {"French", "fr-fr"},  {"German", "de"},        {"Italian", "it"},
      {"Korean", "ko"},     {"Portuguese", "pt-br"}, {"Russian", "ru"},
      {"Spanish", "es"},    {"Turkish", "tr"},       {"Japanese", "ja"},
      {"Ukrainian", "uk"},  {"Polish", "pl"},        {"Dutch", "nl"}};
  return v;
}

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, '\t')) cells.push_back(cell);
  if (!line.empty() && line.back() == '\t') cells.emplace_back();
  for (auto& c : cells)
    if (!c.empty() && c.back() == '\r') c.pop_back();
  return cells;
}

struct NamesTable {
  std::vector<std::string> languages;
  // language -> key -> text
  std::map<std::string, std::map<std::string, std::string>> text;
};

NamesTable readNames(const fs::path& file) {
  NamesTable t;
  std::ifstream in(file);
  std::string line;
  if (!std::getline(in, line)) return t;
  const auto header = splitTabs(line);
  for (size_t i = 1; i < header.size(); ++i) t.languages.push_back(header[i]);
  while (std::getline(in, line)) {
    const auto cells = splitTabs(line);
    if (cells.empty() || cells[0].empty()) continue;
    const std::string key = eng::toLower(cells[0]);
    for (size_t i = 1; i < cells.size() && i <= t.languages.size(); ++i)
      if (!cells[i].empty()) t.text[t.languages[i - 1]][key] = cells[i];
  }
  return t;
}

void applyOverrides(NamesTable& t, const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto cells = splitTabs(line);
    if (cells.size() >= 3) t.text[cells[0]][eng::toLower(cells[1])] = cells[2];
  }
}

Buffer espeakRaw(const std::string& voice, const std::string& text, int speed, int pitch, int* rate) {
  Scratch scratch("speak");
  const auto wav = scratch.file("s.wav");
  run({"espeak-ng", "-v", voice, "-s", std::to_string(speed), "-p", std::to_string(pitch), "-a",
       std::to_string(kAmplitude), "-w", wav.string(), "--", text});
  return readWav(wav, rate);
}

// The same chain the speech files have always had: trim at 0.5 % of full scale, peak at -1 dB, then a
// short lead-in and tail so the first consonant is not clipped by the decoder.
Buffer speechTake(const std::string& voice, const std::string& text, int speed) {
  int rate = kSpeechRate;
  Buffer b = espeakRaw(voice, text, speed, kPitch, &rate);
  if (rate != kSpeechRate) b = resample(b, rate, kSpeechRate);
  trimSilence(b, 0.005, 0.0, kSpeechRate);
  return b;
}

void finishSpeech(Buffer& b) {
  // espeak-ng leaves a small DC offset on some short words; normalising would raise it.
  filter(b, FilterType::HighPass, constant(40), 0.7, 0.0, kSpeechRate);
  fadeIn(b, 0.003, kSpeechRate);
  fadeOut(b, 0.01, kSpeechRate);
  normalise(b, -1.0);
  padStart(b, 0.05, kSpeechRate);
  padEnd(b, 0.1, kSpeechRate);
}

}  // namespace

Buffer speak(const std::string& voice, const std::string& text, int speed, int pitch) {
  int rate = kSpeechRate;
  Buffer b = espeakRaw(voice, text, speed, pitch, &rate);
  b = resample(b, rate, kRate);
  trimSilence(b, 0.005, 0.0);
  return b;
}

void addSpeechTasks(TaskList& tasks, const Context& ctx) {
  const fs::path namesFile = fs::path(ctx.srcDir) / "data" / "names.tsv";
  NamesTable table = readNames(namesFile);
  if (table.languages.empty()) {
    std::fprintf(stderr, "assetgen: no names table at %s; no speech made\n", namesFile.string().c_str());
    return;
  }
  applyOverrides(table, fs::path(ctx.srcDir) / "sound" / "pronunciations.tsv");
  const std::string base = baseFingerprint(ctx);
  for (const auto& language : table.languages) {
    const auto voice = voices().find(language);
    if (voice == voices().end()) {
      std::fprintf(stderr, "assetgen: no espeak-ng voice for %s; its speech is not made\n", language.c_str());
      continue;
    }
    for (const auto& animal : allAnimals()) {
      const std::string key = eng::toLower(animal);
      const auto& names = table.text[language];
      const auto found = names.find(key);
      if (found == names.end()) {
        std::fprintf(stderr, "assetgen: %s has no %s name; its speech is not made\n", animal.c_str(),
                     language.c_str());
        continue;
      }
      const std::string text = found->second;
      const std::string path = "Assets/Sound/Speech/" + language + "/" + key + ".mp3";
      Task t;
      t.name = path;
      t.outputs = {path};
      t.fingerprint = base + "|speech|" + voice->second + "|" + text;
      t.run = [path, voiceName = voice->second, text](const Context& c) {
        Buffer b = speechTake(voiceName, text, kSpeed);
        const double len = lengthOf(b, kSpeechRate);
        if (len > kLongestName)
          b = speechTake(voiceName, text, static_cast<int>(kSpeed * len / (kLongestName - 0.1)));
        if (b.empty()) throw SoundError("espeak-ng said nothing for \"" + text + "\"");
        finishSpeech(b);
        writeMp3(fs::path(c.resDir) / path, b, Mp3Options{kSpeechRate, 64, 4});
      };
      tasks.push_back(std::move(t));
    }
  }
}

}  // namespace assetgen::sound
