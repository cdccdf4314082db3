// The synthesiser's building blocks; see Synth.h.
#include "sound/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen::sound {

namespace {
// Generates and shapes mono float sample buffers. Generators return a new buffer, while most other
// steps edit theirs in place, so a sound is built by calling them in sequence. Curves map seconds
// to a value and drive pitch, gain and filter frequency. Functions without a rate argument work at
// kRate; for a buffer at another rate, pass that rate to each call that accepts one. Nothing here
// clips, so mixed layers may pass full scale until they are scaled or normalised.
constexpr double kTwoPi = 2.0 * std::numbers::pi;
}

// The state steps by a fixed odd constant and the result is scrambled from it; unsigned
// wrap-around is part of the method.
uint64_t Rng::next() {
  // splitmix64: tiny, fast and the same on every platform.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and scales them to 0 up to but not
// including 1.
double Rng::uniform() {
  return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::range(double lo, double hi) {
  return lo + (hi - lo) * uniform();
}

// FNV-1a over the bytes. The unsigned char matters: a sign-extended byte above 127 would give
// another hash. baseFingerprint uses this too, so changing it alters fingerprints as well as
// seeds.
uint64_t seedOf(const std::string& name) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char ch : name) h = (h ^ ch) * 0x100000001b3ull;
  return h;
}

// Rounds to the nearest sample: 0.003 s at 22050 Hz is 66.15, so 66. Zero or negative times give 0
// and never reach the unsigned cast.
size_t samplesFor(double seconds, int rate) {
  return seconds <= 0 ? 0 : static_cast<size_t>(std::llround(seconds * rate));
}

double lengthOf(const Buffer& b, int rate) {
  return static_cast<double>(b.size()) / rate;
}

Curve constant(double v) {
  return [v](double) { return v; };
}

// Testing the end first also keeps a zero length from dividing by zero.
Curve ramp(double a, double b, double seconds) {
  return [=](double t) { return t >= seconds ? b : a + (b - a) * (t / seconds); };
}

// Moves by equal ratios in equal times, as pitch is heard: 400 to 100 over 1 s passes 200 at the
// half-way point. Both ends must be non-zero and of the same sign.
Curve glide(double a, double b, double seconds) {
  return [=](double t) { return t >= seconds ? b : a * std::pow(b / a, t / seconds); };
}

// Phase is counted in cycles and accumulated sample by sample, so a changing frequency bends the
// wave without jumps.
Buffer tone(Wave wave, double seconds, const Curve& freq, double duty) {
  Buffer out(samplesFor(seconds));
  double phase = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0.0;
    switch (wave) {
      case Wave::Sine:
        v = std::sin(kTwoPi * phase);
        break;
      case Wave::Square:
        v = phase < duty ? 1.0 : -1.0;
        break;
      case Wave::Saw:
        v = 2.0 * phase - 1.0;
        break;
      case Wave::Triangle:
        v = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
        break;
    }
    out[i] = static_cast<float>(v);
    phase += freq(t) / kRate;
    // The wave shapes above need the phase in 0 to 1.
    phase -= std::floor(phase);
  }
  // These two waves have hard edges; the low-pass softens their harsh top.
  if (wave == Wave::Square || wave == Wave::Saw) filter(out, FilterType::LowPass, constant(9000), 0.7);
  return out;
}

Buffer whiteNoise(double seconds, Rng& rng) {
  Buffer out(samplesFor(seconds));
  for (auto& s : out) s = rng.bipolar();
  return out;
}

Buffer pinkNoise(double seconds, Rng& rng) {
  // Paul Kellet's economy filter: close to -3 dB/octave across the audible band.
  Buffer out(samplesFor(seconds));
  // Three leaky sums with long, medium and short memory, which together tilt the noise towards the
  // low end.
  double b0 = 0, b1 = 0, b2 = 0;
  for (auto& s : out) {
    const double w = rng.bipolar();
    b0 = 0.99765 * b0 + w * 0.0990460;
    b1 = 0.96300 * b1 + w * 0.2965164;
    b2 = 0.57000 * b2 + w * 1.0526913;
    s = static_cast<float>((b0 + b1 + b2 + w * 0.1848) * 0.25);
  }
  return out;
}

// With attack 0.1, decay 0.1, sustain 0.5, release 0.2 and total 1, the gain is 0.75 at 0.15 s and
// 0.25 at 0.9 s. Attack plus decay should end before the release starts, or the level jumps.
// Stages of zero length are skipped without dividing.
Curve adsr(double attack, double decay, double sustain, double release, double total) {
  return [=](double t) {
    if (t < 0) return 0.0;
    if (t < attack) return t / attack;
    if (t < attack + decay) return 1.0 - (1.0 - sustain) * (t - attack) / decay;
    const double relStart = total - release;
    if (t < relStart) return sustain;
    if (t >= total) return 0.0;
    return sustain * (1.0 - (t - relStart) / release);
  };
}

// Halves every halfLife after the attack: with 0.002 and 0.1 it is 0.5 at 0.102 s and 0.25 at
// 0.202 s. It never quite reaches zero, hence the fadeOut that often follows.
Curve expDecay(double attack, double halfLife) {
  return [=](double t) {
    if (t < 0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp2(-(t - attack) / halfLife);
  };
}

// Swings between 1 - depth and 1, so it never boosts: depth 0.4 gives 0.6 to 1.
Curve tremolo(double rate, double depth) {
  return [=](double t) { return 1.0 - depth * 0.5 + depth * 0.5 * std::sin(kTwoPi * rate * t); };
}

void applyGain(Buffer& b, const Curve& gain) {
  for (size_t i = 0; i < b.size(); ++i)
    b[i] = static_cast<float>(b[i] * gain(static_cast<double>(i) / kRate));
}

void scale(Buffer& b, double gain) {
  for (auto& s : b) s = static_cast<float>(s * gain);
}

// The frequency curve is read every 16 samples to save work, while the sample history carries over
// so a sweep stays continuous. gainDb affects only Peak.
void filter(Buffer& b, FilterType type, const Curve& freq, double q, double gainDb, int rate) {
  // RBJ cookbook biquads, direct form I in double precision.
  double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  // Divided by 40, not 20, because Peak applies this factor twice at its centre, once above and
  // once below the fraction.
  const double amp = std::pow(10.0, gainDb / 40.0);
  for (size_t i = 0; i < b.size(); ++i) {
    if (i % 16 == 0) {
      // Keeps the frequency above zero and below half the rate, where the formulas hold.
      const double f = std::clamp(freq(static_cast<double>(i) / rate), 10.0, rate * 0.45);
      const double w0 = kTwoPi * f / rate;
      const double cw = std::cos(w0);
      const double alpha = std::sin(w0) / (2.0 * q);
      double a0 = 1;
      switch (type) {
        case FilterType::LowPass:
          b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
          break;
        case FilterType::HighPass:
          b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
          break;
        case FilterType::BandPass:  // constant 0 dB peak gain
          b0 = alpha, b1 = 0, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
          break;
        case FilterType::Peak:
          b0 = 1 + alpha * amp, b1 = -2 * cw, b2 = 1 - alpha * amp, a0 = 1 + alpha / amp, a1 = -2 * cw,
          a2 = 1 - alpha / amp;
          break;
      }
      b0 /= a0, b1 /= a0, b2 /= a0, a1 /= a0, a2 /= a0;
    }
    const double x0 = b[i];
    const double y0 = b0 * x0 + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // Older values shift first; the other order would overwrite them.
    x2 = x1, x1 = x0, y2 = y1, y1 = y0;
    b[i] = static_cast<float>(y0);
  }
}

// Grows dst when src runs past its end and never shortens it: 0.5 s mixed at 0.8 s into a 1 s
// buffer gives 1.3 s. The two must be different buffers.
void mixInto(Buffer& dst, const Buffer& src, double atSeconds, double gain) {
  const size_t at = samplesFor(atSeconds);
  if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[at + i] += static_cast<float>(src[i] * gain);
}

Buffer concat(const std::vector<Buffer>& parts) {
  Buffer out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

void echo(Buffer& b, double delaySeconds, double feedback, int repeats) {
  const size_t d = samplesFor(delaySeconds);
  if (d == 0) return;
  // Repeats are taken from this copy, so echoes are not echoed again. Feedback 0.5 gives 0.5,
  // 0.25, 0.125.
  const Buffer dry = b;
  b.resize(dry.size() + d * static_cast<size_t>(repeats), 0.0f);
  double g = feedback;
  for (int r = 1; r <= repeats; ++r, g *= feedback) {
    const size_t off = d * static_cast<size_t>(r);
    for (size_t i = 0; i < dry.size(); ++i) b[off + i] += static_cast<float>(dry[i] * g);
  }
}

// Four comb filters side by side build the decaying echoes, then two all-passes in a row blur
// them. The buffer grows by the tail, and the dry sound stays at full level.
void reverb(Buffer& b, double roomSize, double wet) {
  static constexpr int kCombs[4] = {1557, 1617, 1491, 1422};
  static constexpr int kAllPasses[2] = {225, 556};
  const size_t tail = samplesFor(0.4 + roomSize);
  Buffer in = b;
  in.resize(b.size() + tail, 0.0f);
  Buffer acc(in.size(), 0.0f);
  // Ranges from 0.7 to 0.98; it must stay below 1 or the echoes would never die away.
  const double fb = 0.7 + 0.28 * std::clamp(roomSize, 0.0, 1.0);
  for (int c : kCombs) {
    std::vector<double> line(static_cast<size_t>(c), 0.0);
    size_t pos = 0;
    double damp = 0.0;
    for (size_t i = 0; i < in.size(); ++i) {
      const double out = line[pos];
      // Smoothing inside the loop makes each pass duller than the last.
      damp = out * 0.6 + damp * 0.4;
      line[pos] = in[i] + damp * fb;
      acc[i] += static_cast<float>(out * 0.25);
      pos = (pos + 1) % line.size();
    }
  }
  for (int a : kAllPasses) {
    std::vector<double> line(static_cast<size_t>(a), 0.0);
    size_t pos = 0;
    for (auto& s : acc) {
      const double buf = line[pos];
      const double x = s;
      line[pos] = x + buf * 0.5;
      s = static_cast<float>(buf - x);
      pos = (pos + 1) % line.size();
    }
  }
  b.resize(in.size(), 0.0f);
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<float>(b[i] + acc[i] * wet);
}

void fadeIn(Buffer& b, double seconds, int rate) {
  const size_t n = std::min(b.size(), samplesFor(seconds, rate));
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<float>(b[i] * static_cast<double>(i) / n);
}

// Counts back from the end, so the final sample becomes exactly zero. A buffer shorter than the
// fade is faded over its whole length.
void fadeOut(Buffer& b, double seconds, int rate) {
  const size_t n = std::min(b.size(), samplesFor(seconds, rate));
  for (size_t i = 0; i < n; ++i)
    b[b.size() - 1 - i] = static_cast<float>(b[b.size() - 1 - i] * static_cast<double>(i) / n);
}

void padEnd(Buffer& b, double seconds, int rate) {
  b.resize(b.size() + samplesFor(seconds, rate), 0.0f);
}

void padStart(Buffer& b, double seconds, int rate) {
  b.insert(b.begin(), samplesFor(seconds, rate), 0.0f);
}

void normalise(Buffer& b, double peakDb) {
  const double peak = peakOf(b);
  // Near-silence is left alone, which avoids dividing by zero or blowing up faint noise.
  if (peak < 1e-6) return;
  scale(b, std::pow(10.0, peakDb / 20.0) / peak);
}

// The threshold is absolute, not relative to the peak. An all-zero buffer is returned unchanged,
// but one with only fainter sound than the threshold comes out empty if keepSeconds is 0.
void trimSilence(Buffer& b, double threshold, double keepSeconds, int rate) {
  const double peak = peakOf(b);
  if (peak <= 0) return;
  size_t first = 0, last = b.size();
  while (first < b.size() && std::fabs(b[first]) < threshold) ++first;
  while (last > first && std::fabs(b[last - 1]) < threshold) --last;
  const size_t keep = samplesFor(keepSeconds, rate);
  first = first > keep ? first - keep : 0;
  last = std::min(b.size(), last + keep);
  b = Buffer(b.begin() + static_cast<std::ptrdiff_t>(first), b.begin() + static_cast<std::ptrdiff_t>(last));
}

void truncate(Buffer& b, double maxSeconds, int rate) {
  const size_t n = samplesFor(maxSeconds, rate);
  if (b.size() > n) b.resize(n);
}

// Shortens the buffer by the crossfade: 10 s with 1 s becomes 9 s. The crossfade is capped at half
// the length so head and tail never overlap.
void makeLoop(Buffer& b, double crossfadeSeconds) {
  const size_t n = std::min(samplesFor(crossfadeSeconds), b.size() / 2);
  if (n == 0) return;
  const size_t keep = b.size() - n;
  // The tail fades out over the head as the head fades in, so sample keep-1 flows into sample 0.
  for (size_t i = 0; i < n; ++i) {
    const double x = (static_cast<double>(i) + 0.5) / n;
    // Sine and cosine squares add up to 1, which holds the loudness steady for unrelated material.
    const double in = std::sin(x * std::numbers::pi / 2), out = std::cos(x * std::numbers::pi / 2);
    b[i] = static_cast<float>(b[i] * in + b[keep + i] * out);
  }
  b.resize(keep);
}

// Draws a cubic through the four samples around each position; it meets the input exactly where
// the two line up.
Buffer resample(const Buffer& b, int fromRate, int toRate) {
  if (fromRate == toRate || b.empty()) return b;
  const double step = static_cast<double>(fromRate) / toRate;
  // Stops at the last input sample: 5 samples at step 2 give 3, read at 0, 2 and 4.
  const size_t n = static_cast<size_t>(std::floor((b.size() - 1) / step)) + 1;
  Buffer out(n);
  // Positions past either end repeat the edge sample.
  const auto at = [&](std::ptrdiff_t i) {
    return static_cast<double>(
        b[static_cast<size_t>(std::clamp<std::ptrdiff_t>(i, 0, static_cast<std::ptrdiff_t>(b.size()) - 1))]);
  };
  for (size_t i = 0; i < n; ++i) {
    const double pos = static_cast<double>(i) * step;
    const auto k = static_cast<std::ptrdiff_t>(std::floor(pos));
    const double f = pos - static_cast<double>(k);
    const double p0 = at(k - 1), p1 = at(k), p2 = at(k + 1), p3 = at(k + 2);
    const double c = (p2 - p0) * 0.5, v = p1 - p2, w = c + v, a = w + v + (p3 - p1) * 0.5;
    out[i] = static_cast<float>(((a * f - (w + a)) * f + c) * f + p1);
  }
  return out;
}

// Pitch and length change together: pretending the buffer has twice the rate, at +12, gives an
// octave up in half the time.
Buffer varispeed(const Buffer& b, double semitones) {
  const double ratio = std::pow(2.0, semitones / 12.0);
  const int fromRate = static_cast<int>(std::lround(kRate * ratio));
  return resample(b, fromRate, kRate);
}

double peakOf(const Buffer& b) {
  double p = 0;
  for (float s : b) p = std::max(p, static_cast<double>(std::fabs(s)));
  return p;
}

double rmsOf(const Buffer& b) {
  // Avoids dividing by zero.
  if (b.empty()) return 0;
  double sum = 0;
  for (float s : b) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(b.size()));
}

}  // namespace assetgen::sound
