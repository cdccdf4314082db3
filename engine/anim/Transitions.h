// Value transitions: properties of an object moved from their values to targets over a time with an
// easing, after a delay. A transition without properties is a wait. Transitions can be cancelled one by
// one, by tag (anywhere, or on one object), by object, by owner or all at once; cancelled objects keep
// their current values. A transition whose object has been removed ends silently.
//
// Pausing: one by one, by tag, by owner, or by pausing a subtree of the display (Engine::pause): a
// transition aimed at an object under a paused group holds still, and the time spent paused does not
// count. A transition ended any way but completing calls its `onCancel`, once.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Easing.h"
#include "engine/anim/Owner.h"
#include "engine/display/Object.h"

namespace eng {

struct TransitionSpec {
  std::optional<float> x, y, xScale, yScale, alpha, rotation, width, height, wipeProgress;
  std::optional<std::array<float, 8>> cornerOffsets;
  double timeMs = 500;
  double delayMs = 0;
  Easing easing = Easing::Linear;
  std::string tag;
  // Runs when the motion starts, after the delay.
  std::function<void()> onStart;
  std::function<void()> onComplete;
  // Runs when the transition ends without completing: cancelled in any way, or its object removed.
  std::function<void()> onCancel;
  // The values given are where the motion starts; it ends at the object's current values.
  bool from = false;
  // Set by the Scope that makes it.
  OwnerId owner = 0;

  TransitionSpec& withScale(float s) {
    xScale = s;
    yScale = s;
    return *this;
  }
};

using TransitionHandle = uint64_t;

class Transitions {
 public:
  Transitions() = default;
  TransitionHandle to(const ObjectPtr& target, TransitionSpec spec, double nowMs);
  TransitionHandle from(const ObjectPtr& target, TransitionSpec spec, double nowMs) {
    spec.from = true;
    return to(target, std::move(spec), nowMs);
  }
  // A wait: onComplete after delay + time.
  TransitionHandle wait(double delayMs, std::function<void()> onComplete, double nowMs, std::string tag = {});
  // A wait bound to an object and named by `tag`: it ends silently with the object, holds still while the
  // object's subtree is paused, and can be cancelled or paused by its name on that object.
  TransitionHandle waitOn(const ObjectPtr& owner, double delayMs, std::function<void()> onComplete,
                          double nowMs, std::string tag = {});

  void cancel(TransitionHandle h);
  void cancelTag(const std::string& tag);
  // Only the transitions with this tag aimed at `target`.
  void cancelTag(const std::string& tag, const DisplayObject* target);
  void cancelObject(const DisplayObject* target);
  void cancelOwner(OwnerId owner);
  void cancelAll();
  void pauseTag(const std::string& tag, double nowMs);
  void resumeTag(const std::string& tag, double nowMs);
  void pauseTag(const std::string& tag, const DisplayObject* target, double nowMs);
  void resumeTag(const std::string& tag, const DisplayObject* target, double nowMs);
  void pause(TransitionHandle h, double nowMs);
  void resume(TransitionHandle h, double nowMs);
  void pauseOwner(OwnerId owner, double nowMs);
  void resumeOwner(OwnerId owner, double nowMs);
  // Counts the time up to `nowMs` as paused for every transition that is paused now (a subtree about to
  // be paused or resumed changes which ones are).
  void settle(double nowMs);

  void step(double nowMs);
  // When a step next has work: `nowMs` while a motion is under way (or a removed target or a completion
  // waits), else the next start of a delayed motion or end of a wait; nothing when none is due. Paused
  // transitions wait for their resume.
  std::optional<double> nextWorkMs(double nowMs) const;
  size_t activeCount() const;
  bool isActive(TransitionHandle h) const;
  bool isPaused(TransitionHandle h) const;

 private:
  struct Item;
  void apply(Item& it, double k);
  void capture(Item& it);
  template <class Pred>
  void cancelWhere(Pred pred);
  template <class Pred, class Set>
  void changePause(Pred pred, Set set, double nowMs);
  static void account(Item& it, double nowMs);
  std::vector<std::shared_ptr<Item>> items_;
  TransitionHandle next_ = 1;
};

}  // namespace eng
