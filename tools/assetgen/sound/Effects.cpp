// The effects: the global set loaded at start-up, the washing game's own sounds and loops, and the quiz's.
// None is made for the names the game plays expecting silence.
#include <cmath>
#include <numbers>

#include "sound/Recipes.h"
#include "sound/SoundModule.h"

namespace assetgen::sound {

namespace {

// Synthesises short sounds as sample buffers and turns a table of them into asset tasks. The
// helper functions build each voice by generating tones or noise, filtering, shaping the volume
// and mixing layers; the table in effects() ties a file path to one such build. addEffectTasks
// walks the table and wraps each entry in a recipe whose work happens later, when its make
// function runs. Each run seeds its own Rng from the entry's path, so the random draws of one
// sound don't depend on the others or on their order. One-shot sounds leave through finished(),
// while entries marked wavLoop skip its fades.
constexpr double kPi = std::numbers::pi;

// The fades come before normalise because they can lower the loudest sample; measured afterwards,
// the peak lands on peakDb whatever the fades took away. Levels inside a recipe therefore matter
// only relative to each other.
Buffer finished(Buffer b, double peakDb = -3.0) {
  fadeIn(b, 0.002);
  fadeOut(b, 0.01);
  normalise(b, peakDb);
  return b;
}

// Two falling notes with a short gap: the first lasts 0.17 s and the second starts at 0.22 s,
// which leaves 0.05 s of silence and ends the sound at 0.54 s. The first sags by 3 % and the
// second by 10 %, so 520 and 390 Hz end near 504 and 351 Hz.
Buffer uhOh(double first, double second, Wave wave) {
  // Starts empty and relies on mixInto to lengthen it as the notes are added; several recipes
  // below build up their result in the same way.
  Buffer out;
  const auto note = [wave](double from, double to, double len) {
    Buffer n = tone(wave, len, glide(from, to, len));
    filter(n, FilterType::LowPass, constant(2500), 0.7);
    applyGain(n, adsr(0.015, 0.05, 0.75, 0.08, len));
    return n;
  };
  mixInto(out, note(first, first * 0.97, 0.17), 0.0);
  mixInto(out, note(second, second * 0.9, 0.32), 0.22);
  return out;
}

// A saw with a square an octave below it, both climbing 15 % over the length. Only the saw carries
// the 2 % pitch wobble, so the two layers drift slightly against each other.
Buffer engineHum(double seconds, double baseHz, Rng& rng) {
  // Drawn once and used for both the pitch wobble and, at twice the rate, the tremolo, which keeps
  // the two in step.
  const double wobble = rng.range(6, 10);
  Buffer e = tone(Wave::Saw, seconds, [=](double t) {
    return baseHz * (1 + 0.15 * t / seconds) * (1 + 0.02 * std::sin(2 * kPi * wobble * t));
  });
  Buffer low = tone(Wave::Square, seconds, [=](double t) { return baseHz * 0.5 * (1 + 0.15 * t / seconds); });
  mixInto(e, low, 0.0, 0.4);
  // Filtering after the mix takes the buzz off both layers at once.
  filter(e, FilterType::LowPass, constant(900), 0.9);
  applyGain(e, tremolo(wobble * 2, 0.35));
  return e;
}

// The factor 1.26 is four equal-tempered semitones, 2^(4/12). The peak filter at 1100 Hz comes
// after the low-pass and gives the pair its nasal colour.
Buffer honkNote(double hz, double len) {
  Buffer a = tone(Wave::Square, len, constant(hz));
  Buffer b = tone(Wave::Square, len, constant(hz * 1.26));  // horns sound a third together
  mixInto(a, b, 0.0, 0.8);
  filter(a, FilterType::LowPass, constant(2400), 0.8);
  filter(a, FilterType::Peak, constant(1100), 1.0, 6.0);
  applyGain(a, adsr(0.01, 0.03, 0.85, 0.03, len));
  return a;
}

// Eight short honk tunes (MIDI notes; 0 is a rest), one per "vehicle-coming" variant.
const std::vector<std::vector<int>>& honkTunes() {
  // The outer order matters: variant n takes entry n - 1, so inserting a tune in the middle
  // changes the later variants.
  static const std::vector<std::vector<int>> tunes = {{67, 67},         {64, 0, 67, 72},  {72, 67, 72},
                                                      {60, 64, 67, 72}, {67, 64, 67, 64}, {72, 0, 72, 0, 72},
                                                      {65, 69, 72, 69}, {60, 60, 67, 67}};
  return tunes;
}

// Lays a honk tune over an approaching engine. n must be from 1 to 8, since it indexes honkTunes()
// without a check; a higher n is longer and its engine higher, from 80 Hz at 1 to 136 Hz at 8.
Buffer vehicleComing(int n, Rng& rng) {
  const double seconds = 1.0 + 0.14 * (n - 1);  // 1.0 to 2.0 s
  Buffer out = engineHum(seconds, 80 + 8 * (n - 1), rng);
  applyGain(out, adsr(0.25, 0.1, 0.8, 0.3, seconds));
  // Lowers the engine before the honks are mixed in, so that only the balance between them
  // changes.
  scale(out, 0.6);
  const auto& tune = honkTunes()[static_cast<size_t>(n - 1)];
  double at = 0.35;
  // The second argument makes the tune end at least 0.1 s before the engine does, as it starts at
  // 0.35 s. With the present tunes the 0.16 s cap decides: the tightest is n = 2, with (1.14 -
  // 0.45) / 4 = 0.1725 s. A longer tune would be squeezed instead.
  const double step = std::min(0.16, (seconds - 0.45) / static_cast<double>(tune.size()));
  for (int note : tune) {
    // A rest mixes nothing but still takes up its step. Notes sound an octave below the table and
    // fill 80 % of the step, 0.128 s of 0.16 s, so repeated notes such as 67, 67 stay separate.
    if (note > 0) mixInto(out, honkNote(noteHz(note - 12), step * 0.8), at, 0.5);
    at += step;
  }
  return out;
}

// The engine alone, without honks: n from 1 to 7 gives 0.66 to 1.02 s and a starting pitch of 97
// to 139 Hz. The quick 0.08 s attack sets it off from the slow swell of vehicleComing.
Buffer vehicleRun(int n, Rng& rng) {
  const double seconds = 0.6 + 0.06 * n;
  Buffer e = engineHum(seconds, 90 + 7 * n, rng);
  applyGain(e, adsr(0.08, 0.1, 0.85, 0.2, seconds));
  return e;
}

// Scatters count tiny rising pings over the given time. seconds must be more than 0.08, the
// longest ping, or the range for the start times would turn negative.
Buffer sparkle(double seconds, int count, Rng& rng) {
  Buffer out;
  for (int i = 0; i < count; ++i) {
    const double f = rng.range(2000, 4000);
    const double len = rng.range(0.04, 0.08);
    Buffer c = tone(Wave::Sine, len, glide(f, f * 1.3, len));
    applyGain(c, expDecay(0.002, len / 4));
    // Subtracting len from the latest start keeps the whole ping inside seconds.
    mixInto(out, c, rng.range(0, seconds - len), rng.range(0.4, 0.8));
  }
  return out;
}

Buffer fanfare() {
  Buffer out;
  const auto brass = [](double hz, double len) {
    Buffer b = tone(Wave::Saw, len, [hz](double t) { return hz * (1 + 0.004 * std::sin(2 * kPi * 5 * t)); });
    // A second saw 0.3 % sharp beats slowly against the first, which thickens the note.
    Buffer c = tone(Wave::Saw, len, constant(hz * 1.003));
    mixInto(b, c, 0.0, 0.7);
    // The cutoff opens from 900 Hz within 0.05 s and then closes slowly. For a 0.2 s note it
    // reaches 900 + 2200 * 0.9 = 2880 Hz and falls back to 2220 Hz at the end.
    filter(
        b, FilterType::LowPass,
        [len](double t) { return 900 + 2200 * std::min(1.0, t / 0.05) * (1 - 0.4 * t / len); }, 0.8);
    applyGain(b, adsr(0.03, 0.08, 0.75, 0.12, len));
    return b;
  };
  const int arp[] = {60, 64, 67, 72};
  for (int i = 0; i < 4; ++i) mixInto(out, brass(noteHz(arp[i]), 0.2), i * 0.17, 0.4);
  // The gain is lower than in the arpeggio because four voices sound at once here.
  for (int note : {60, 64, 67, 72}) mixInto(out, brass(noteHz(note), 1.5), 0.72, 0.3);
  reverb(out, 0.5, 0.25);
  return out;
}

// A noise burst with a low thud, followed by forty crackles that thin out and fade.
Buffer fireworks(Rng& rng) {
  Buffer bang = whiteNoise(0.25, rng);
  filter(bang, FilterType::LowPass, constant(2500), 0.7);
  applyGain(bang, expDecay(0.002, 0.04));
  mixInto(bang, thud(60, 0.3, rng), 0.0, 0.9);
  for (int i = 0; i < 40; ++i) {
    // The exponent crowds the crackles towards the start: a draw of 0.5 becomes about 0.35 and
    // lands near 0.42 s rather than 0.55 s. Start times stay between 0.1 and 1.0 s.
    const double at = 0.1 + std::pow(rng.uniform(), 1.5) * 0.9;
    Buffer c = knock(rng.range(2500, 6000), rng.range(3000, 7000), 0.008, rng);
    // The gain falls with the start time, from 0.5 at 0.1 s to 0.05 at 1.0 s, and so never reaches
    // zero or turns negative.
    mixInto(bang, c, at, 0.5 * (1.1 - at));
  }
  return bang;
}

// Filtered noise stands in for the murmur of a crowd, and seven spoken voices on top make it
// recognisable as people.
Buffer cheer(Rng& rng) {
  const double len = 2.6;
  Buffer crowd = pinkNoise(len, rng);
  // The copy must be taken before crowd is filtered, since both bands are cut from the same
  // full-range noise.
  Buffer bright = crowd;
  filter(crowd, FilterType::BandPass, constant(900), 0.8);
  filter(bright, FilterType::BandPass, constant(2400), 1.2);
  mixInto(crowd, bright, 0.0, 0.6);
  applyGain(crowd, [](double t) {
    return 0.7 + 0.15 * std::sin(2 * kPi * 3.1 * t) + 0.15 * std::sin(2 * kPi * 5.3 * t + 1);
  });
  applyGain(crowd, adsr(0.25, 0.3, 0.8, 0.9, len));
  // Brings the murmur to a peak of 0.3, below the voices' gains of 0.35 to 0.55. The floor of 1e-6
  // prevents a division by zero if the noise were silent.
  scale(crowd, 1.0 / std::max(1e-6, peakOf(crowd)) * 0.3);
  const char* const variants[] = {"en-us+f2", "en-us+f4", "en-us+m3", "en-us+f3",
                                  "en-us+m1", "en-us+f1", "en-us+f5"};
  // The count must match the number of entries in variants; each voice is used once.
  for (int i = 0; i < 7; ++i) {
    Buffer yay = speak(variants[i], "yay!", static_cast<int>(rng.range(150, 190)),
                       static_cast<int>(rng.range(55, 95)));
    yay = varispeed(yay, rng.range(2, 6));  // children's voices sit higher than espeak's adults
    // Levels every voice to the same peak first, so that the random gain in the mix alone decides
    // how far each stands out.
    normalise(yay, 0.0);
    mixInto(crowd, yay, rng.range(0.05, 0.8), rng.range(0.35, 0.55));
  }
  reverb(crowd, 0.5, 0.2);
  // Cuts voices and reverberation at 2.9 s. The half-second fade has to follow the cut, otherwise
  // the sound would stop abruptly.
  truncate(crowd, len + 0.3);
  fadeOut(crowd, 0.5);
  return crowd;
}

// The saw runs at only 37 to 103 Hz, well under the band-pass at 900 to 1400 Hz, so mainly its
// upper harmonics are heard, as a row of rough clicks.
Buffer creak(Rng& rng) {
  const double len = 0.4;
  // The pitch function draws from rng whenever tone calls it, and this jitter of up to 8 Hz makes
  // the creak uneven. rng is captured by reference so that the draws advance the caller's
  // generator.
  Buffer c = tone(Wave::Saw, len,
                  [&rng](double t) { return 70 + 25 * std::sin(2 * kPi * 2.5 * t) + rng.range(-8, 8); });
  filter(c, FilterType::BandPass, glide(900, 1400, len), 3.0);
  applyGain(c, adsr(0.05, 0.05, 0.8, 0.1, len));
  return c;
}

Buffer sizzle(double len, Rng& rng) {
  Buffer s = whiteNoise(len, rng);
  filter(s, FilterType::HighPass, constant(2800), 0.7);
  // Flutters the level between 0.4 and 1.0, 31 times a second.
  applyGain(s, [](double t) { return 0.7 + 0.3 * std::sin(2 * kPi * 31 * t); });
  applyGain(s, expDecay(0.02, len / 3.5));
  // The crackles are added after the decay has been applied, so they keep their strength while the
  // hiss dies away. They start within the first 60 % of the length.
  for (int i = 0; i < 12; ++i)
    mixInto(s, knock(rng.range(3000, 6000), rng.range(4000, 8000), 0.006, rng), rng.range(0, len * 0.6), 0.4);
  return s;
}

// Seven overlapping puffs of high noise, each with its own length, cutoff and gain. All start
// within 0.25 s, so the sound lasts at most 0.32 s.
Buffer rustle(Rng& rng) {
  Buffer out;
  for (int i = 0; i < 7; ++i) {
    const double len = rng.range(0.03, 0.07);
    Buffer b = whiteNoise(len, rng);
    filter(b, FilterType::HighPass, constant(rng.range(2500, 4000)), 0.8);
    applyGain(b, adsr(0.005, 0.01, 0.6, 0.02, len));
    mixInto(out, b, rng.range(0, 0.25), rng.range(0.5, 1.0));
  }
  return out;
}

// ---- loops: each ends where its start begins ------------------------------------------------------

Buffer windLoop(Rng& rng) {
  // The half second beyond the 3 s turn is the material makeLoop uses up in joining the end to the
  // start; the two lengths must change together.
  const double len = 3.5;
  Buffer w = pinkNoise(len, rng);
  // A whole number of cycles of every wobble in the kept 3 s, so the gusts line up across the join too.
  filter(
      w, FilterType::BandPass,
      [](double t) { return 500 + 350 * std::sin(2 * kPi * t / 3.0) + 120 * std::sin(2 * kPi * t); }, 1.1);
  // One gust every 1.5 s makes two whole cycles in a turn.
  applyGain(w, [](double t) { return 0.75 + 0.25 * std::sin(2 * kPi * t / 1.5 + 0.5); });
  makeLoop(w, 0.5);
  return w;
}

Buffer rainLoop(Rng& rng) {
  // The hiss is folded into a loop first; then the drips fall on a steady, jittered beat across the whole
  // turn and wrap round its end, so every part of the turn is as busy as any other and the level holds
  // across the join.
  const double len = 3.0;
  Buffer r = whiteNoise(len + 0.4, rng);
  filter(r, FilterType::LowPass, constant(6000), 0.7);
  filter(r, FilterType::HighPass, constant(500), 0.7);
  scale(r, 0.35);
  makeLoop(r, 0.4);
  // Read after makeLoop has shortened the buffer, because the drips must be spread over the length
  // that is kept.
  const size_t n = r.size();
  constexpr int kDrips = 72;
  for (int i = 0; i < kDrips; ++i) {
    const double f = rng.range(1500, 4500);
    Buffer drip = tone(Wave::Sine, 0.03, glide(f, f * 1.4, 0.03));
    applyGain(drip, expDecay(0.001, 0.006));
    const double gain = rng.range(0.2, 0.4);
    // Each drip has a slot of 3 s / 72, about 42 ms, and the jitter of 0.1 to 0.9 keeps its start
    // inside that slot. The last start is at most 71.9 / 72 of the turn, so it is always below n.
    const auto at = static_cast<size_t>((i + rng.range(0.1, 0.9)) * static_cast<double>(n) / kDrips);
    // Added sample by sample rather than with mixInto, so that a drip starting near the end
    // carries on at the beginning and the loop keeps its length.
    for (size_t k = 0; k < drip.size(); ++k) r[(at + k) % n] += static_cast<float>(drip[k] * gain);
  }
  return r;
}

Buffer sunLoop(Rng& rng) {
  // Every partial and every wobble completes whole cycles in 3 s: the loop is periodic as made. Each partial
  // starts at a phase of its own: started together they would all peak at once, a tick at every turn.
  const double len = 3.0;
  // Moves a frequency to the nearest one with a whole number of cycles in len: 100.4 Hz would make
  // 301.2 cycles, is rounded to 301 and becomes 100.33 Hz.
  const auto onGrid = [len](double hz) { return std::round(hz * len) / len; };
  // phase is counted in cycles, not radians, so a uniform draw from 0 to 1 covers the full circle.
  const auto partial = [len](double hz, double phase) {
    Buffer p(samplesFor(len));
    for (size_t i = 0; i < p.size(); ++i)
      p[i] = static_cast<float>(std::sin(2 * kPi * (hz * static_cast<double>(i) / kRate + phase)));
    return p;
  };
  Buffer out(samplesFor(len), 0.0f);
  for (int note : {60, 64, 67, 71, 72, 76}) {
    for (double detune : {-1.0, 1.0}) {
      // Each note becomes a pair about 1.34 Hz apart. After rounding, the two differ by four or
      // five cycles per turn, so even their slow beating closes at the join.
      const double hz = onGrid(noteHz(note) + detune * 0.67);
      mixInto(out, partial(hz, rng.uniform()), 0.0, 0.12);
    }
  }
  applyGain(out, [](double t) { return 0.8 + 0.2 * std::sin(2 * kPi * t / 1.5); });
  Buffer shimmer(samplesFor(len), 0.0f);
  for (int k = 0; k < 3; ++k) {
    Buffer s = partial(onGrid(noteHz(84 + 4 * k)), rng.uniform());
    // Partial k swells k + 1 times per turn. The base stays between 0 and 1, and cubing it narrows
    // each swell to a brief glint.
    applyGain(s,
              [k](double t) { return std::pow(0.5 + 0.5 * std::sin(2 * kPi * t * (k + 1) / 3.0 + k), 3.0); });
    mixInto(shimmer, s, 0.0, 0.08);
  }
  mixInto(out, shimmer, 0.0);
  return out;
}

Buffer spongeLoop(Rng& rng) {
  // Squelches with quiet gaps between them and silence at both ends, so even an encoder's padding at the
  // join falls into a pause. Four to a turn at an even beat, so the scrubbing keeps its rhythm across the
  // join as well.
  const double len = 2.0, beat = len / 4;
  Buffer out(samplesFor(len), 0.0f);
  for (int i = 0; i < 4; ++i) {
    // The latest start is 0.08 + 1.5 + 0.04 = 1.62 s and the longest squelch 0.24 s, so everything
    // is over by 1.86 s and the pause at the end survives.
    const double at = 0.08 + i * beat + rng.range(0, 0.04);
    const double sl = rng.range(0.16, 0.24);
    Buffer s = whiteNoise(sl, rng);
    filter(s, FilterType::BandPass, glide(rng.range(500, 700), rng.range(1400, 1900), sl), 4.0);
    // The squared sine is zero at both ends of the squelch, so it swells and dies without a click.
    applyGain(s, [sl](double t) { return std::pow(std::sin(kPi * t / sl), 2.0); });
    scale(s, 3.0);
    // The pops last 0.04 s and start no later than 0.05 s before the squelch ends, so they don't
    // stretch it into the gap.
    for (int k = 0; k < 3; ++k)
      mixInto(s, popSound(rng.range(700, 1100), 300, 0.04, rng), rng.range(0.02, sl - 0.05), 0.25);
    mixInto(out, s, at, 1.0);
  }
  // Holds the turn at exactly 2 s, since mixInto may lengthen its target and a longer buffer would
  // upset the beat.
  out.resize(samplesFor(len));
  return out;
}

// One row of the table. path is both the output file and the seed of the random draws, so renaming
// a file also changes the details of a sound that uses rng. make is a plain function pointer and
// can't carry captured state.
struct Effect {
  const char* path;
  int version;
  Buffer (*make)(Rng&);
  double peakDb = -3.0;
  // Set for sounds that are already joined end to start and must not be faded. The sponge loop
  // leaves it off, as its ends are silent anyway.
  bool wavLoop = false;
};

// Variadic because the preprocessor splits a body at commas that stand outside parentheses, as in
// "double at = 0, gap = 0.06"; __VA_ARGS__ puts the pieces back together. The lambda captures
// nothing, which lets it convert to Effect::make, and the cast to void quiets the unused-parameter
// warning in bodies that draw nothing.
#define FX(...)            \
  [](Rng& rng) -> Buffer { \
    (void)rng;             \
    __VA_ARGS__            \
  }

// Built on the first call and kept for the rest of the run. Fields left out of a row take the
// defaults of Effect: a peak of -3 dB and no loop.
const std::vector<Effect>& effects() {
  static const std::vector<Effect> list = {
      // The global effects of start-up, under the file names start-up loads them from.
      {"Assets/Sound/cheer.mp3", 2, FX(return cheer(rng);)},
      {"Assets/Sound/baloon_pop.mp3", 1, FX(return popSound(1200, 250, 0.08, rng);)},
      {"Assets/Sound/no.mp3", 1, FX(return uhOh(520, 390, Wave::Triangle);)},
      {"Assets/Sound/smile.mp3", 1, FX({
         Buffer c = chime({noteHz(84), noteHz(88), noteHz(91)}, 0.09, 0.5, Wave::Triangle);
         echo(c, 0.12, 0.35, 2);
         return c;
       })},
      {"Assets/Sound/dot-appear.mp3", 1, FX(return plop(1200, 0.06);), -6.0},
      {"Assets/Sound/home-box-slide.mp3", 1, FX(return whoosh(400, 2000, 0.35, rng);)},
      {"Assets/Sound/settings.mp3", 1, FX({
         Buffer w = whoosh(600, 2500, 0.25, rng);
         mixInto(w, knock(1800, 1200, 0.03, rng), 0.22, 0.5);
         return w;
       })},
      {"Assets/Sound/sqeak.mp3", 1, FX({
         Buffer s = tone(Wave::Sine, 0.2, [](double t) {
           // The pitch arches from 1800 Hz up to 2600 Hz at 0.1 s and back, with a fast 60 Hz-deep
           // quiver on top.
           return 1800 + 800 * std::sin(kPi * t / 0.2) + 60 * std::sin(2 * kPi * 35 * t);
         });
         applyGain(s, adsr(0.02, 0.03, 0.8, 0.05, 0.2));
         return s;
       })},
      {"Assets/Sound/elements-break.mp3", 1, FX({
         Buffer b = whoosh(800, 3000, 0.45, rng);
         scale(b, 0.6);
         for (int i = 0; i < 6; ++i)
           mixInto(b, knock(rng.range(1500, 2600), rng.range(1000, 2000), 0.03, rng), rng.range(0, 0.15),
                   1.0);
         return b;
       })},
      {"Assets/Sound/effects/Animal-touch.mp3", 1, FX(return plop(520, 0.09);), -4.0},
      {"Assets/Sound/effects/Button.mp3", 1, FX(return plop(660, 0.07);), -4.0},
      {"Assets/Sound/effects/Image-Popup-close.mp3", 1, FX(return whoosh(2500, 500, 0.3, rng);)},
      {"Assets/Sound/effects/Image-Popup-open.mp3", 1, FX(return whoosh(500, 2500, 0.3, rng);)},
      {"Assets/Sound/effects/Settings-items.mp3", 1, FX(return plop(880, 0.05);), -4.0},
      {"Assets/Sound/effects/Settings-Popup-close.mp3", 1, FX(return whoosh(2000, 400, 0.25, rng);)},
      {"Assets/Sound/effects/Settings-Popup-open.mp3", 1, FX(return whoosh(400, 2000, 0.25, rng);)},
      {"Assets/Sound/effects/Settings-tabs.mp3", 1, FX(return plop(740, 0.06);), -4.0},
      {"Assets/Sound/effects/Theme-touch.mp3", 1, FX(return plop(440, 0.08);), -4.0},
      {"Assets/Sound/effects/UhOh.mp3", 1, FX(return uhOh(600, 450, Wave::Sine);)},
      {"Assets/Sound/neffects/balloon-pop5.mp3", 1, FX(return popSound(1100, 220, 0.09, rng);)},
      {"Assets/Sound/neffects/vehicle-pop1.mp3", 1, FX(return popSound(900, 200, 0.07, rng);)},
      {"Assets/Sound/neffects/vehicle-pop2.mp3", 1, FX(return popSound(1000, 300, 0.06, rng);)},
      {"Assets/Sound/neffects/vehicle-pop3.mp3", 1, FX(return popSound(800, 180, 0.09, rng);)},
      {"Assets/Sound/neffects/vehicle-rotate.mp3", 1, FX({
         Buffer r;
         double at = 0, gap = 0.06;
         for (int i = 0; i < 10; ++i, at += gap, gap *= 0.9)
           mixInto(r, knock(2200, 1600, 0.02, rng), at, 0.8);
         mixInto(r, whoosh(500, 1500, 0.5, rng), 0.0, 0.5);
         return r;
       })},
      {"Assets/Sound/neffects/vehicle-run1.mp3", 1, FX(return vehicleRun(1, rng);)},
      {"Assets/Sound/neffects/vehicle-run2.mp3", 1, FX(return vehicleRun(2, rng);)},
      {"Assets/Sound/neffects/vehicle-run3.mp3", 1, FX(return vehicleRun(3, rng);)},
      {"Assets/Sound/neffects/vehicle-run4.mp3", 1, FX(return vehicleRun(4, rng);)},
      {"Assets/Sound/neffects/vehicle-run5.mp3", 1, FX(return vehicleRun(5, rng);)},
      {"Assets/Sound/neffects/vehicle-run6.mp3", 1, FX(return vehicleRun(6, rng);)},
      {"Assets/Sound/neffects/vehicle-run7.mp3", 1, FX(return vehicleRun(7, rng);)},
      {"Assets/Sound/neffects/vehicle-coming1.mp3", 1, FX(return vehicleComing(1, rng);)},
      {"Assets/Sound/neffects/vehicle-coming2.mp3", 1, FX(return vehicleComing(2, rng);)},
      {"Assets/Sound/neffects/vehicle-coming3.mp3", 1, FX(return vehicleComing(3, rng);)},
      {"Assets/Sound/neffects/vehicle-coming4.mp3", 1, FX(return vehicleComing(4, rng);)},
      {"Assets/Sound/neffects/vehicle-coming5.mp3", 1, FX(return vehicleComing(5, rng);)},
      {"Assets/Sound/neffects/vehicle-coming6.mp3", 1, FX(return vehicleComing(6, rng);)},
      {"Assets/Sound/neffects/vehicle-coming7.mp3", 1, FX(return vehicleComing(7, rng);)},
      {"Assets/Sound/neffects/vehicle-coming8.mp3", 1, FX(return vehicleComing(8, rng);)},
      {"Assets/Sound/neffects/wood-click.mp3", 1, FX(return knock(1800, 1200, 0.03, rng);)},
      {"Assets/Sound/neffects/cloud-touch.mp3", 1, FX({
         Buffer c = whoosh(300, 900, 0.25, rng, 0.8);
         mixInto(c, sparkle(0.3, 4, rng), 0.05, 0.4);
         return c;
       })},
      {"Assets/Sound/neffects/piece-wrong-back-spring2.mp3", 1, FX(return boing(330, 140, 0.35);)},
      {"Assets/Sound/neffects/Flag-drop.mp3", 1, FX({
         Buffer w = tone(Wave::Sine, 0.45, glide(2000, 600, 0.45));
         applyGain(w, adsr(0.02, 0.05, 0.7, 0.05, 0.45));
         scale(w, 0.5);
         mixInto(w, thud(70, 0.25, rng), 0.45, 1.0);
         return w;
       })},
      {"Assets/Sound/Games/bubble-pop.mp3", 1, FX(return popSound(900, 300, 0.06, rng);)},
      {"Assets/Sound/Games/button.mp3", 1, FX({
         Buffer b = plop(600, 0.06);
         mixInto(b, knock(2500, 1800, 0.015, rng), 0.0, 0.3);
         return b;
       }),
       -4.0},
      {"Assets/Sound/Games/circle-come.mp3", 1, FX({
         Buffer c = whoosh(600, 1800, 0.3, rng);
         mixInto(c, chime({noteHz(84)}, 0.1, 0.3), 0.25, 0.6);
         return c;
       })},
      {"Assets/Sound/Games/coverbox-open.mp3", 1, FX({
         Buffer c = creak(rng);
         mixInto(c, popSound(700, 250, 0.08, rng), 0.38, 0.9);
         return c;
       })},
      {"Assets/Sound/Games/piece-back.mp3", 1, FX(return boing(300, 180, 0.2);)},
      {"Assets/Sound/Games/piece-put-right.mp3", 1, FX({
         Buffer k = knock(1800, 1200, 0.03, rng);
         mixInto(k, chime({noteHz(79), noteHz(84)}, 0.06, 0.3), 0.03, 0.4);
         return k;
       })},
      {"Assets/Images/Games/Sounds/ending.mp3", 1, FX(return fanfare();)},
      {"Assets/Images/Games/Sounds/fireworks-pop.mp3", 1, FX(return fireworks(rng);)},
      {"Assets/Images/Games/Sounds/star.mp3", 1, FX({
         Buffer s = sparkle(0.5, 8, rng);
         echo(s, 0.09, 0.3, 2);
         return s;
       })},
      {"Assets/Images/Games/Sounds/slide.mp3", 1, FX(return whoosh(500, 1800, 0.22, rng);)},

      // The washing game's own.
      {"Assets/Images/Games/Cleaning/Sounds/appear.mp3", 1,
       FX(return chime({noteHz(79), noteHz(84), noteHz(88)}, 0.06, 0.3, Wave::Triangle);)},
      {"Assets/Images/Games/Cleaning/Sounds/vanish.mp3", 1, FX(return whoosh(2000, 400, 0.35, rng);)},
      {"Assets/Images/Games/Cleaning/Sounds/wind.wav", 1, FX(return windLoop(rng);), -6.0, true},
      {"Assets/Images/Games/Cleaning/Sounds/leaf-detach.mp3", 1, FX(return rustle(rng);)},
      {"Assets/Images/Games/Cleaning/Sounds/sponge-loop.mp3", 2, FX(return spongeLoop(rng);), -6.0},
      {"Assets/Images/Games/Cleaning/Sounds/bubble-pop.mp3", 1, FX(return popSound(1400, 500, 0.05, rng);)},
      {"Assets/Images/Games/Cleaning/Sounds/rain.wav", 2, FX(return rainLoop(rng);), -6.0, true},
      {"Assets/Images/Games/Cleaning/Sounds/sun.wav", 2, FX(return sunLoop(rng);), -8.0, true},
      {"Assets/Images/Games/Cleaning/Sounds/water_fire1.mp3", 1, FX(return sizzle(0.6, rng);)},
      {"Assets/Images/Games/Cleaning/Sounds/water_fire2.mp3", 1, FX(return sizzle(0.55, rng);)},
      {"Assets/Images/Games/Cleaning/Sounds/Star.mp3", 1, FX({
         Buffer s = chime({noteHz(72), noteHz(76), noteHz(79), noteHz(84)}, 0.08, 0.5);
         mixInto(s, sparkle(0.5, 6, rng), 0.3, 0.5);
         echo(s, 0.11, 0.3, 2);
         return s;
       })},

      // The quiz's.
      {"Assets/Images/Games/Education/Sounds/no.mp3", 1, FX({
         Buffer b = tone(Wave::Square, 0.35, constant(150));
         filter(b, FilterType::LowPass, constant(1800), 0.7);
         applyGain(b, adsr(0.01, 0.05, 0.8, 0.06, 0.35));
         return b;
       })},
      {"Assets/Images/Games/Education/Sounds/button.mp3", 1, FX({
         Buffer c = chime({noteHz(84), noteHz(88), noteHz(91), noteHz(96)}, 0.07, 0.4);
         echo(c, 0.1, 0.3, 2);
         return c;
       })},
      {"Assets/Images/Games/Education/Sounds/puzzle-come.mp3", 1, FX(return whoosh(400, 1600, 0.35, rng);)},
      {"Assets/Images/Games/Education/Sounds/puzzle-go.mp3", 1, FX(return whoosh(1600, 400, 0.35, rng);)},
  };
  return list;
}

#undef FX

}  // namespace

// Only appends to tasks; no sound is made here. The base fingerprint is worked out once and shared
// by all the effects.
void addEffectTasks(TaskList& tasks, const Context& ctx) {
  const std::string base = baseFingerprint(ctx);
  for (const Effect& e : effects()) {
    Recipe r;
    r.path = e.path;
    r.version = "fx-" + std::to_string(e.version);
    r.wavLoop = e.wavLoop;
    r.mp3 = Mp3Options{kRate, 96, 4};
    // The entry is copied into the closure, so the task doesn't depend on the loop variable. The
    // generator is created inside, so running make again starts from the same seed.
    r.make = [fx = e]() {
      Rng rng(seedOf(fx.path));
      Buffer b = fx.make(rng);
      if (fx.wavLoop) {
        normalise(b, fx.peakDb);  // no fades: a loop's ends must meet as they are
        return b;
      }
      return finished(std::move(b), fx.peakDb);
    };
    tasks.push_back(recipeTask(std::move(r), base));
  }
}

}  // namespace assetgen::sound
