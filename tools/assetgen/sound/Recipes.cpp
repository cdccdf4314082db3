// Shared sound shapes; see Recipes.h.
#include "sound/Recipes.h"

#include <cmath>
#include <numbers>

namespace assetgen::sound {

// Builds short effects from the synthesiser's tones and noise, shaping each with decay curves,
// filters or both, and often mixing in a quieter second layer. Recipes that take an Rng advance
// the caller's generator, so the order of calls decides the noise each one gets. Pitches are in
// Hz; noteHz converts from MIDI numbers, where 12 steps double the frequency: 69 gives 440 and 81
// gives 880.
double noteHz(double midi) {
  return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

Buffer popSound(double fromHz, double toHz, double seconds, Rng& rng) {
  // The pitch arrives after 80 % of the length and holds there.
  Buffer b = tone(Wave::Sine, seconds, glide(fromHz, toHz, seconds * 0.8));
  applyGain(b, expDecay(0.002, seconds / 4));
  Buffer tick = whiteNoise(0.012, rng);
  filter(tick, FilterType::HighPass, constant(2500), 0.7);
  applyGain(tick, expDecay(0.0005, 0.003));
  mixInto(b, tick, 0.0, 0.6);
  fadeOut(b, 0.01);
  return b;
}

Buffer knock(double bandHz, double pingHz, double seconds, Rng& rng) {
  Buffer b = whiteNoise(seconds, rng);
  filter(b, FilterType::BandPass, constant(bandHz), 4.0);
  // The second pass narrows the band further; the gain of 3 below makes up for the noise removed.
  filter(b, FilterType::BandPass, constant(bandHz), 2.0);
  applyGain(b, expDecay(0.0008, seconds / 6));
  scale(b, 3.0);
  Buffer ping = tone(Wave::Sine, 0.012, constant(pingHz));
  applyGain(ping, expDecay(0.0005, 0.003));
  mixInto(b, ping, 0.0, 0.5);
  return b;
}

Buffer plop(double hz, double seconds) {
  Buffer b = tone(Wave::Sine, seconds, glide(hz * 1.5, hz, seconds * 0.35));
  // Both layers fall by the same ratio in the same time, so this one stays exactly an octave
  // above.
  Buffer h = tone(Wave::Sine, seconds, glide(hz * 3.0, hz * 2.0, seconds * 0.35));
  mixInto(b, h, 0.0, 0.25);
  applyGain(b, expDecay(0.003, seconds / 5));
  fadeOut(b, 0.008);
  return b;
}

Buffer chime(const std::vector<double>& notes, double step, double ring, Wave wave) {
  Buffer out;
  double at = 0;
  for (double hz : notes) {
    Buffer n = tone(wave, ring, constant(hz));
    Buffer bell = tone(Wave::Sine, ring, constant(hz * 2.76));
    applyGain(bell, expDecay(0.001, ring / 12));
    mixInto(n, bell, 0.0, 0.2);
    // The bell layer is already mixed in, so it gets this decay on top of its own and dies well
    // before the note.
    applyGain(n, expDecay(0.004, ring / 5));
    fadeOut(n, 0.02);
    mixInto(out, n, at, 0.5);
    at += step;
  }
  return out;
}

Buffer whoosh(double fromHz, double toHz, double seconds, Rng& rng, double q) {
  Buffer b = whiteNoise(seconds, rng);
  filter(b, FilterType::BandPass, glide(fromHz, toHz, seconds), q);
  filter(b, FilterType::BandPass, glide(fromHz, toHz, seconds), q);
  // The half sine starts and ends near zero, so no fade is needed.
  applyGain(b, [seconds](double t) { return std::pow(std::sin(std::numbers::pi * t / seconds), 1.5); });
  return b;
}

Buffer boing(double fromHz, double toHz, double seconds) {
  const Curve base = glide(fromHz, toHz, seconds);
  Buffer b = tone(Wave::Triangle, seconds, [base](double t) {
    // The wobble starts at up to 12 % of the pitch and shrinks to about 0.6 % after half a second.
    return base(t) * (1.0 + 0.12 * std::exp(-t * 6) * std::sin(2 * std::numbers::pi * 22 * t));
  });
  applyGain(b, expDecay(0.003, seconds / 3));
  filter(b, FilterType::LowPass, constant(3000), 0.7);
  fadeOut(b, 0.02);
  return b;
}

Buffer thud(double hz, double seconds, Rng& rng) {
  Buffer b = tone(Wave::Sine, seconds, glide(hz * 1.8, hz, 0.04));
  Buffer n = whiteNoise(seconds, rng);
  filter(n, FilterType::LowPass, constant(400), 0.8);
  mixInto(b, n, 0.0, 0.5);
  applyGain(b, expDecay(0.002, seconds / 5));
  fadeOut(b, 0.01);
  return b;
}

}  // namespace assetgen::sound
