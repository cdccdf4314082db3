// The two tunes: the landing screen's (plays once, then ends) and the menu's jungle loop (plays for ever).
// Composed here as MIDI, rendered by fluidsynth with Debian's FluidR3 General MIDI sound font (MIT).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "sound/SoundModule.h"

namespace assetgen::sound {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
constexpr int kTicks = 480;  // per quarter note
constexpr int kEighth = kTicks / 2;
constexpr int kDrums = 9;

struct Note {
  int tick, length, channel, key, velocity;
};

struct Song {
  int bpm = 120;
  std::vector<std::pair<int, int>> programs;  // channel, GM program
  std::vector<std::pair<int, int>> volumes;   // channel, CC7
  std::vector<Note> notes;
  int endTick = 0;
  void note(int tick, int length, int channel, int key, int velocity) {
    notes.push_back({tick, length, channel, key, velocity});
  }
};

// Standard MIDI file, format 0, one track of everything.
std::string toMidi(const Song& song) {
  struct Ev {
    int tick, order;
    std::string bytes;
  };
  std::vector<Ev> evs;
  const int usPerQuarter = 60000000 / song.bpm;
  evs.push_back(
      {0, 0,
       std::string{'\xFF', '\x51', '\x03', static_cast<char>(usPerQuarter >> 16),
                   static_cast<char>((usPerQuarter >> 8) & 0xff), static_cast<char>(usPerQuarter & 0xff)}});
  for (auto [ch, prog] : song.programs)
    evs.push_back({0, 1, std::string{static_cast<char>(0xC0 | ch), static_cast<char>(prog)}});
  for (auto [ch, vol] : song.volumes)
    evs.push_back({0, 1, std::string{static_cast<char>(0xB0 | ch), 7, static_cast<char>(vol)}});
  for (const Note& n : song.notes) {
    evs.push_back({n.tick, 3,
                   std::string{static_cast<char>(0x90 | n.channel), static_cast<char>(n.key),
                               static_cast<char>(n.velocity)}});
    evs.push_back({n.tick + n.length, 2,
                   std::string{static_cast<char>(0x80 | n.channel), static_cast<char>(n.key), 0}});
  }
  std::stable_sort(evs.begin(), evs.end(), [](const Ev& a, const Ev& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  std::string track;
  const auto varLen = [&track](uint32_t v) {
    char buf[5];
    int n = 0;
    buf[n++] = static_cast<char>(v & 0x7f);
    while (v >>= 7) buf[n++] = static_cast<char>((v & 0x7f) | 0x80);
    while (n) track.push_back(buf[--n]);
  };
  int last = 0;
  for (const Ev& e : evs) {
    varLen(static_cast<uint32_t>(e.tick - last));
    last = e.tick;
    track += e.bytes;
  }
  varLen(static_cast<uint32_t>(std::max(0, song.endTick - last)));
  track += std::string{'\xFF', '\x2F', '\x00'};
  std::string f = "MThd";
  f += std::string{0, 0, 0, 6, 0, 0, 0, 1, static_cast<char>(kTicks >> 8), static_cast<char>(kTicks & 0xff)};
  f += "MTrk";
  const auto len = static_cast<uint32_t>(track.size());
  f += std::string{static_cast<char>(len >> 24), static_cast<char>((len >> 16) & 0xff),
                   static_cast<char>((len >> 8) & 0xff), static_cast<char>(len & 0xff)};
  return f + track;
}

// A melody as (MIDI key or 0 for a rest, length in eighths), bar after bar.
using Phrase = std::vector<std::pair<int, int>>;

// Two eight-bar phrases in F major that the tunes share (the landing tune plays them a fourth lower).
const Phrase& phraseA() {
  static const Phrase p = {{72, 2}, {69, 1}, {72, 1}, {77, 2}, {76, 1}, {74, 1},  // F
                           {74, 3}, {72, 1}, {69, 2}, {65, 2},                    // Dm
                           {70, 1}, {74, 1}, {77, 2}, {74, 1}, {70, 1}, {74, 2},  // Bb
                           {72, 6}, {0, 2},                                       // C
                           {69, 1}, {72, 1}, {77, 2}, {79, 1}, {77, 1}, {76, 2},  // F
                           {76, 2}, {72, 2}, {69, 2}, {72, 2},                    // Am
                           {74, 2}, {70, 2}, {76, 2}, {79, 2},                    // Bb C
                           {77, 6}, {0, 2}};                                      // F
  return p;
}

const Phrase& phraseB() {
  static const Phrase p = {{77, 1}, {79, 1}, {81, 2}, {79, 1}, {77, 1}, {72, 2}, {74, 1}, {76, 1}, {77, 2},
                           {76, 1}, {74, 1}, {69, 2}, {70, 2}, {74, 1}, {77, 1}, {82, 2}, {81, 2}, {79, 4},
                           {76, 2}, {72, 2}, {81, 3}, {79, 1}, {77, 2}, {72, 2}, {76, 2}, {81, 2}, {76, 2},
                           {72, 2}, {74, 1}, {77, 1}, {82, 2}, {79, 1}, {76, 1}, {72, 2}, {77, 6}, {0, 2}};
  return p;
}

// Chord roots (F major) for the eight bars; a bar may change chord half-way (second root, or -1).
struct BarChord {
  int root;
  bool minor;
  int second = -1;
};
const std::vector<BarChord>& progression() {
  static const std::vector<BarChord> c = {{65, false}, {62, true}, {70, false},     {60, false},
                                          {65, false}, {69, true}, {70, false, 72}, {65, false}};
  return c;
}

void playPhrase(Song& s, const Phrase& p, int startTick, int channel, int transpose, int velocity) {
  int t = startTick;
  for (auto [key, eighths] : p) {
    if (key > 0) s.note(t, eighths * kEighth - 20, channel, key + transpose, velocity);
    t += eighths * kEighth;
  }
}

std::vector<int> triad(int root, bool minor) {
  return {root, root + (minor ? 3 : 4), root + 7};
}

void arpeggioBar(Song& s, int bar, const BarChord& c, int channel, int transpose, int velocity) {
  static const int pattern[] = {0, 1, 2, 3, 1, 2, 3, 2};  // chord tones, 3 = the octave
  for (int e = 0; e < 8; ++e) {
    const int root = (c.second >= 0 && e >= 4) ? c.second : c.root;
    const bool minor = (c.second >= 0 && e >= 4) ? false : c.minor;
    const auto tones = triad(root, minor);
    const int k = pattern[e] == 3 ? root + 12 : tones[static_cast<size_t>(pattern[e])];
    s.note(bar * 8 * kEighth + e * kEighth, kEighth, channel, k + transpose + 12, velocity - (e % 2) * 12);
  }
}

void bassBar(Song& s, int bar, const BarChord& c, int channel, int transpose, int velocity) {
  const int t0 = bar * 8 * kEighth;
  const int second = c.second >= 0 ? c.second : c.root + 7;
  s.note(t0, 3 * kEighth, channel, c.root + transpose - 24, velocity);
  s.note(t0 + 4 * kEighth, 3 * kEighth, channel, second + transpose - (c.second >= 0 ? 24 : 36),
         velocity - 10);
}

// A songbird's trill on the piccolo: two high notes alternating fast, then a rising flick.
void birdTrill(Song& s, int tick, int channel, int key) {
  for (int i = 0; i < 6; ++i) s.note(tick + i * 40, 36, channel, key + (i % 2) * 2, 70 + (i % 2) * 10);
  s.note(tick + 240, 60, channel, key + 7, 85);
}

Song jungle(int passes) {
  Song s;
  s.bpm = 120;
  enum { Marimba = 0, Flute = 1, Bass = 2, Piccolo = 3, Birds = 4 };
  s.programs = {{Marimba, 12}, {Flute, 73}, {Bass, 32}, {Piccolo, 72}, {Birds, 123}};
  s.volumes = {{Marimba, 100}, {Flute, 90}, {Bass, 95}, {Piccolo, 60}, {Birds, 50}, {kDrums, 80}};
  const int barTicks = 8 * kEighth;
  const int loopBars = 32;
  for (int pass = 0; pass < passes; ++pass) {
    for (int b = 0; b < loopBars; ++b) {
      const int bar = pass * loopBars + b;
      const BarChord& c = progression()[static_cast<size_t>(b % 8)];
      arpeggioBar(s, bar, c, Marimba, 0, 78);
      bassBar(s, bar, c, Bass, 0, 85);
      const int t0 = bar * barTicks;
      for (int e = 0; e < 8; ++e) s.note(t0 + e * kEighth, 60, kDrums, 70, e % 2 ? 38 : 50);  // maracas
      s.note(t0, 200, kDrums, 64, 62);                                                        // low conga
      s.note(t0 + 3 * kEighth, 120, kDrums, 63, 50);  // open high conga
      s.note(t0 + 6 * kEighth, 120, kDrums, 63, 55);
      if (b % 2 == 1) s.note(t0 + 7 * kEighth, 100, kDrums, 62, 45);  // muted high conga
      if (b % 4 == 3) s.note(t0 + 5 * kEighth, 80, kDrums, 75, 45);   // claves
    }
    const int p0 = pass * loopBars * barTicks;
    playPhrase(s, phraseA(), p0 + 8 * barTicks, Flute, 0, 88);
    playPhrase(s, phraseB(), p0 + 16 * barTicks, Flute, 0, 92);
    // The last eight bars belong to the birds over the marimba.
    for (int k = 0; k < 4; ++k)
      birdTrill(s, p0 + (24 + 2 * k) * barTicks + (k % 2 ? 5 : 1) * kEighth, Piccolo, 93 + (k % 3) * 2);
    for (int k : {2, 13, 21, 29}) s.note(p0 + k * barTicks + 2 * kEighth, 400, Birds, 84, 60);
  }
  s.endTick = (passes * loopBars + 2) * barTicks;
  return s;
}

Song landing() {
  Song s;
  s.bpm = 132;
  enum { Xylophone = 0, Flute = 1, Bass = 2, Pizzicato = 3 };
  s.programs = {{Xylophone, 13}, {Flute, 73}, {Bass, 32}, {Pizzicato, 45}};
  s.volumes = {{Xylophone, 105}, {Flute, 70}, {Bass, 95}, {Pizzicato, 85}, {kDrums, 75}};
  const int barTicks = 8 * kEighth;
  const int t = -5;  // F major a fourth down: C major
  for (int bar = 0; bar < 16; ++bar) {
    const BarChord& c = progression()[static_cast<size_t>(bar % 8)];
    arpeggioBar(s, bar, c, Pizzicato, t, 80);
    bassBar(s, bar, c, Bass, t, 88);
    const int t0 = bar * barTicks;
    for (int e = 0; e < 8; ++e) s.note(t0 + e * kEighth, 60, kDrums, 42, e % 2 ? 35 : 55);  // closed hi-hat
    s.note(t0, 120, kDrums, 36, 80);
    s.note(t0 + 4 * kEighth, 120, kDrums, 36, 70);
    s.note(t0 + 2 * kEighth, 120, kDrums, 39, 60);  // hand claps on the off beats
    s.note(t0 + 6 * kEighth, 120, kDrums, 39, 60);
  }
  playPhrase(s, phraseA(), 0, Xylophone, t, 95);
  playPhrase(s, phraseA(), 0, Flute, t - 12, 70);
  playPhrase(s, phraseB(), 8 * barTicks, Xylophone, t, 100);
  playPhrase(s, phraseB(), 8 * barTicks, Flute, t - 12, 75);
  // A closing chord with a soft cymbal, then the tune rings out and ends.
  const int end = 16 * barTicks;
  for (int k : {60, 64, 67, 72}) s.note(end, 6 * kEighth, Pizzicato, k, 85);
  s.note(end, 6 * kEighth, Xylophone, 84, 95);
  s.note(end, 6 * kEighth, Flute, 72, 80);
  s.note(end, 6 * kEighth, Bass, 36, 95);
  s.note(end, 400, kDrums, 49, 70);
  s.note(end, 120, kDrums, 36, 90);
  s.endTick = end + 4 * barTicks;
  return s;
}

struct Stereo {
  std::vector<float> frames;  // interleaved left, right
  size_t count() const { return frames.size() / 2; }
};

Stereo render(const Song& song, const std::string& tag) {
  Scratch scratch(tag);
  const auto mid = scratch.file("song.mid");
  const auto wav = scratch.file("song.wav");
  {
    std::ofstream f(mid, std::ios::binary);
    const std::string bytes = toMidi(song);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // Float output carries no dither, so the same song always renders to the same samples.
  run({"fluidsynth", "-n", "-i", "-q", "-g", "0.6", "-r", std::to_string(kRate), "-O", "float", "-T", "wav",
       "-F", wav.string(), kSoundFont, mid.string()});
  Stereo out;
  int channels = 0;
  out.frames = readWavInterleaved(wav, &channels);
  if (channels != 2) throw SoundError("fluidsynth did not render stereo");
  return out;
}

// About -14 LUFS for music of this kind: an RMS of -16 dBFS, held under a -1 dB peak.
void level(Stereo& s) {
  double sum = 0, peak = 0;
  for (float v : s.frames)
    sum += static_cast<double>(v) * v, peak = std::max(peak, static_cast<double>(std::fabs(v)));
  if (peak <= 0) throw SoundError("the rendered music is silent");
  const double rms = std::sqrt(sum / static_cast<double>(s.frames.size()));
  const double gain = std::min(std::pow(10.0, -16.0 / 20) / rms, std::pow(10.0, -1.0 / 20) / peak);
  for (auto& v : s.frames) v = static_cast<float>(v * gain);
}

Task musicTask(const std::string& path, const std::string& version, std::function<Stereo()> make) {
  Task t;
  t.name = path;
  t.outputs = {path};
  t.fingerprint = version + "|" + kSoundFont;
  t.run = [path, make = std::move(make)](const Context& ctx) {
    Stereo s = make();
    level(s);
    writeMp3Stereo(fs::path(ctx.resDir) / path, s.frames, Mp3Options{kRate, 0, 4});
  };
  return t;
}

}  // namespace

void addMusicTasks(TaskList& tasks, const Context& ctx) {
  const std::string base = baseFingerprint(ctx);
  tasks.push_back(musicTask("Assets/Sound/music/Landing.mp3", base + "|landing", [] {
    Stereo s = render(landing(), "landing");
    // Trailing silence after the ring-out is cut, so the tune ends when it sounds finished.
    size_t last = s.count();
    while (last > 0 && std::fabs(s.frames[2 * last - 1]) < 1e-4f && std::fabs(s.frames[2 * last - 2]) < 1e-4f)
      --last;
    s.frames.resize(2 * last);
    const size_t fade = std::min(last, static_cast<size_t>(kRate / 2));
    for (size_t i = 0; i < fade; ++i) {
      const float g = static_cast<float>(i) / static_cast<float>(fade);
      s.frames[2 * (last - 1 - i)] *= g, s.frames[2 * (last - 1 - i) + 1] *= g;
    }
    return s;
  }));
  tasks.push_back(musicTask("Assets/Sound/music/Jungle.mp3", base + "|jungle", [] {
    // Rendered twice through and cut to the second pass: its start already holds the ring of the
    // first pass's end, so the end of the file joins its start as the music itself would.
    Stereo s = render(jungle(2), "jungle");
    const size_t loop = static_cast<size_t>(32 * 2) * kRate;  // 32 bars of 2 s at 120 beats a minute
    if (s.count() < 2 * loop) throw SoundError("the jungle loop rendered short");
    Stereo cut;
    cut.frames.assign(s.frames.begin() + static_cast<std::ptrdiff_t>(2 * loop),
                      s.frames.begin() + static_cast<std::ptrdiff_t>(4 * loop));
    return cut;
  }));
}

}  // namespace assetgen::sound
