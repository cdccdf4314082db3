// Loudness measurement and the finishing of cries around it (see Loudness.h).
#include "sound/Loudness.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace assetgen::sound {

namespace {

// Measures a sound and reshapes it until the measurement fits. loudnessLufs filters a copy of the
// samples through two Biquad stages, averages the power of overlapping blocks and gates them into
// one figure, which sets the gain in normaliseLoudness. brighten works the same way with
// lossBelow400HzDb, measuring again after each attempt. The finishing functions change the
// caller's buffer in place and keep no state between calls. normaliseLoudness belongs last, since
// brightening or shortening a sound afterwards would shift its loudness.
struct Biquad {
  double b0, b1, b2, a1, a2;
  void run(std::vector<double>& x) const {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (double& v : x) {
      const double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      // The order matters: older values move back before newer ones replace them, and the input v
      // is saved in x1 before the output overwrites it.
      x2 = x1, x1 = v, y2 = y1, y1 = y, v = y;
    }
  }
};

// The two stages of BS.1770's K-weighting, derived for any sample rate: a high shelf of about +4 dB (the
// head's effect) and a high-pass near 38 Hz.
std::vector<double> kWeighted(const Buffer& b, int rate) {
  std::vector<double> x(b.begin(), b.end());
  {
    const double f0 = 1681.974450955533, g = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(std::numbers::pi * f0 / rate), vh = std::pow(10.0, g / 20);
    const double vb = std::pow(vh, 0.4996667741545416), a0 = 1 + k / q + k * k;
    Biquad{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
           2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0}
        .run(x);
  }
  {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / rate), a0 = 1 + k / q + k * k;
    Biquad{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0}.run(x);
  }
  return x;
}

double energy(const Buffer& b) {
  double e = 0;
  for (float v : b) e += double(v) * v;
  return e;
}

}  // namespace

double loudnessLufs(const Buffer& b, int rate) {
  const std::vector<double> x = kWeighted(b, rate);
  // Blocks start every 0.1 s and so overlap by three quarters. An empty buffer gives a block of 0,
  // which the loop condition rejects.
  const size_t block = std::min(x.size(), size_t(0.4 * rate)), step = std::max<size_t>(1, size_t(0.1 * rate));
  std::vector<double> z;
  for (size_t start = 0; block > 0 && start + block <= x.size(); start += step) {
    double s = 0;
    for (size_t i = start; i < start + block; ++i) s += x[i] * x[i];
    z.push_back(s / double(block));
  }
  auto lufs = [](double ms) { return -0.691 + 10 * std::log10(ms); };
  auto gatedMean = [&](double gate) {
    double sum = 0;
    int n = 0;
    // Blocks of zero power are skipped before their logarithm is taken.
    for (double v : z)
      if (v > 0 && lufs(v) > gate) sum += v, ++n;
    return n ? sum / n : 0.0;
  };
  const double ungated = gatedMean(-70);
  if (ungated <= 0) return -std::numeric_limits<double>::infinity();
  const double gated = gatedMean(lufs(ungated) - 10);
  // Falls back to the first mean if the second gate lets nothing through.
  return lufs(gated > 0 ? gated : ungated);
}

double lossBelow400HzDb(const Buffer& b, int rate) {
  Buffer high = b;
  filter(high, FilterType::HighPass, constant(400), 0.7, 0.0, rate);
  const double all = energy(b), kept = energy(high);
  if (all <= 0) return 0;
  // 99 stands for a total loss, where the ratio would divide by zero.
  return kept <= 0 ? 99.0 : 10 * std::log10(all / kept);
}

void brighten(Buffer& b, double maxLossDb, int rate) {
  if (lossBelow400HzDb(b, rate) <= maxLossDb) return;
  const double peak = std::max(1e-9, peakOf(b));
  Buffer overtones(b.size());
  // Quiet samples grow almost threefold while the peak stays just under its old value; this
  // bending creates the overtones.
  for (size_t i = 0; i < b.size(); ++i) overtones[i] = float(std::tanh(3.0 * b[i] / peak) * peak);
  filter(overtones, FilterType::HighPass, constant(400), 0.7, 0.0, rate);
  filter(overtones, FilterType::HighPass, constant(400), 0.7, 0.0, rate);
  // Every attempt mixes from this untouched copy, so the amounts replace each other instead of
  // adding up. If none suffices, the strongest, 3.6, remains.
  const Buffer dry = b;
  for (double mix : {0.25, 0.5, 0.8, 1.2, 1.8, 2.6, 3.6}) {
    for (size_t i = 0; i < b.size(); ++i) b[i] = float(dry[i] + mix * overtones[i]);
    if (lossBelow400HzDb(b, rate) <= maxLossDb) return;
  }
}

void endNaturally(Buffer& b, double seconds, int rate) {
  const size_t limit = samplesFor(seconds, rate);
  if (b.size() <= limit) return;
  // The quietest 40 ms of the allowed span's last 40 %, found on a 10 ms grid.
  const size_t win = samplesFor(0.04, rate), hop = samplesFor(0.01, rate);
  // Stands if the span is too short to hold one window.
  size_t best = limit;
  double quietest = std::numeric_limits<double>::infinity();
  // For a limit of 2 s the search runs from 1.2 s to 2 s.
  for (size_t at = size_t(limit * 0.6); at + win <= limit; at += hop) {
    double e = 0;
    for (size_t i = at; i < at + win; ++i) e += double(b[i]) * b[i];
    if (e < quietest) quietest = e, best = at + win / 2;
  }
  b.resize(best);
  fadeOut(b, 0.06, rate);
}

void normaliseLoudness(Buffer& b, double lufs, double ceilingDb, int rate) {
  const double ceiling = std::pow(10.0, ceilingDb / 20);
  // Silence returns unchanged, and a round that stays under the ceiling ends the work. Otherwise
  // the last step is the limiter, so the ceiling holds even if the loudness falls slightly short.
  for (int round = 0; round < 4; ++round) {
    const double now = loudnessLufs(b, rate);
    if (!std::isfinite(now)) return;
    const double gain = std::pow(10.0, (lufs - now) / 20);
    for (float& v : b) v = float(v * gain);
    if (peakOf(b) <= ceiling) return;
    // Above a knee at half the ceiling, peaks are bent towards the ceiling and never past it; the next
    // round makes up the little loudness this takes away.
    const double knee = ceiling * 0.5;
    for (float& v : b) {
      const double a = std::fabs(v);
      if (a <= knee) continue;
      // With a ceiling of 1.0 and a knee of 0.5, a sample of 1.5 gives over = 2 and comes out at
      // 0.5 + 0.5 * tanh(2), about 0.98.
      const double over = (a - knee) / (ceiling - knee);
      v = float(std::copysign(knee + (ceiling - knee) * std::tanh(over), v));
    }
  }
}

}  // namespace assetgen::sound
