// Timers stepped once per frame.
#include "engine/anim/Timers.h"

#include <algorithm>

namespace eng {

TimerHandle Timers::after(double delayMs, std::function<void(int)> fn, int iterations, double nowMs) {
  auto it = std::make_shared<Item>();
  it->handle = next_++;
  it->period = std::max(0.0, delayMs);
  it->due = nowMs + it->period;
  it->remaining = iterations;
  it->fn = std::move(fn);
  items_.push_back(it);
  return it->handle;
}

void Timers::cancel(TimerHandle h) {
  for (auto& p : items_)
    if (p->handle == h) p->cancelled = true;
}

void Timers::cancelAll() {
  for (auto& p : items_) p->cancelled = true;
}

bool Timers::isActive(TimerHandle h) const {
  return std::any_of(items_.begin(), items_.end(),
                     [h](const auto& p) { return p->handle == h && !p->cancelled; });
}

void Timers::step(double nowMs) {
  // Fire in the order the iterations fall due, across timers, so short periods interleave as in real time.
  for (int guard = 0; guard < 100000; ++guard) {
    std::shared_ptr<Item> next;
    for (auto& p : items_)
      if (!p->cancelled && p->due <= nowMs && (!next || p->due < next->due)) next = p;
    if (!next) break;
    ++next->fired;
    const bool last = next->remaining > 0 && next->fired >= next->remaining;
    if (last)
      next->cancelled = true;
    else
      next->due += std::max(next->period, 1.0);
    auto fn = next->fn;  // the callback may cancel its own timer
    fn(next->fired);
  }
  items_.erase(std::remove_if(items_.begin(), items_.end(), [](const auto& p) { return p->cancelled; }),
               items_.end());
}

size_t Timers::activeCount() const {
  return static_cast<size_t>(
      std::count_if(items_.begin(), items_.end(), [](const auto& p) { return !p->cancelled; }));
}

}  // namespace eng
