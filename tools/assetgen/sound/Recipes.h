// Sound shapes shared by the effects and the synthesised cries: pops, knocks, plops, chimes, whooshes.
#pragma once
#include <vector>

#include "sound/Synth.h"

namespace assetgen::sound {

// A sine that drops in pitch with a short noise tick on top: balloons and bubbles.
Buffer popSound(double fromHz, double toHz, double seconds, Rng& rng);
// A knock of band-passed noise with a short ping: wood, beaks, bills.
Buffer knock(double bandHz, double pingHz, double seconds, Rng& rng);
// A soft round tap with a little downward pitch bend: buttons and touches.
Buffer plop(double hz, double seconds);
// Notes (Hz) one after another, each ringing on; `step` seconds apart.
Buffer chime(const std::vector<double>& notes, double step, double ring, Wave wave = Wave::Sine);
// Noise through a band-pass that sweeps from one frequency to another, swelling and fading.
Buffer whoosh(double fromHz, double toHz, double seconds, Rng& rng, double q = 1.5);
// A spring: a tone bending down with a fast wobble.
Buffer boing(double fromHz, double toHz, double seconds);
// A low thud: a decaying sine with a touch of low noise.
Buffer thud(double hz, double seconds, Rng& rng);
// Equal-tempered pitch of a MIDI note number.
double noteHz(double midi);

}  // namespace assetgen::sound
