// A small synthesiser for the generated effects, cries and loops: oscillators, seeded noise, envelopes,
// biquad filters with swept parameters, echo and reverb, all on mono float buffers.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen::sound {

constexpr int kRate = 44100;

// Mono samples at kRate unless a function says otherwise; nominal range -1..1.
using Buffer = std::vector<float>;
// A parameter that may change over the sound's time in seconds.
using Curve = std::function<double(double t)>;

// Every random choice comes from one of these, seeded per sound, so a rebuild gives the same bytes.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t next();
  double uniform();                    // [0, 1)
  double range(double lo, double hi);  // [lo, hi)
  float bipolar() { return static_cast<float>(uniform() * 2.0 - 1.0); }

 private:
  uint64_t state_;
};

// A stable seed from a name, so each sound keeps its own randomness whatever else changes.
uint64_t seedOf(const std::string& name);

enum class Wave { Sine, Square, Saw, Triangle };

size_t samplesFor(double seconds, int rate = kRate);
double lengthOf(const Buffer& b, int rate = kRate);

Curve constant(double v);
// Straight line from a to b over `seconds`, then held at b.
Curve ramp(double a, double b, double seconds);
// Exponential glide (musical for pitch) from a to b over `seconds`, then held.
Curve glide(double a, double b, double seconds);

// Band-limited enough for short effects: naive shapes smoothed by a gentle low-pass where it matters.
Buffer tone(Wave wave, double seconds, const Curve& freq, double duty = 0.5);
Buffer whiteNoise(double seconds, Rng& rng);
Buffer pinkNoise(double seconds, Rng& rng);

// Envelopes return gain curves in 0..1.
Curve adsr(double attack, double decay, double sustain, double release, double total);
Curve expDecay(double attack, double halfLife);
// Slow amplitude wobble: 1 - depth/2 + depth/2 * sin.
Curve tremolo(double rate, double depth);

void applyGain(Buffer& b, const Curve& gain);
void scale(Buffer& b, double gain);

enum class FilterType { LowPass, HighPass, BandPass, Peak };
// Runs a biquad whose cutoff (and Q) follow curves over time; coefficients are refreshed every 16 samples.
void filter(Buffer& b, FilterType type, const Curve& freq, double q, double gainDb = 0.0, int rate = kRate);

// Adds src into dst starting at `atSeconds`, growing dst when needed.
void mixInto(Buffer& dst, const Buffer& src, double atSeconds, double gain = 1.0);
Buffer concat(const std::vector<Buffer>& parts);

void echo(Buffer& b, double delaySeconds, double feedback, int repeats);
// A compact Schroeder reverb (four combs, two all-passes); `wet` mixes it in.
void reverb(Buffer& b, double roomSize, double wet);

void fadeIn(Buffer& b, double seconds, int rate = kRate);
void fadeOut(Buffer& b, double seconds, int rate = kRate);
void padEnd(Buffer& b, double seconds, int rate = kRate);
void padStart(Buffer& b, double seconds, int rate = kRate);
// Scales so that the peak sits at `peakDb` dBFS; silence is left alone.
void normalise(Buffer& b, double peakDb);
// Cuts leading and trailing samples below `threshold` (linear), keeping `keepSeconds` of lead-in/out.
void trimSilence(Buffer& b, double threshold, double keepSeconds, int rate = kRate);
void truncate(Buffer& b, double maxSeconds, int rate = kRate);
// Folds the last `crossfadeSeconds` over the start with an equal-power crossfade, so the buffer loops
// without a seam: its last sample leads into its first as if the sound went on.
void makeLoop(Buffer& b, double crossfadeSeconds);
// Catmull-Rom resampling: ample for speech and recordings at these rates.
Buffer resample(const Buffer& b, int fromRate, int toRate);
// Pitch shift by playback-rate change (length changes too), as a tape would.
Buffer varispeed(const Buffer& b, double semitones);

double peakOf(const Buffer& b);
double rmsOf(const Buffer& b);

}  // namespace assetgen::sound
