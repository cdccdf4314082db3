// The real clock of the desktop loop.
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

namespace eng {
namespace {
// Steady time never runs backwards, so the unsigned subtraction in realMs cannot wrap when the
// wall clock is set back.
uint64_t steadyNs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}
}  // namespace

SystemClock::SystemClock() : start_(steadyNs()) {}
int64_t SystemClock::wallSeconds() const {
  return static_cast<int64_t>(std::time(nullptr));
}
double SystemClock::realMs() const {
  // Whole nanoseconds are subtracted before the conversion to keep precision: 1,500,000 ns apart
  // gives 1.5.
  return static_cast<double>(steadyNs() - start_) / 1e6;
}

}  // namespace eng
