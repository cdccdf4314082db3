// Timers stepped once per frame.
#include "engine/anim/Timers.h"

#include <algorithm>

namespace eng {

// Hands out owner ids from 1 upwards, as 0 means no owner, and runs the timers that carry them.
// Timers are shared items in one list; step fires those whose due time has come. Cancelling just
// marks an item, and step erases the marked ones at its end, so callbacks can cancel freely while
// it runs. Paused time is made up by moving due forward in account, which has to run before
// anything changes whether a timer is paused.
OwnerId nextOwnerId() {
  static OwnerId next = 1;
  return next++;
}

// The two flags are separate, so resuming a timer's owner does not release a timer paused by its
// own handle.
bool Timers::Item::paused() const {
  if (pausedSelf || pausedOwner) return true;
  if (!hasObject) return false;
  auto o = object.lock();
  return o && o->isPausedInTree();
}

void Timers::account(Item& it, double nowMs) {
  // A timer due at 300, seen at 100 and still paused at 150 moves to 350. seenMs advances for
  // running timers too, so their running time is not later taken for a pause.
  if (nowMs > it.seenMs && it.paused()) it.due += nowMs - it.seenMs;
  it.seenMs = std::max(it.seenMs, nowMs);
}

TimerHandle Timers::after(double delayMs, std::function<void(int)> fn, int iterations, double nowMs,
                          const TimerBinding& binding) {
  auto it = std::make_shared<Item>();
  it->handle = next_++;
  it->period = std::max(0.0, delayMs);
  it->due = nowMs + it->period;
  it->remaining = iterations;
  it->fn = std::move(fn);
  it->hasObject = !binding.object.expired();
  it->object = binding.object;
  it->owner = binding.owner;
  it->seenMs = nowMs;
  // The caller still gets a fresh handle, but isActive is false for it and cancelling it does
  // nothing.
  if (it->hasObject && !isAlive(it->object)) return it->handle;  // bound to a gone object: never fires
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

void Timers::cancelOwner(OwnerId owner) {
  // Without this, 0 would match all timers that have no owner.
  if (owner == 0) return;
  for (auto& p : items_)
    if (p->owner == owner) p->cancelled = true;
}

template <class Pred, class Set>
void Timers::changePause(Pred pred, Set set, double nowMs) {
  for (auto& p : items_)
    if (pred(*p)) {
      // Must precede the flag change: on resume the paused stretch is added while the flag is
      // still set, and would be lost afterwards.
      account(*p, nowMs);
      set(*p);
    }
}

void Timers::pause(TimerHandle h, double nowMs) {
  changePause([h](const Item& i) { return i.handle == h; }, [](Item& i) { i.pausedSelf = true; }, nowMs);
}
void Timers::resume(TimerHandle h, double nowMs) {
  changePause([h](const Item& i) { return i.handle == h; }, [](Item& i) { i.pausedSelf = false; }, nowMs);
}
void Timers::pauseOwner(OwnerId owner, double nowMs) {
  if (owner == 0) return;
  changePause([owner](const Item& i) { return i.owner == owner; }, [](Item& i) { i.pausedOwner = true; },
              nowMs);
}
void Timers::resumeOwner(OwnerId owner, double nowMs) {
  if (owner == 0) return;
  changePause([owner](const Item& i) { return i.owner == owner; }, [](Item& i) { i.pausedOwner = false; },
              nowMs);
}

void Timers::settle(double nowMs) {
  for (auto& p : items_) account(*p, nowMs);
}

bool Timers::isActive(TimerHandle h) const {
  return std::any_of(items_.begin(), items_.end(),
                     [h](const auto& p) { return p->handle == h && !p->cancelled; });
}

bool Timers::isPaused(TimerHandle h) const {
  return std::any_of(items_.begin(), items_.end(),
                     [h](const auto& p) { return p->handle == h && !p->cancelled && p->paused(); });
}

void Timers::step(double nowMs) {
  for (auto& p : items_) {
    if (p->cancelled) continue;
    if (p->hasObject && !isAlive(p->object)) {
      p->cancelled = true;
      continue;
    }
    account(*p, nowMs);
  }
  // Fire in the order the iterations fall due, across timers, so short periods interleave as in real time.
  for (int guard = 0; guard < 100000; ++guard) {
    std::shared_ptr<Item> next;
    // Searched afresh after each callback, which may have added, cancelled or paused timers. On
    // equal due times the earlier created one goes first.
    for (auto& p : items_)
      if (!p->cancelled && p->due <= nowMs && (!next || p->due < next->due) && !p->paused()) next = p;
    if (!next) break;
    if (next->hasObject && !isAlive(next->object)) {
      next->cancelled = true;  // removed by an earlier timer of this frame
      continue;
    }
    ++next->fired;
    // The last iteration is marked before its callback, which therefore sees its own timer as
    // inactive.
    const bool last = next->remaining > 0 && next->fired >= next->remaining;
    if (last)
      next->cancelled = true;
    else
      next->due += std::max(next->period, 1.0);
    // due has already advanced from its old value, not from nowMs, so no time drifts: period 5,
    // due at 5 and stepped at 16, fires for 5, 10 and 15 and is next due at 20.
    auto fn = next->fn;  // the callback may cancel its own timer
    fn(next->fired);
  }
  items_.erase(std::remove_if(items_.begin(), items_.end(), [](const auto& p) { return p->cancelled; }),
               items_.end());
}

std::optional<double> Timers::nextDueMs(double nowMs) const {
  std::optional<double> next;
  for (const auto& p : items_) {
    if (p->cancelled) continue;
    // Asks for a step at once, so that the timer of a removed object gets cleared away.
    if (p->hasObject && !isAlive(p->object)) return nowMs;
    if (p->paused()) continue;
    if (p->due <= nowMs) return nowMs;
    if (!next || p->due < *next) next = p->due;
  }
  return next;
}

// Paused timers count as active.
size_t Timers::activeCount() const {
  return static_cast<size_t>(
      std::count_if(items_.begin(), items_.end(), [](const auto& p) { return !p->cancelled; }));
}

}  // namespace eng
