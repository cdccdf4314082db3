// Timers: a function called after a delay, a number of times (0 or less: forever). Every iteration that is
// due is fired within the frame, in order, even when the period is shorter than a frame.
//
// A timer may be bound to an object (it ends silently once the object has been removed, and holds still
// while the object's subtree is paused) and to an owner (a Scope, which cancels or pauses it with the rest
// of its work). Timers can be paused and resumed one by one; time spent paused does not count.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/Owner.h"
#include "engine/display/Object.h"

namespace eng {

using TimerHandle = uint64_t;

struct TimerBinding {
  WeakObject object;  // none: bound to no object
  OwnerId owner = 0;
};

class Timers {
 public:
  // `fn` receives the iteration number (1-based).
  TimerHandle after(double delayMs, std::function<void(int)> fn, int iterations, double nowMs,
                    const TimerBinding& binding = {});
  TimerHandle after(double delayMs, std::function<void()> fn, double nowMs) {
    return after(
        delayMs, [f = std::move(fn)](int) { f(); }, 1, nowMs);
  }
  void cancel(TimerHandle h);
  void cancelAll();
  void cancelOwner(OwnerId owner);
  void pause(TimerHandle h, double nowMs);
  void resume(TimerHandle h, double nowMs);
  void pauseOwner(OwnerId owner, double nowMs);
  void resumeOwner(OwnerId owner, double nowMs);
  // Counts the time up to `nowMs` as paused for every timer that is paused now (a subtree about to be
  // paused or resumed changes which ones are).
  void settle(double nowMs);
  bool isActive(TimerHandle h) const;
  bool isPaused(TimerHandle h) const;
  void step(double nowMs);
  // The next time a timer falls due (`nowMs` when one already is); nothing when none runs. Paused timers
  // wait for their resume.
  std::optional<double> nextDueMs(double nowMs) const;
  size_t activeCount() const;

 private:
  struct Item {
    TimerHandle handle;
    double period;
    double due;
    int remaining;  // <= 0 forever
    int fired = 0;
    bool cancelled = false;
    bool hasObject = false;
    WeakObject object;
    OwnerId owner = 0;
    bool pausedSelf = false, pausedOwner = false;
    double seenMs = 0;  // time up to which pauses have been counted
    std::function<void(int)> fn;
    bool paused() const;
  };
  static void account(Item& it, double nowMs);
  template <class Pred, class Set>
  void changePause(Pred pred, Set set, double nowMs);
  std::vector<std::shared_ptr<Item>> items_;
  TimerHandle next_ = 1;
};

}  // namespace eng
