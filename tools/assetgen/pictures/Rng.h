// A small seeded generator whose numbers are the same on every machine and library (the standard
// distributions are not), so the same seed always cuts the same puzzle.
#pragma once
#include <cstdint>
#include <string_view>

namespace assetgen {

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // Uniform in [lo, hi).
  double uniform(double lo, double hi) {
    return lo + (hi - lo) * double(next() >> 11) * (1.0 / 9007199254740992.0);
  }
  // Uniform whole number in [lo, hi].
  int range(int lo, int hi) { return lo + int(next() % uint64_t(hi - lo + 1)); }
  bool coin() { return (next() & 1) != 0; }

 private:
  uint64_t state_;
};

// A stable seed from a name (FNV-1a), so each animal has its own fixed seed.
inline uint64_t seedOf(std::string_view name, uint64_t salt = 0) {
  uint64_t h = 1469598103934665603ull ^ salt;
  for (const unsigned char c : name) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace assetgen
