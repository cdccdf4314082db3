// Timers: a function called after a delay, a number of times (0 or less: forever). Every iteration that is
// due is fired within the frame, in order, even when the period is shorter than a frame.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

using TimerHandle = uint64_t;

class Timers {
 public:
  // `fn` receives the iteration number (1-based).
  TimerHandle after(double delayMs, std::function<void(int)> fn, int iterations, double nowMs);
  TimerHandle after(double delayMs, std::function<void()> fn, double nowMs) {
    return after(
        delayMs, [f = std::move(fn)](int) { f(); }, 1, nowMs);
  }
  void cancel(TimerHandle h);
  void cancelAll();
  bool isActive(TimerHandle h) const;
  void step(double nowMs);
  size_t activeCount() const;

 private:
  struct Item {
    TimerHandle handle;
    double period;
    double due;
    int remaining;  // <= 0 forever
    int fired = 0;
    bool cancelled = false;
    std::function<void(int)> fn;
  };
  std::vector<std::shared_ptr<Item>> items_;
  TimerHandle next_ = 1;
};

}  // namespace eng
