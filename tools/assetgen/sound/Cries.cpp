// The animals' cries: exactly the animals that have one. Recordings from Tux Paint's stamps (GPL-2+) where
// the animal or a relative that sounds like it is there, ended where the sound ends within 3 s; the others
// synthesised so that a child knows them (a hiss for the snake, a howl for the wolf, the monkey's
// "ooh-ooh-aah-aah" ...). No animal borrows another's recording.
#include <cmath>
#include <filesystem>
#include <numbers>

#include "Animals.h"
#include "engine/core/TextUtil.h"
#include "sound/Loudness.h"
#include "sound/Recipes.h"
#include "sound/SoundModule.h"

namespace assetgen::sound {

namespace fs = std::filesystem;

namespace {

// Turns a table of animals into one MP3 recipe each, made either from a stamp recording or by a
// synthesis function. Recordings are converted by sox, filtered, trimmed and faded; synthesised
// cries layer tones and noise, shape them with filters and gain curves, and mix the pieces at
// offsets in seconds. Both routes end in the same brightening and loudness step. The work sits in
// a lambda inside the recipe, and the random generator is seeded from the animal's name, so the
// order of draws within a synthesis function is part of its sound.
constexpr const char* kStamps = "/usr/share/tuxpaint/stamps/";
constexpr double kLongestCry = 3.0;
constexpr double kPi = std::numbers::pi;
// The spoken names' median loudness: the name and the cry that follows it come at one level.
constexpr double kCryLufs = -17.5;
// A small speaker keeps little below 400 Hz; a cry must not lose more than this through it.
constexpr double kMostLostBelow400Hz = 9.0;

// Level and colour of every cry: overtones for the low ones, then the names' loudness (not their peak).
void finishCry(Buffer& b) {
  // Brightening comes first because it changes the spectrum, and with it the loudness that the
  // next call has to set.
  brighten(b, kMostLostBelow400Hz);
  normaliseLoudness(b, kCryLufs, -1.0);
}

// Filled by position in the table: {"animals/mammals/cats/tiger.ogg", 0, 2.5} means no pitch shift
// and a 2.5 s limit, with no skip.
struct Recording {
  const char* file;      // under the stamps folder
  double semitones = 0;  // sox pitch shift (keeps the length)
  double maxSeconds = kLongestCry;
  double skipSeconds = 0;  // start later into the recording
};

Buffer processRecording(const Recording& r) {
  const std::string source = std::string(kStamps) + r.file;
  if (!fs::exists(source))
    throw SoundError("missing " + source + " (Debian's tuxpaint-stamps-default; tools/setup.sh installs it)");
  // Must outlive readWav below, since its destructor deletes the WAV.
  Scratch scratch("cry");
  const auto wav = scratch.file("c.wav");
  // Float output, since a pitch shift may overshoot full scale before the cry is normalised; no dither
  // (-D), which would only add noise.
  std::vector<std::string> argv = {"sox",       "-V1", "-D", source,           "-r", std::to_string(kRate),
                                   "-c",        "1",   "-e", "floating-point", "-b", "32",
                                   wav.string()};
  // sox counts pitch in cents, so -3.0 semitones is passed as -300. At zero the effect is left out
  // altogether.
  if (r.semitones != 0)
    argv.insert(argv.end(), {"pitch", std::to_string(static_cast<int>(r.semitones * 100))});
  run(argv);
  Buffer b = readWav(wav);
  // The min keeps the erase inside the buffer; a skip longer than the recording leaves it empty.
  if (r.skipSeconds > 0)
    b.erase(b.begin(),
            b.begin() + static_cast<std::ptrdiff_t>(std::min(b.size(), samplesFor(r.skipSeconds))));
  // Some stamps carry a DC offset (the bat's is 3.5 % of its peak) that normalising would raise.
  filter(b, FilterType::HighPass, constant(30), 0.7);
  // Follows the high-pass so that a constant offset is not taken for sound at the quiet ends. The
  // fades come after both cuts, since they must fall on the final ends.
  trimSilence(b, 0.01, 0.01);
  endNaturally(b, r.maxSeconds);
  fadeIn(b, 0.005);
  fadeOut(b, 0.02);
  return b;
}

// ---- synthesised cries -------------------------------------------------------------------------------

Buffer snakeHiss(Rng& rng) {
  Buffer b = whiteNoise(1.0, rng);
  // The high-pass strips the body of the noise, and the moving peak then gives the hiss a
  // direction, from 5500 up to 7000 Hz over its one second.
  filter(b, FilterType::HighPass, constant(3500), 0.7);
  filter(b, FilterType::Peak, ramp(5500, 7000, 1.0), 1.2, 8.0);
  applyGain(b, adsr(0.18, 0.1, 0.8, 0.35, 1.0));
  return b;
}

Buffer chitter(Rng& rng, double band, int bursts, double spacing) {
  Buffer out;
  for (int i = 0; i < bursts; ++i) {
    const double len = rng.range(0.03, 0.055);
    Buffer n = whiteNoise(len, rng);
    filter(n, FilterType::BandPass, constant(band * rng.range(0.85, 1.2)), 3.0);
    Buffer t = tone(Wave::Saw, len, glide(band * 0.6, band * 0.45, len));
    filter(t, FilterType::BandPass, constant(band), 2.0);
    mixInto(n, t, 0.0, 0.8);
    applyGain(n, adsr(0.004, 0.01, 0.6, 0.015, len));
    mixInto(out, n, i * spacing * rng.range(0.8, 1.2), 1.0);
  }
  return out;
}

// Mixes into `out` in place; the returned buffer is a copy, which skunkChitter ignores.
Buffer sniff(Rng& rng, double at, Buffer& out) {
  Buffer s = whiteNoise(0.14, rng);
  filter(s, FilterType::BandPass, glide(900, 1500, 0.14), 2.5);
  applyGain(s, adsr(0.03, 0.03, 0.7, 0.06, 0.14));
  mixInto(out, s, at, 0.9);
  return out;
}

Buffer skunkChitter(Rng& rng) {
  Buffer out = chitter(rng, 2600, 7, 0.085);
  // The chitter is over by 0.667 s at the latest (0.612 s start plus 0.055 s length), so both
  // sniffs come after it.
  sniff(rng, 0.75, out);
  sniff(rng, 0.98, out);
  return out;
}

Buffer caterpillarMunch(Rng& rng) {
  Buffer out;
  for (int i = 0; i < 5; ++i) {
    Buffer crunch;
    // Six knocks start within 46 ms (5 * 0.008 + 0.006), close enough to be heard as one crunch
    // rather than as separate taps.
    for (int k = 0; k < 6; ++k)
      mixInto(crunch, knock(rng.range(1500, 3200), rng.range(2000, 3500), 0.02, rng),
              k * 0.008 + rng.range(0, 0.006), rng.range(0.4, 1.0));
    Buffer bed = whiteNoise(0.07, rng);
    filter(bed, FilterType::BandPass, constant(2200), 1.5);
    applyGain(bed, expDecay(0.002, 0.015));
    mixInto(crunch, bed, 0.0, 0.7);
    mixInto(out, crunch, i * 0.21 + rng.range(0, 0.03), 1.0);
  }
  return out;
}

Buffer crocodileGrowl(Rng& rng) {
  Buffer g = tone(Wave::Saw, 0.95, glide(62, 50, 0.95));
  Buffer n = whiteNoise(0.95, rng);
  filter(n, FilterType::LowPass, constant(700), 0.7);
  mixInto(g, n, 0.0, 0.6);
  // Filters saw and noise together, so both share one dark colour; the 23 Hz tremolo that follows
  // breaks them into a rattle.
  filter(g, FilterType::LowPass, constant(600), 0.9);
  applyGain(g, tremolo(23, 0.7));
  applyGain(g, adsr(0.12, 0.2, 0.8, 0.3, 0.95));
  Buffer snap = knock(1700, 1100, 0.05, rng);
  mixInto(snap, thud(70, 0.12, rng), 0.0, 0.8);
  // The growl lasts 0.95 s, so the jaws shut after a pause of 0.15 s, and louder than the growl.
  mixInto(g, snap, 1.1, 1.6);
  return g;
}

Buffer leopardSaw(Rng& rng) {
  Buffer out;
  for (int i = 0; i < 5; ++i) {
    const double len = 0.2;
    const bool in = i % 2 == 1;  // the rasp alternates breathing in and out
    Buffer g = tone(Wave::Saw, len, glide(in ? 95 : 120, in ? 85 : 90, len));
    Buffer n = whiteNoise(len, rng);
    mixInto(g, n, 0.0, 0.8);
    filter(g, FilterType::BandPass, constant(in ? 500 : 380), 1.2);
    applyGain(g, tremolo(30, 0.8));
    // Zero at the start and full halfway. The power below 1 fattens the curve: a sixth of the way
    // in, the sine is 0.5 but the gain about 0.62. Times past `len` would make the sine negative
    // and the power NaN.
    applyGain(g, [len](double t) { return std::pow(std::sin(kPi * t / len), 0.7); });
    mixInto(out, g, i * 0.3, in ? 0.7 : 1.0);
  }
  return out;
}

Buffer antTicks(Rng& rng) {
  Buffer out;
  // The random gaps add up, so the sixth tick starts between 0.4 and 0.8 s.
  double at = 0;
  for (int i = 0; i < 6; ++i) {
    Buffer c = knock(rng.range(5000, 7000), rng.range(6000, 8000), 0.012, rng);
    filter(c, FilterType::HighPass, constant(3000), 0.7);
    mixInto(out, c, at, 1.0);
    at += rng.range(0.08, 0.16);
  }
  padEnd(out, 0.05);
  return out;
}

// A sine with a faint octave above it, both gliding in step so that they stay exactly an octave
// apart.
Buffer whistleNote(double from, double to, double len) {
  Buffer n = tone(Wave::Sine, len, glide(from, to, len));
  Buffer h = tone(Wave::Sine, len, glide(from * 2, to * 2, len));
  mixInto(n, h, 0.0, 0.15);
  applyGain(n, adsr(0.01, 0.02, 0.8, 0.03, len));
  return n;
}

// The unused Rng& keeps the signature that the Synthesised pointer type requires.
Buffer quailCall(Rng&) {
  Buffer out;
  mixInto(out, whistleNote(2300, 2700, 0.07), 0.0);
  mixInto(out, whistleNote(2000, 2500, 0.11), 0.22);
  mixInto(out, whistleNote(2000, 3100, 0.16), 0.38);
  // The copy keeps source and target apart while `out` is being extended. The phrase ends at 0.54
  // s, so its repeat at 0.85 s follows a pause of 0.31 s.
  Buffer copy = out;
  mixInto(out, copy, 0.85, 0.9);
  return out;
}

Buffer beetleBuzz(Rng& rng) {
  // The pitch wavers between 114 and 126 Hz three times a second.
  Buffer b = tone(Wave::Saw, 0.8, [](double t) { return 120 + 6 * std::sin(2 * kPi * 3 * t); });
  Buffer n = whiteNoise(0.8, rng);
  filter(n, FilterType::BandPass, constant(900), 2.0);
  mixInto(b, n, 0.0, 0.3);
  filter(b, FilterType::BandPass, constant(700), 0.8);
  applyGain(b, tremolo(28, 0.5));
  applyGain(b, adsr(0.08, 0.1, 0.85, 0.2, 0.8));
  return b;
}

Buffer spiderTiptoe(Rng&) {
  Buffer out;
  const double notes[] = {76, 75, 72, 71, 68};
  for (int i = 0; i < 5; ++i) {
    Buffer p = tone(Wave::Triangle, 0.3, constant(noteHz(notes[i])));
    applyGain(p, expDecay(0.002, 0.04));
    filter(p, FilterType::LowPass, constant(2500), 0.7);
    mixInto(out, p, i * 0.17, 1.0);
  }
  // Applied once to the whole run, so the tails of neighbouring notes blend.
  reverb(out, 0.5, 0.35);
  return out;
}

// A saw with a fast waver of 6 % either way, so 330 Hz moves between about 310 and 350 Hz.
Buffer bleat(double hz, double len) {
  Buffer b = tone(Wave::Saw, len, [hz](double t) { return hz * (1 + 0.06 * std::sin(2 * kPi * 7.5 * t)); });
  // Each copy passes its own filter and the results are added, like two vowel formants. Running
  // one signal through both filters in turn would remove most of it, as the bands lie far apart.
  Buffer f1 = b, f2 = b;
  filter(f1, FilterType::BandPass, constant(850), 3.0);
  filter(f2, FilterType::BandPass, constant(2100), 4.0);
  Buffer out = f1;
  mixInto(out, f2, 0.0, 0.6);
  applyGain(out, adsr(0.04, 0.08, 0.8, 0.15, len));
  return out;
}

Buffer pandaBleat(Rng&) {
  Buffer out = bleat(330, 0.45);
  // The first bleat ends at 0.45 s, leaving 0.15 s of silence before this lower, longer one.
  mixInto(out, bleat(300, 0.6), 0.6, 1.0);
  return out;
}

Buffer woodpeckerDrum(Rng& rng) {
  Buffer out;
  // Each gap is 4 % shorter than the one before (0.075, 0.072, 0.0691 ...), so the drumming speeds
  // up and the fifteenth knock falls at about 0.82 s, with its gain down to 0.72.
  double at = 0, gap = 0.075;
  for (int i = 0; i < 15; ++i) {
    mixInto(out, knock(1800, 1200, 0.03, rng), at, 1.0 - 0.02 * i);
    at += gap;
    gap *= 0.96;
  }
  padEnd(out, 0.1);
  return out;
}

Buffer storkClatter(Rng& rng) {
  Buffer out;
  for (int i = 0; i < 26; ++i)
    mixInto(out, knock(rng.range(850, 1100), 700, 0.025, rng), i * 0.055, rng.range(0.7, 1.0));
  // The envelope spans the whole clatter rather than single knocks, and takes its length from the
  // finished buffer because the last knock starts at 1.375 s and rings on.
  applyGain(out, adsr(0.2, 0.1, 1.0, 0.4, lengthOf(out)));
  return out;
}

Buffer cheetahChirp(Rng& rng) {
  Buffer out;
  for (int i = 0; i < 3; ++i) {
    const double len = 0.16;
    const double top = rng.range(1800, 2000);
    // The pitch rises from 1200 Hz to `top` and back within the first 71 % of the chirp, peaking
    // at about 0.057 s. The min then holds it at 1200 Hz; without it the sine would go negative
    // and pull the pitch lower.
    Buffer c = tone(Wave::Sine, len, [top, len](double t) {
      const double x = t / len;
      return 1200 + (top - 1200) * std::sin(kPi * std::min(1.0, x * 1.4));
    });
    Buffer h = tone(Wave::Triangle, len, constant(top / 2));
    mixInto(c, h, 0.0, 0.12);
    applyGain(c, adsr(0.01, 0.03, 0.8, 0.05, len));
    mixInto(out, c, i * 0.42, 1.0);
  }
  return out;
}

// Breath and voice pass the same low-pass separately, so `band` sets how muffled both are. The
// voice drops by a fifth, for example from 110 to 88 Hz.
Buffer grunt(Rng& rng, double hz, double len, double band) {
  Buffer g = whiteNoise(len, rng);
  filter(g, FilterType::LowPass, constant(band), 0.8);
  Buffer v = tone(Wave::Saw, len, glide(hz, hz * 0.8, len));
  filter(v, FilterType::LowPass, constant(band), 0.8);
  mixInto(g, v, 0.0, 0.8);
  applyGain(g, adsr(0.01, 0.04, 0.6, 0.05, len));
  return g;
}

Buffer kangarooCough(Rng& rng) {
  Buffer out;
  // A fresh grunt per cough, so the noise differs each time; 0.13 s of sound every 0.3 s leaves
  // clear gaps.
  for (int i = 0; i < 3; ++i) mixInto(out, grunt(rng, 110, 0.13, 550), i * 0.3, 1.0);
  return out;
}

Buffer rhinoSnort(Rng& rng) {
  Buffer out;
  for (int i = 0; i < 2; ++i) {
    Buffer s = whiteNoise(0.45, rng);
    filter(s, FilterType::BandPass, glide(350, 800, 0.45), 1.2);
    Buffer r = tone(Wave::Saw, 0.45, constant(58));
    filter(r, FilterType::LowPass, constant(300), 0.8);
    // Only the low saw is pulsed, before it joins the breath, so the flutter sits underneath a
    // steady rush of air.
    applyGain(r, tremolo(18, 0.9));
    mixInto(s, r, 0.0, 0.5);
    applyGain(s, adsr(0.02, 0.12, 0.5, 0.2, 0.45));
    mixInto(out, s, i * 0.65, i == 0 ? 1.0 : 0.8);
  }
  return out;
}

Buffer raccoonTrill(Rng& rng) {
  Buffer out;
  for (int i = 0; i < 18; ++i) {
    const double len = 0.03;
    Buffer c = tone(Wave::Triangle, len, glide(2400, 1600, len));
    Buffer n = whiteNoise(len, rng);
    filter(n, FilterType::BandPass, constant(2000), 2.0);
    mixInto(c, n, 0.0, 0.5);
    applyGain(c, adsr(0.003, 0.01, 0.6, 0.01, len));
    // The gain swells over the trill: 0.6 at the first and last notes, nearly 1.0 at notes 8 and
    // 9.
    mixInto(out, c, i * 0.042, 0.6 + 0.4 * std::sin(kPi * i / 17.0));
  }
  Buffer copy = out;
  // The trill ends at 0.744 s, so the softer repeat follows after about 0.2 s.
  mixInto(out, copy, 0.95, 0.8);
  return out;
}

Buffer wolfHowl(Rng& rng) {
  const double len = 2.0;
  const auto pitch = [](double t) {
    // Climbs an octave from 300 to 600 Hz in 0.6 s, then sinks to 450 Hz at 2.0 s. Both branches
    // give 600 Hz at 0.6 s, so the pitch does not jump; change one and the other must follow.
    const double base =
        t < 0.6 ? 300 * std::pow(2.0, t / 0.6) : 600 * std::pow(0.75, std::min(1.0, (t - 0.6) / 1.4));
    return base * (1 + 0.012 * std::sin(2 * kPi * 5.5 * t));
  };
  Buffer b = tone(Wave::Sine, len, pitch);
  Buffer h = tone(Wave::Triangle, len, [pitch](double t) { return pitch(t) * 2; });
  mixInto(b, h, 0.0, 0.12);
  Buffer breath = whiteNoise(len, rng);
  filter(breath, FilterType::BandPass, constant(1200), 1.0);
  mixInto(b, breath, 0.0, 0.03);
  applyGain(b, adsr(0.25, 0.3, 0.85, 0.6, len));
  reverb(b, 0.7, 0.3);
  // The reverb tail runs past the 2 s howl, so it is cut at 2.6 s and the fade after the cut hides
  // the edge. Fading first would have its end cut away.
  truncate(b, 2.6);
  fadeOut(b, 0.3);
  return b;
}

Buffer peacockScream(Rng&) {
  Buffer out;
  const auto call = [](double from, double to, double len) {
    Buffer s = tone(Wave::Saw, len, glide(from, to, len));
    // Copied before `s` is filtered, since the second band needs the full saw.
    Buffer f = s;
    filter(s, FilterType::BandPass, constant(1400), 2.0);
    filter(f, FilterType::BandPass, constant(2800), 3.0);
    mixInto(s, f, 0.0, 0.7);
    applyGain(s, adsr(0.03, 0.05, 0.85, 0.08, len));
    return s;
  };
  mixInto(out, call(650, 1050, 0.32), 0.0);
  // Starts 20 ms before the first call ends and at the pitch that call reached, 1050 Hz, so the
  // two join into one rising and falling cry.
  mixInto(out, call(1050, 620, 0.5), 0.3);
  reverb(out, 0.4, 0.25);
  return out;
}

Buffer hedgehogSnuffle(Rng& rng) {
  Buffer out;
  double at = 0;
  for (int i = 0; i < 9; ++i) {
    const double len = rng.range(0.04, 0.08);
    Buffer p = whiteNoise(len, rng);
    filter(p, FilterType::BandPass, constant(rng.range(1200, 1900)), 4.0);
    applyGain(p, adsr(0.008, 0.01, 0.7, 0.02, len));
    mixInto(out, p, at, rng.range(0.6, 1.0));
    at += rng.range(0.07, 0.14);
  }
  // After the loop `at` already lies one gap past the last snuffle, so the squeak cannot cover it.
  Buffer squeak = whistleNote(3000, 3400, 0.05);
  mixInto(out, squeak, at + 0.05, 0.35);
  return out;
}

Buffer butterflyFlutter(Rng& rng) {
  Buffer f = whiteNoise(0.9, rng);
  filter(f, FilterType::LowPass, constant(900), 0.8);
  // The max silences the negative half of each cycle, leaving 13 separate wing beats a second;
  // squaring makes each one narrower.
  applyGain(f, [](double t) { return std::pow(std::max(0.0, std::sin(2 * kPi * 13 * t)), 2.0); });
  applyGain(f, adsr(0.1, 0.1, 0.8, 0.25, 0.9));
  Buffer c = chime({noteHz(88), noteHz(95)}, 0.12, 0.6);
  mixInto(f, c, 0.55, 0.8);
  return f;
}

Buffer parrotSquawk(Rng& rng) {
  Buffer out;
  const auto squawk = [&rng](double from, double to, double len) {
    // The pitch slides in a straight line while an 8 % wobble runs at 55 Hz, too fast to hear as
    // vibrato, so it comes out as a rasp.
    Buffer s = tone(Wave::Saw, len, [=](double t) {
      return (from + (to - from) * t / len) * (1 + 0.08 * std::sin(2 * kPi * 55 * t));
    });
    Buffer n = whiteNoise(len, rng);
    mixInto(s, n, 0.0, 0.25);
    Buffer f2 = s;
    filter(s, FilterType::BandPass, constant(1700), 2.5);
    filter(f2, FilterType::BandPass, constant(3100), 3.0);
    mixInto(s, f2, 0.0, 0.8);
    applyGain(s, adsr(0.015, 0.04, 0.8, 0.06, len));
    return s;
  };
  mixInto(out, squawk(700, 950, 0.28), 0.0);
  mixInto(out, squawk(950, 650, 0.32), 0.42);
  return out;
}

Buffer goldfishBlub(Rng&) {
  Buffer out;
  for (int i = 0; i < 3; ++i) {
    // Each bubble sweeps higher than the last: 320 to 950 Hz, then 360 to 1030, then 400 to 1110.
    Buffer b = tone(Wave::Sine, 0.07, glide(320 + 40 * i, 950 + 80 * i, 0.07));
    applyGain(b, adsr(0.005, 0.02, 0.7, 0.02, 0.07));
    mixInto(out, b, i * 0.24, 1.0);
  }
  padEnd(out, 0.1);
  return out;
}

Buffer lobsterSnaps(Rng& rng) {
  Buffer out;
  for (int i = 0; i < 3; ++i) {
    Buffer s = knock(3200, 2100, 0.03, rng);
    // Takes the low thump out of the knock so that a dry click remains.
    filter(s, FilterType::HighPass, constant(1200), 0.7);
    mixInto(out, s, i * 0.28, 1.0);
  }
  padEnd(out, 0.1);
  return out;
}

Buffer snailSlurp(Rng& rng) {
  Buffer s = whiteNoise(1.0, rng);
  filter(s, FilterType::BandPass, glide(400, 1500, 1.0), 5.0);
  // The absolute value doubles the 3.5 Hz sine to seven swells a second. The gain stays between
  // 0.5 and 1, so the slurp pulses without breaking up.
  applyGain(s, [](double t) { return 0.5 + 0.5 * std::pow(std::fabs(std::sin(2 * kPi * 3.5 * t)), 3.0); });
  applyGain(s, adsr(0.15, 0.2, 0.8, 0.3, 1.0));
  scale(s, 3.0);
  return s;
}

Buffer turtleHmph(Rng& rng) {
  Buffer p = grunt(rng, 105, 0.35, 600);
  Buffer breath = whiteNoise(0.35, rng);
  filter(breath, FilterType::LowPass, constant(900), 0.7);
  // As long as the grunt but slower to rise and fall, so the breath is still heard as the voice
  // fades.
  applyGain(breath, adsr(0.03, 0.1, 0.5, 0.15, 0.35));
  mixInto(p, breath, 0.0, 0.6);
  padEnd(p, 0.1);
  return p;
}

// Giraffes are nearly silent (the stamp's recording is silence); they hum softly at night.
Buffer giraffeHum(Rng& rng) {
  const double len = 1.3;
  Buffer h = tone(Wave::Saw, len, [](double t) { return 92 * (1 + 0.03 * std::sin(2 * kPi * 4 * t)); });
  filter(h, FilterType::LowPass, constant(450), 1.5);
  filter(h, FilterType::Peak, constant(250), 2.0, 8.0);
  applyGain(h, adsr(0.2, 0.2, 0.8, 0.4, len));
  Buffer snort = whiteNoise(0.2, rng);
  filter(snort, FilterType::BandPass, constant(700), 1.5);
  applyGain(snort, adsr(0.02, 0.05, 0.6, 0.1, 0.2));
  // Placed from `len`, so the snort stays 0.05 s behind the hum if its length changes.
  mixInto(h, snort, len + 0.05, 0.7);
  return h;
}

// A monkey's excited "ooh-ooh-aah-aah": hoots that climb and quicken into open, screechy barks. A voice
// (saw with a little roughness) through two vowel formants that slide from "oo" to "ah" within each call.
Buffer monkeyChatter(Rng& rng) {
  // `openness` runs from 0 for a closed hoot to 1 for a bark and drives the pitch climb, the noise
  // and where the formants start. At 560 Hz and 0.8 the pitch rises by 28 % to about 717 Hz.
  const auto call = [&rng](double hz, double len, double openness) {
    Buffer v = tone(Wave::Saw, len, [=](double t) {
      return hz * (1 + 0.35 * openness * t / len) * (1 + 0.03 * std::sin(2 * kPi * 31 * t));
    });
    Buffer rough = whiteNoise(len, rng);
    mixInto(v, rough, 0.0, 0.15 + 0.2 * openness);
    Buffer f1 = v, f2 = v;
    // "oo" (300 / 800 Hz) opens to "ah" (900 / 1400 Hz) as the call goes on; the open calls start open.
    const double start1 = 300 + 450 * openness, start2 = 800 + 450 * openness;
    filter(f1, FilterType::BandPass, ramp(start1, 900, len), 4.0);
    filter(f2, FilterType::BandPass, ramp(start2, 1400, len), 5.0);
    mixInto(f1, f2, 0.0, 0.8);
    applyGain(f1, adsr(0.02, 0.04, 0.8, 0.05, len));
    return f1;
  };
  Buffer out;
  double at = 0, gap = 0.26;
  const double hoots[][2] = {{330, 0.0}, {370, 0.1}, {420, 0.2}, {470, 0.3}, {560, 0.8},
                             {620, 0.9}, {680, 1.0}, {700, 1.0}, {650, 1.0}};
  for (const auto& h : hoots) {
    const double len = h[1] > 0.5 ? 0.13 : 0.18;
    mixInto(out, call(h[0] * rng.range(0.97, 1.03), len, h[1]), at, 0.8 + 0.25 * h[1]);
    at += gap;
    // The gaps shrink by a tenth from 0.26 s down to the floor of 0.15 s. The calls never overlap:
    // the last 0.18 s hoot is followed by a gap of about 0.19 s, and the barks last 0.13 s.
    gap = std::max(0.15, gap * 0.9);
  }
  reverb(out, 0.45, 0.18);
  return out;
}

// A nightingale's song: slow, swelling whistles ("piu ... piu ... piu"), then a fast rich trill ("chook
// chook"), then a bubbling run of notes up high.
Buffer nightingaleSong(Rng& rng) {
  Buffer out;
  // `at` runs through all three parts, so lengthening one moves the rest. The trill starts at 1.2
  // s and the run at 1.93 s; the run ends by 2.815 s before reverb, just inside kLongestCry.
  double at = 0;
  for (int i = 0; i < 4; ++i) {
    Buffer w = whistleNote(1650, 1500, 0.22);
    // The gain climbs from 0.45 to 0.99 over the four whistles, which makes the swell.
    mixInto(out, w, at, 0.45 + 0.18 * i);
    at += 0.3;
  }
  for (int i = 0; i < 10; ++i) {
    const double len = 0.045;
    Buffer c = tone(Wave::Triangle, len, glide(2600, 1700, len));
    Buffer buzz = whiteNoise(len, rng);
    filter(buzz, FilterType::BandPass, constant(3000), 2.5);
    mixInto(c, buzz, 0.0, 0.35);
    filter(c, FilterType::LowPass, constant(6000), 0.7);
    applyGain(c, adsr(0.003, 0.01, 0.7, 0.012, len));
    mixInto(out, c, at, 0.9);
    at += 0.065;
  }
  at += 0.08;
  for (int i = 0; i < 12; ++i) {
    const double from = rng.range(3200, 4600), len = rng.range(0.035, 0.06);
    mixInto(out, whistleNote(from, from * rng.range(0.75, 1.25), len), at, 0.8);
    at += len + 0.015;
  }
  reverb(out, 0.5, 0.2);
  return out;
}

// The ostrich booms: deep, hollow calls (the rhea stamp's recording is silence).
Buffer ostrichBoom(Rng& rng) {
  Buffer out;
  const double lens[] = {0.3, 0.3, 0.8};
  double at = 0;
  for (double len : lens) {
    Buffer b = tone(Wave::Sine, len, glide(135, 105, len));
    Buffer o = tone(Wave::Triangle, len, glide(270, 210, len));
    mixInto(b, o, 0.0, 0.25);
    Buffer n = whiteNoise(len, rng);
    filter(n, FilterType::LowPass, constant(300), 0.8);
    mixInto(b, n, 0.0, 0.2);
    applyGain(b, adsr(0.05, 0.1, 0.8, 0.12, len));
    mixInto(out, b, at, 1.0);
    // A fixed pause after each boom, whatever its length: they start at 0, 0.48 and 0.96 s, and
    // the long last one ends at 1.76 s.
    at += len + 0.18;
  }
  return out;
}

using Synthesised = Buffer (*)(Rng&);

// One row of the table; a non-null `synth` decides which of the two sources is used.
struct Cry {
  const char* animal;
  Recording recording;  // used when `synth` is null
  Synthesised synth = nullptr;
};

Cry tux(const char* animal, Recording r) {
  return Cry{animal, r, nullptr};
}
// The recording is a mere filler here, because addCryTasks reads it just when `synth` is null.
Cry synth(const char* animal, Synthesised s) {
  return Cry{animal, Recording{""}, s};
}

// Every animal that has a cry, and only those: the quiz decides its animals by which files exist.
const std::vector<Cry>& cries() {
  // Built on the first call and kept for the whole run. Names must stay distinct when lowercased,
  // since that form becomes the file name.
  static const std::vector<Cry> list = {
      tux("Bat", {"seasonal/halloween/bat_left.ogg"}),
      tux("Bear", {"animals/mammals/bears/bear.ogg"}),
      synth("Snake", snakeHiss),
      synth("Monkey", monkeyChatter),
      synth("Skunk", skunkChitter),
      tux("Frog", {"animals/amphibians/frog.ogg"}),
      tux("Deer", {"animals/mammals/deer/deer.ogg"}),
      synth("Nightingale", nightingaleSong),
      tux("Tiger", {"animals/mammals/cats/tiger.ogg", 0, 2.5}),
      tux("Chimpanzee", {"animals/mammals/apes/chimp.ogg"}),
      synth("Caterpillar", caterpillarMunch),
      synth("Crocodile", crocodileGrowl),
      synth("Leopard", leopardSaw),
      tux("Squirrel", {"animals/mammals/rodents/squirrel.ogg"}),
      synth("Ant", antTicks),
      tux("Owl", {"animals/birds/owl.ogg"}),
      synth("Quail", quailCall),
      synth("Beetle", beetleBuzz),
      synth("Spider", spiderTiptoe),
      synth("Panda", pandaBleat),
      tux("Koala", {"animals/marsupials/koala.ogg"}),
      tux("Crow", {"animals/birds/crow.ogg"}),
      synth("Woodpecker", woodpeckerDrum),
      tux("Gorilla", {"animals/mammals/apes/gorilla.ogg"}),
      tux("Hippopotamus", {"animals/mammals/hippopotamus.ogg"}),
      synth("Stork", storkClatter),
      synth("Cheetah", cheetahChirp),
      tux("Grasshopper", {"animals/insects/grasshopper.ogg"}),
      tux("Vulture", {"animals/birds/vulture.ogg"}),
      synth("Giraffe", giraffeHum),
      tux("Elephant", {"animals/mammals/elephant.ogg"}),
      synth("Kangaroo", kangarooCough),
      synth("Rhinoceros", rhinoSnort),
      tux("Zebra", {"animals/mammals/equines/zebra.ogg"}),
      synth("Raccoon", raccoonTrill),
      tux("Bee", {"animals/insects/bee.ogg", 0, 2.0}),
      synth("Wolf", wolfHowl),
      synth("Peacock", peacockScream),
      synth("Hedgehog", hedgehogSnuffle),
      tux("Fox", {"animals/mammals/dogs/fox.ogg"}),
      synth("Butterfly", butterflyFlutter),
      tux("Buffalo", {"animals/mammals/bovines/bison.ogg"}),
      tux("Yak", {"animals/mammals/bovines/bull.ogg", -3.0}),
      tux("Camel", {"animals/mammals/camel/dromedary.ogg"}),
      tux("Cat", {"seasonal/halloween/blackcat.ogg"}),
      tux("Chicken", {"animals/birds/hen.ogg"}),
      tux("Cow", {"animals/mammals/bovines/cow.ogg"}),
      tux("Dog", {"animals/mammals/dogs/dog.ogg"}),
      tux("Donkey", {"animals/mammals/equines/donkey.ogg"}),
      tux("Duck", {"animals/birds/duck.ogg"}),
      tux("Goat", {"animals/mammals/bovines/goat.ogg"}),
      tux("Horse", {"animals/mammals/equines/horse.ogg"}),
      tux("Mouse", {"animals/mammals/rodents/mouse.ogg"}),
      synth("Ostrich", ostrichBoom),
      synth("Parrot", parrotSquawk),
      tux("Pig", {"animals/mammals/pig.ogg"}),
      tux("Rabbit", {"animals/mammals/rodents/rabbit.ogg"}),
      tux("Reindeer", {"animals/mammals/deer/caribou.ogg"}),
      tux("Sheep", {"animals/mammals/bovines/sheep.ogg"}),
      tux("Turkey", {"animals/birds/turkey.ogg"}),
      tux("Dolphin", {"animals/mammals/aquatic/dolphin.ogg"}),
      synth("Goldfish", goldfishBlub),
      tux("Lion", {"animals/mammals/cats/lion.ogg"}),
      synth("Lobster", lobsterSnaps),
      tux("Penguin", {"animals/birds/penguin.ogg"}),
      tux("Seal", {"animals/mammals/aquatic/sea_lion.ogg"}),
      synth("Snail", snailSlurp),
      synth("Turtle", turtleHmph),
      tux("Whale", {"animals/mammals/aquatic/whale.ogg"}),
  };
  return list;
}

}  // namespace

// Adds one task per table row. The loop itself makes no sound; it stores how to make it, and
// missing stamps show up when the recipe's function runs.
void addCryTasks(TaskList& tasks, const Context& ctx) {
  const std::string base = baseFingerprint(ctx);
  for (const Cry& cry : cries()) {
    const std::string path = "Assets/Sound/Sounds/" + eng::toLower(cry.animal) + ".mp3";
    Recipe r;
    r.path = path;
    r.mp3 = Mp3Options{kRate, 96, 4};
    if (cry.synth) {
      // Holds the animal's name but nothing of the function's content, so after a change to a
      // synthesis function this string stays the same unless its number is raised by hand.
      r.version = std::string("cry-synth-2|") + cry.animal;
      // The function pointer and seed are copied in, so the result does not depend on the order in
      // which the tasks run.
      r.make = [fn = cry.synth, s = seedOf(cry.animal)]() {
        Rng rng(s);
        Buffer b = fn(rng);
        // Cut to length first, then fade the new ends, then set the level, so that loudness is
        // measured on what is finally heard.
        endNaturally(b, kLongestCry);
        fadeIn(b, 0.003);
        fadeOut(b, 0.02);
        finishCry(b);
        return b;
      };
    } else {
      const Recording rec = cry.recording;
      // Spells out every field of the recording, so changing a file, pitch, limit or skip in the
      // table changes the string without touching its number.
      r.version = std::string("cry-tux-3|") + rec.file + "|" + std::to_string(rec.semitones) + "|" +
                  std::to_string(rec.maxSeconds) + "|" + std::to_string(rec.skipSeconds);
      r.make = [rec]() {
        // Already cut and faded by processRecording, so the shared level step is all that remains.
        Buffer b = processRecording(rec);
        finishCry(b);
        return b;
      };
    }
    tasks.push_back(recipeTask(std::move(r), base));
  }
}

}  // namespace assetgen::sound
