// The engine's one seeded random generator. Nothing else draws random numbers.
#pragma once
#include <cstdint>
#include <random>

namespace eng {

class Random {
 public:
  void seed(uint64_t s) { gen_.seed(static_cast<std::mt19937::result_type>(s)); }
  // A whole number in the closed range [m, n]; m when n < m.
  int intIn(int m, int n) {
    if (n <= m) return m;
    return std::uniform_int_distribution<int>(m, n)(gen_);
  }
  // A whole number in [1, n].
  int intTo(int n) { return intIn(1, n); }
  // A fraction in [0, 1).
  double fraction() { return std::uniform_real_distribution<double>(0.0, 1.0)(gen_); }

 private:
  std::mt19937 gen_{12345};
};

}  // namespace eng
