// Value transitions stepped once per frame.
#include "engine/anim/Transitions.h"

#include <algorithm>
#include <utility>

#include "engine/display/Group.h"
#include "engine/display/Image.h"

namespace eng {

// Moves display objects' properties over time and doubles as a delay service, a wait being a
// transition with nothing to move. to and the waits queue an Item; step starts it after its delay,
// where capture reads the start values, then applies eased values until it completes. Ended items
// are only marked, and step erases them last. An item ends through onComplete or through onCancel,
// not both. Pauses are made up by moving startMs forward, so account has to run before a pause
// state changes.
struct Transitions::Item {
  TransitionHandle handle;
  // Weak, so a transition does not keep its object alive; hasTarget tells a target that has gone
  // from a wait that had none.
  std::weak_ptr<DisplayObject> target;
  bool hasTarget;
  TransitionSpec spec;
  double startMs;  // creation time; the motion starts at startMs + delay
  bool started = false;
  bool finished = false;  // end values applied, completion due on the next step
  bool cancelled = false;
  bool pausedSelf = false, pausedOwner = false;
  double seenMs = 0;  // time up to which pauses have been counted
  // Start and end values of each property, captured when the motion starts.
  struct Channel {
    // Points straight into the target, so it may be written only while the target is locked, as
    // apply does. Null for size channels.
    float* field = nullptr;
    float a = 0, b = 0;
    bool isSize = false;  // width/height go through setSize
    bool isWidth = false;
  };
  std::vector<Channel> channels;

  bool paused() const {
    // Two separate holds: a resume by handle or tag leaves the owner's pause in force, and the
    // other way round.
    if (pausedSelf || pausedOwner) return true;
    if (!hasTarget) return false;
    auto o = target.lock();
    return o && o->isPausedInTree();
  }
  // Ends without completing: marks it and hands back its onCancel to run once the caller is done.
  std::function<void()> drop() {
    cancelled = true;
    // Emptying the field as it is handed over means onCancel cannot be run a second time.
    return std::exchange(spec.onCancel, nullptr);
  }
};

void Transitions::account(Item& it, double nowMs) {
  // With startMs 0 and a delay of 100, a pause from 50 to 250 moves startMs to 200, so the motion
  // starts at 300 with none of its delay lost.
  if (nowMs > it.seenMs && it.paused()) it.startMs += nowMs - it.seenMs;
  it.seenMs = std::max(it.seenMs, nowMs);
}

namespace {
// Reads the other dimension afresh on each call, so a width and a height channel of the same
// transition do not undo each other.
void setSizeField(DisplayObject& o, bool isWidth, float v) {
  if (isWidth)
    o.setSize(v, o.height());
  else
    o.setSize(o.width(), v);
}
}  // namespace

TransitionHandle Transitions::to(const ObjectPtr& target, TransitionSpec spec, double nowMs) {
  auto it = std::make_shared<Item>();
  it->handle = next_++;
  it->target = target;
  it->hasTarget = target != nullptr;
  if (spec.timeMs < 0) spec.timeMs = 0;
  if (spec.delayMs < 0) spec.delayMs = 0;
  it->spec = std::move(spec);
  it->startMs = nowMs;
  it->seenMs = nowMs;
  // Without an onCancel the item is not even listed, and the returned handle is inactive from the
  // start.
  if (target && target->isRemoved()) {
    // Nothing to move: it ends silently, its onCancel on the next frame as for any other removed target.
    if (it->spec.onCancel) items_.push_back(it);
    return it->handle;
  }
  // Listed before onStart can run below, so that callback already finds this transition by tag,
  // target or owner.
  items_.push_back(it);
  // A zero-length motion without delay lands at once; its completion comes with the next frame.
  if (it->spec.timeMs == 0 && it->spec.delayMs == 0) {
    it->started = true;
    // Before onStart, as in step, so changes made by that callback do not alter the captured
    // values.
    capture(*it);
    if (it->spec.onStart) it->spec.onStart();
    apply(*it, 1.0);
    it->finished = true;
  }
  return it->handle;
}

// Having no target, the wait is not tied to any object's removal or pause. With a positive delay
// it completes in the first step at or after its end.
TransitionHandle Transitions::wait(double delayMs, std::function<void()> onComplete, double nowMs,
                                   std::string tag) {
  TransitionSpec s;
  s.timeMs = 0;
  s.delayMs = delayMs;
  s.onComplete = std::move(onComplete);
  s.tag = std::move(tag);
  if (delayMs <= 0) {
    // Completes on the next frame, never inside the caller.
    s.delayMs = 0;
  }
  return to(nullptr, std::move(s), nowMs);
}

// Unlike wait, this ends without calling onComplete once the object is removed, and stands still
// while the object's subtree is paused. A null owner makes it a plain wait.
TransitionHandle Transitions::waitOn(const ObjectPtr& owner, double delayMs, std::function<void()> onComplete,
                                     double nowMs, std::string tag) {
  TransitionSpec s;
  s.timeMs = 0;
  s.delayMs = std::max(0.0, delayMs);
  s.onComplete = std::move(onComplete);
  s.tag = std::move(tag);
  return to(owner, std::move(s), nowMs);
}

// Only properties set in the spec get a channel. Reading them when the motion starts, not when it
// is created, lets a delayed motion pick up from wherever the object has got to by then.
void Transitions::capture(Item& it) {
  auto obj = it.target.lock();
  if (!obj) return;
  auto& s = it.spec;
  auto add = [&](std::optional<float>& v, float* field) {
    if (!v) return;
    Item::Channel c;
    c.field = field;
    c.a = *field;
    c.b = *v;
    // With x at 10 and a spec of 100 the motion runs from 10 to 100; with from set it runs from
    // 100 back to 10.
    if (s.from) std::swap(c.a, c.b);
    it.channels.push_back(c);
  };
  add(s.x, &obj->x);
  add(s.y, &obj->y);
  add(s.xScale, &obj->xScale);
  add(s.yScale, &obj->yScale);
  add(s.alpha, &obj->alpha);
  add(s.rotation, &obj->rotation);
  if (s.wipeProgress) {
    // The channel needs a field to point at, so an object without a wipe gets a default one first.
    if (!obj->wipe) obj->wipe = LinearWipe{};
    add(s.wipeProgress, &obj->wipe->progress);
  }
  if (s.cornerOffsets) {
    // Corner offsets on anything but an Image are passed over without an error.
    if (auto img = std::dynamic_pointer_cast<Image>(obj)) {
      for (size_t i = 0; i < 8; ++i) {
        std::optional<float> v = (*s.cornerOffsets)[i];
        add(v, &img->cornerOffsets[i]);
      }
    }
  }
  // Size has no field to write to, so these channels hold just the values and the dimension, and
  // apply sends them through setSizeField.
  auto addSize = [&](std::optional<float>& v, bool isWidth) {
    if (!v) return;
    Item::Channel c;
    c.isSize = true;
    c.isWidth = isWidth;
    c.a = isWidth ? obj->width() : obj->height();
    c.b = *v;
    if (s.from) std::swap(c.a, c.b);
    it.channels.push_back(c);
  };
  addSize(s.width, true);
  addSize(s.height, false);
}

void Transitions::apply(Item& it, double k) {
  auto obj = it.target.lock();
  // Checked again here because an onStart run just before may have removed the target.
  if (!obj || obj->isRemoved()) return;
  for (auto& c : it.channels) {
    // k may lie outside 0 to 1 with back and elastic curves: from 0 to 100, a k of 1.125 gives
    // 112.5, past the end value.
    const float v = static_cast<float>(c.a + (c.b - c.a) * k);
    if (c.isSize)
      setSizeField(*obj, c.isWidth, v);
    else
      *c.field = v;
  }
}

void Transitions::step(double nowMs) {
  // Work on a snapshot: callbacks may add, cancel or pause transitions, this one included.
  auto snapshot = items_;
  for (auto& p : snapshot) {
    Item& it = *p;
    if (it.cancelled) continue;
    if (it.hasTarget) {
      auto obj = it.target.lock();
      if (!obj || obj->isRemoved()) {
        // A removed target ends the transition through onCancel, even when it is paused.
        if (auto fn = it.drop()) fn();
        continue;
      }
    }
    // Has to come before the pause check, as it is what moves startMs along while the item is
    // held.
    account(it, nowMs);
    if (it.paused()) continue;
    if (it.finished) {
      // Marked as ended before onComplete, so a callback that cancels by tag or target does not
      // hit this item and set off its onCancel.
      it.cancelled = true;
      it.spec.onCancel = nullptr;
      if (it.spec.onComplete) it.spec.onComplete();
      continue;
    }
    // Measured from the planned start, so a late frame does not lengthen the motion: startMs 1000,
    // delay 200 and time 600 give 150 at 1350, thus t = 0.25.
    const double elapsed = nowMs - it.startMs - it.spec.delayMs;
    if (elapsed < 0) continue;
    if (!it.started) {
      it.started = true;
      capture(it);
      if (it.spec.onStart) it.spec.onStart();
      if (it.cancelled) continue;
    }
    // A zero time goes straight to the end and avoids dividing by zero.
    const double t = it.spec.timeMs <= 0 ? 1.0 : std::min(1.0, elapsed / it.spec.timeMs);
    apply(it, ease(it.spec.easing, t));
    if (t >= 1.0) {
      // The end values are already applied here, so onComplete sees the object in its final place.
      it.cancelled = true;
      it.spec.onCancel = nullptr;
      if (it.spec.onComplete) it.spec.onComplete();
    }
  }
  items_.erase(std::remove_if(items_.begin(), items_.end(), [](const auto& p) { return p->cancelled; }),
               items_.end());
}

template <class Pred>
void Transitions::cancelWhere(Pred pred) {
  // Every match is marked before any onCancel runs, so those may start or cancel transitions freely.
  std::vector<std::function<void()>> calls;
  // No callback runs inside this loop, so items_ cannot change while it is being walked.
  for (auto& p : items_)
    if (!p->cancelled && pred(*p))
      if (auto fn = p->drop()) calls.push_back(std::move(fn));
  for (auto& fn : calls) fn();
}

// The target stays at the values last applied; it does not jump to the end. A handle that has
// already ended is ignored.
void Transitions::cancel(TransitionHandle h) {
  cancelWhere([h](const Item& i) { return i.handle == h; });
}
void Transitions::cancelTag(const std::string& tag) {
  cancelWhere([&tag](const Item& i) { return i.spec.tag == tag; });
}
// Compares addresses without using target. hasTarget keeps plain waits out, since their lock() is
// null as well.
void Transitions::cancelTag(const std::string& tag, const DisplayObject* target) {
  cancelWhere(
      [&](const Item& i) { return i.hasTarget && i.spec.tag == tag && i.target.lock().get() == target; });
}
void Transitions::cancelObject(const DisplayObject* target) {
  cancelWhere([target](const Item& i) { return i.hasTarget && i.target.lock().get() == target; });
}
void Transitions::cancelOwner(OwnerId owner) {
  // An owner of 0 would otherwise match all transitions that belong to nobody.
  if (owner != 0) cancelWhere([owner](const Item& i) { return i.spec.owner == owner; });
}
void Transitions::cancelAll() {
  cancelWhere([](const Item&) { return true; });
}

template <class Pred, class Set>
void Transitions::changePause(Pred pred, Set set, double nowMs) {
  for (auto& p : items_)
    if (!p->cancelled && pred(*p)) {
      // Settles the time so far under the old flag, before the new one takes effect.
      account(*p, nowMs);
      set(*p);
    }
}

// Sets the same flag as the tag versions and does not count, so a single resume by handle or by
// tag undoes several pauses.
void Transitions::pause(TransitionHandle h, double nowMs) {
  changePause([h](const Item& i) { return i.handle == h; }, [](Item& i) { i.pausedSelf = true; }, nowMs);
}
void Transitions::resume(TransitionHandle h, double nowMs) {
  changePause([h](const Item& i) { return i.handle == h; }, [](Item& i) { i.pausedSelf = false; }, nowMs);
}
void Transitions::pauseTag(const std::string& tag, double nowMs) {
  changePause([&tag](const Item& i) { return i.spec.tag == tag; }, [](Item& i) { i.pausedSelf = true; },
              nowMs);
}
void Transitions::resumeTag(const std::string& tag, double nowMs) {
  changePause([&tag](const Item& i) { return i.spec.tag == tag; }, [](Item& i) { i.pausedSelf = false; },
              nowMs);
}
void Transitions::pauseTag(const std::string& tag, const DisplayObject* target, double nowMs) {
  changePause([&](const Item& i) { return i.spec.tag == tag && i.target.lock().get() == target; },
              [](Item& i) { i.pausedSelf = true; }, nowMs);
}
void Transitions::resumeTag(const std::string& tag, const DisplayObject* target, double nowMs) {
  changePause([&](const Item& i) { return i.spec.tag == tag && i.target.lock().get() == target; },
              [](Item& i) { i.pausedSelf = false; }, nowMs);
}
void Transitions::pauseOwner(OwnerId owner, double nowMs) {
  if (owner == 0) return;
  changePause([owner](const Item& i) { return i.spec.owner == owner; }, [](Item& i) { i.pausedOwner = true; },
              nowMs);
}
void Transitions::resumeOwner(OwnerId owner, double nowMs) {
  if (owner == 0) return;
  changePause([owner](const Item& i) { return i.spec.owner == owner; },
              [](Item& i) { i.pausedOwner = false; }, nowMs);
}
// To be called before a subtree's pause state changes, since paused() would afterwards judge the
// past stretch by the new state.
void Transitions::settle(double nowMs) {
  for (auto& p : items_)
    if (!p->cancelled) account(*p, nowMs);
}

std::optional<double> Transitions::nextWorkMs(double nowMs) const {
  std::optional<double> next;
  for (const auto& p : items_) {
    const Item& it = *p;
    if (it.cancelled) continue;
    if (it.hasTarget) {
      auto obj = it.target.lock();
      // Work is due now, even for a paused item, because step still has to run its onCancel and
      // drop it.
      if (!obj || obj->isRemoved()) return nowMs;
    }
    // Its start keeps moving while it is held, so there is no time to give.
    if (it.paused()) continue;
    if (it.finished) return nowMs;
    // Before the start the delay's end is what counts: startMs 1000 with a delay of 500 gives
    // 1500.
    const double start = it.startMs + it.spec.delayMs;
    double at = start;
    if (it.started) {
      // A motion moves its object every frame; a wait only has its end.
      if (!it.channels.empty()) return nowMs;
      at = start + it.spec.timeMs;
    }
    if (at <= nowMs) return nowMs;
    if (!next || at < *next) next = at;
  }
  return next;
}

// Includes paused transitions and those that have landed but not yet completed.
size_t Transitions::activeCount() const {
  return static_cast<size_t>(
      std::count_if(items_.begin(), items_.end(), [](const auto& p) { return !p->cancelled; }));
}
bool Transitions::isActive(TransitionHandle h) const {
  return std::any_of(items_.begin(), items_.end(),
                     [h](const auto& p) { return p->handle == h && !p->cancelled; });
}
bool Transitions::isPaused(TransitionHandle h) const {
  return std::any_of(items_.begin(), items_.end(),
                     [h](const auto& p) { return p->handle == h && !p->cancelled && p->paused(); });
}

}  // namespace eng
