// Lifetimes: what a scope made is stamped with its owner id or listed, and all of it goes at its end.
#include "engine/runtime/Scope.h"

#include <algorithm>

#include "engine/runtime/Engine.h"

namespace eng {

// Ties transitions, timers, listeners and clean-ups to one lifetime. Timed work carries the
// scope's owner id and listeners are listed here, so end() can find both. Guarded callbacks check
// a shared State that outlives the scope, and so see the ended flag without touching the scope
// itself. The engine is reached through a weak handle, and what needs it is skipped once it has
// gone. After the end, calls that make work return 0, while atEnd runs its function at once.
Scope::Scope(Engine& engine) : engine_(engine.selfHandle()), id_(nextOwnerId()) {}

Scope::~Scope() {
  end();
}

Engine* Scope::engine() const {
  auto p = engine_.lock();
  return p ? *p : nullptr;
}

void Scope::end() {
  if (state_->ended) return;
  // Set before anything is cancelled: a callback run from here on may call back into the scope,
  // and then a second end() returns at once and new work is refused.
  state_->ended = true;
  state_->paused = false;
  if (auto o = endWith_.lock()) o->removeListener(endWithId_);
  endWith_.reset();
  Engine* e = engine();
  if (e) {
    e->transitions().cancelOwner(id_);
    e->timers().cancelOwner(id_);
    for (ListenerId id : frame_) e->removeFrameListener(id);
    for (ListenerId id : key_) e->removeKeyListener(id);
    for (ListenerId id : system_) e->removeSystemListener(id);
  }
  frame_.clear();
  key_.clear();
  system_.clear();
  for (const auto& l : std::exchange(objectListeners_, {}))
    if (auto o = l.object.lock()) o->removeListener(l.id);
  onPause_.clear();
  // Clean-ups may end other scopes or remove objects; each runs once.
  auto cleanups = std::exchange(atEnd_, {});
  // Runs in the order of registration, since ids only grow and the map is sorted by them. The map
  // was emptied first, so dropAtEnd called from a clean-up does not stop one still waiting its
  // turn.
  for (auto& [id, fn] : cleanups) fn();
}

void Scope::endWith(const ObjectPtr& object) {
  if (state_->ended || !object) return;
  if (object->isRemoved()) {
    end();
    return;
  }
  // A scope follows one object at a time; a later call replaces the earlier tie.
  if (auto old = endWith_.lock()) old->removeListener(endWithId_);
  endWith_ = object;
  // The scope removes this listener when it ends first, so `this` is alive whenever it runs.
  endWithId_ = object->onRemoved([this] {
    // Forgotten first, so that end() does not remove this listener from the object while it is
    // running.
    endWith_.reset();
    end();
  });
}

void Scope::pause() {
  if (state_->ended || state_->paused) return;
  state_->paused = true;
  if (Engine* e = engine()) {
    e->transitions().pauseOwner(id_, e->nowMs());
    e->timers().pauseOwner(id_, e->nowMs());
  }
  // A copy, so a hook may add or drop hooks during the round; one dropped now is still called this
  // time.
  auto hooks = onPause_;
  for (auto& [id, fn] : hooks) fn(true);
}

void Scope::resume() {
  if (state_->ended || !state_->paused) return;
  state_->paused = false;
  if (Engine* e = engine()) {
    e->transitions().resumeOwner(id_, e->nowMs());
    e->timers().resumeOwner(id_, e->nowMs());
  }
  auto hooks = onPause_;
  for (auto& [id, fn] : hooks) fn(false);
}

TransitionHandle Scope::to(const ObjectPtr& target, TransitionSpec spec) {
  Engine* e = engine();
  if (state_->ended || !e) return 0;
  spec.owner = id_;
  // Only set functions are wrapped: a guard around an empty one would look set and throw when
  // called. onCancel stays unwrapped, because end() raises the flag before it cancels and a guard
  // would silence it.
  if (spec.onStart) spec.onStart = guard(std::move(spec.onStart));
  if (spec.onComplete) spec.onComplete = guard(std::move(spec.onComplete));
  const TransitionHandle h = e->transitions().to(target, std::move(spec), e->nowMs());
  // Work made during a pause starts held, and resume() releases it with the rest of this owner's.
  if (state_->paused) e->transitions().pauseOwner(id_, e->nowMs());
  return h;
}

TransitionHandle Scope::from(const ObjectPtr& target, TransitionSpec spec) {
  spec.from = true;
  return to(target, std::move(spec));
}

TransitionHandle Scope::wait(double ms, std::function<void()> fn, std::string tag) {
  TransitionSpec s;
  s.timeMs = 0;
  // A wait is a transition of no length behind a delay: 1000 ms gives delayMs 1000 and timeMs 0,
  // then onComplete. A negative time counts as 0.
  s.delayMs = std::max(0.0, ms);
  s.onComplete = std::move(fn);
  s.tag = std::move(tag);
  return to(nullptr, std::move(s));
}

TransitionHandle Scope::waitOn(const ObjectPtr& owner, double ms, std::function<void()> fn,
                               std::string name) {
  TransitionSpec s;
  s.timeMs = 0;
  s.delayMs = std::max(0.0, ms);
  s.onComplete = std::move(fn);
  s.tag = std::move(name);
  // With the object as target, the wait follows that object's removal and pausing as well as the
  // scope's.
  return to(owner, std::move(s));
}

TimerHandle Scope::after(double ms, std::function<void(int)> fn, int iterations) {
  return afterOn(nullptr, ms, std::move(fn), iterations);
}

TimerHandle Scope::afterOn(const ObjectPtr& owner, double ms, std::function<void(int)> fn, int iterations) {
  Engine* e = engine();
  if (state_->ended || !e) return 0;
  TimerBinding b;
  b.object = owner;
  b.owner = id_;
  const TimerHandle h = e->timers().after(ms, guard(std::move(fn)), iterations, e->nowMs(), b);
  if (state_->paused) e->timers().pause(h, e->nowMs());
  return h;
}

ListenerId Scope::onFrame(std::function<void(const FrameEvent&)> fn) {
  Engine* e = engine();
  if (state_->ended || !e) return 0;
  // Pausing by owner id covers only transitions and timers, so the listener checks the flag
  // itself. It gives no busy function, so Engine::nextWorkMs answers now while it is registered,
  // paused or not.
  const ListenerId id = e->addFrameListener([state = state_, fn = std::move(fn)](const FrameEvent& ev) {
    if (!state->ended && !state->paused) fn(ev);
  });
  frame_.push_back(id);
  return id;
}

ListenerId Scope::onKey(std::function<bool(const KeyEvent&)> fn) {
  Engine* e = engine();
  if (state_->ended || !e) return 0;
  // After the end the guard answers false, so the key passes on to older listeners.
  const ListenerId id = e->addKeyListener(guard(std::move(fn)));
  key_.push_back(id);
  return id;
}

ListenerId Scope::onSystem(std::function<void(const SystemEvent&)> fn) {
  Engine* e = engine();
  if (state_->ended || !e) return 0;
  const ListenerId id = e->addSystemListener(guard(std::move(fn)));
  system_.push_back(id);
  return id;
}

void Scope::removeListener(ListenerId id) {
  Engine* e = engine();
  for (auto* list : {&frame_, &key_, &system_}) {
    auto it = std::find(list->begin(), list->end(), id);
    if (it == list->end()) continue;
    list->erase(it);
    if (!e) return;
    if (list == &frame_) e->removeFrameListener(id);
    if (list == &key_) e->removeKeyListener(id);
    if (list == &system_) e->removeSystemListener(id);
    return;
  }
}

void Scope::keep(const ObjectPtr& object, ListenerId id) {
  if (id == 0) return;
  objectListeners_.push_back({object, id});
  if (objectListeners_.size() < pruneAt_) return;
  // Objects that have gone took their listeners with them.
  std::erase_if(objectListeners_, [](const ObjectListener& l) { return !isAlive(l.object); });
  // The next sweep waits until the list has doubled, with 64 as the least: 50 left gives 100, 10
  // left gives 64. Sweeping on every call would walk the whole list each time.
  pruneAt_ = std::max<size_t>(64, objectListeners_.size() * 2);
}

ListenerId Scope::listen(const ObjectPtr& object, const std::string& name, DisplayObject::EventFn fn) {
  if (state_->ended || !object) return 0;
  const ListenerId id = object->addEventListener(name, guard(std::move(fn)));
  keep(object, id);
  return id;
}

ListenerId Scope::onTouch(const ObjectPtr& object, DisplayObject::TouchFn fn) {
  if (state_->ended || !object) return 0;
  const ListenerId id = object->addTouchListener(guard(std::move(fn)));
  keep(object, id);
  return id;
}

ListenerId Scope::onTap(const ObjectPtr& object, DisplayObject::TapFn fn) {
  if (state_->ended || !object) return 0;
  const ListenerId id = object->addTapListener(guard(std::move(fn)));
  keep(object, id);
  return id;
}

ListenerId Scope::onRemoved(const ObjectPtr& object, std::function<void()> fn) {
  if (state_->ended || !object) return 0;
  const ListenerId id = object->onRemoved(guard(std::move(fn)));
  keep(object, id);
  return id;
}

uint64_t Scope::atEnd(std::function<void()> fn) {
  if (!fn) return 0;
  // A handle passed to own() after the end is therefore cancelled right away.
  if (state_->ended) {
    fn();
    return 0;
  }
  // Both kinds of hook draw on this counter, which starts at 1, so 0 can mean that nothing was
  // registered.
  const uint64_t id = nextHook_++;
  atEnd_.emplace(id, std::move(fn));
  return id;
}

void Scope::dropAtEnd(uint64_t id) {
  atEnd_.erase(id);
}

uint64_t Scope::onPause(std::function<void(bool)> fn) {
  if (state_->ended || !fn) return 0;
  const uint64_t id = nextHook_++;
  // A hook added during a pause is not told of it; the first call it gets is the resume.
  onPause_.emplace(id, std::move(fn));
  return id;
}

void Scope::dropOnPause(uint64_t id) {
  onPause_.erase(id);
}

}  // namespace eng
