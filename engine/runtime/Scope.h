// A lifetime. Everything made through a scope (transitions, waits, timers, frame, key and system
// listeners, listeners on display objects, downloads and any other handle, clean-ups) ends when the scope
// ends, and no callback made through it runs afterwards, wherever in a frame the end comes.
//
// Each scene visit has one, `visit()` of the scene, which the scene manager ends just before the scene's
// exit. A component keeps its own as a member and ties it to its group, so its work stops when the group
// is removed:
//
//   eng::Scope life_{engine};
//   life_.endWith(group);                                   // ends when the group goes
//   life_.wait(1000, [this] { scatter(); });                // never runs after the end
//   life_.waitOn(group, 2000, [this] { next(); }, "ponyTimer");  // named, cancelled with its group
//   life_.listen(board, "onPuzzleComplete", [this](const eng::Event&) { return done(), false; });
//   life_.own(network.download(url, file, life_.guard([this](const eng::NetResult& r) { got(r); })));
//   life_.pause(); ... life_.resume();                      // its transitions, waits, timers, frames
//
// `guard(fn)` wraps any callback given to someone else (a sound completion, a service's listener) so that
// it does nothing once the scope has ended. Ending twice, or ending (or being destroyed) after the engine
// has gone, is harmless. A scene's `visit()` is replaced at the next visit: ask for it each time, never
// keep a reference to it in a callback.
//
// Pausing a whole game while its pause dialog animates: `engine.pause(gameGroup)` holds everything timed
// under the group, `visit().pause()` what the visit made that is aimed at no object; the dialog, outside
// the group and made through a scope of its own, runs on.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/anim/Owner.h"
#include "engine/anim/Timers.h"
#include "engine/anim/Transitions.h"
#include "engine/display/Events.h"
#include "engine/display/Object.h"

namespace eng {

class Engine;

class Scope {
 public:
  explicit Scope(Engine& engine);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

  // Cancels and removes everything made through the scope; idempotent. Transitions' onCancel run now.
  void end();
  bool ended() const { return state_->ended; }
  OwnerId id() const { return id_; }
  // Ends the scope when the object is removed (at once if it already is).
  void endWith(const ObjectPtr& object);

  // Holds still its transitions, waits, timers and frame listeners (and what hangs on onPause), counting
  // no time while paused. Callbacks that are not timed (events, touches, completions) still run.
  void pause();
  void resume();
  bool isPaused() const { return state_->paused; }

  // `fn` wrapped to do nothing (and answer a default value) once the scope has ended.
  template <class Fn>
  auto guard(Fn fn) const {
    return [state = state_, fn = std::move(fn)](auto&&... args) {
      using R = decltype(fn(std::forward<decltype(args)>(args)...));
      if (state->ended) {
        if constexpr (std::is_void_v<R>)
          return;
        else
          return R{};
      }
      return fn(std::forward<decltype(args)>(args)...);
    };
  }
  // The same, answering `fallback` once the scope has ended (a touch still claimed, say).
  template <class R, class Fn>
  auto guardOr(R fallback, Fn fn) const {
    return [state = state_, fallback, fn = std::move(fn)](auto&&... args) -> R {
      if (state->ended) return fallback;
      return fn(std::forward<decltype(args)>(args)...);
    };
  }

  // The engine's timed work, owned by the scope.
  TransitionHandle to(const ObjectPtr& target, TransitionSpec spec);
  TransitionHandle from(const ObjectPtr& target, TransitionSpec spec);
  TransitionHandle wait(double ms, std::function<void()> fn, std::string tag = {});
  // A wait bound to an object and named: it also ends when the object goes, holds still while the
  // object's subtree is paused, and Engine::cancelWait(object, name) cancels it.
  TransitionHandle waitOn(const ObjectPtr& owner, double ms, std::function<void()> fn, std::string name = {});
  TimerHandle after(double ms, std::function<void(int)> fn, int iterations = 1);
  // A timer bound to an object as well: it stops once the object has been removed.
  TimerHandle afterOn(const ObjectPtr& owner, double ms, std::function<void(int)> fn, int iterations = 1);

  // Engine listeners, removed at the end. Frame listeners do not run while the scope is paused.
  ListenerId onFrame(std::function<void(const FrameEvent&)> fn);
  ListenerId onKey(std::function<bool(const KeyEvent&)> fn);
  ListenerId onSystem(std::function<void(const SystemEvent&)> fn);
  // Removes an engine listener made here before the end.
  void removeListener(ListenerId id);

  // Listeners on display objects, removed from them at the end.
  ListenerId listen(const ObjectPtr& object, const std::string& name, DisplayObject::EventFn fn);
  ListenerId onTouch(const ObjectPtr& object, DisplayObject::TouchFn fn);
  ListenerId onTap(const ObjectPtr& object, DisplayObject::TapFn fn);
  // Runs `fn` when the object is removed, unless the scope has ended first.
  ListenerId onRemoved(const ObjectPtr& object, std::function<void()> fn);

  // Anything with a `cancel()` (a download's NetHandle, another facility's handle): cancelled at the end.
  template <class Handle>
  uint64_t own(Handle handle) {
    return atEnd([handle = std::move(handle)]() mutable { handle.cancel(); });
  }
  // A clean-up run at the end (at once if the scope has ended). Returns an id for dropAtEnd, which a
  // handle that finished on its own calls, so a long scope does not pile up finished work.
  uint64_t atEnd(std::function<void()> fn);
  void dropAtEnd(uint64_t id);
  // Told of pause (true) and resume (false), for timed work of other modules (the kit's tweens).
  uint64_t onPause(std::function<void(bool)> fn);
  void dropOnPause(uint64_t id);

 private:
  struct State {
    bool ended = false;
    bool paused = false;
  };
  struct ObjectListener {
    WeakObject object;
    ListenerId id;
  };
  Engine* engine() const;
  void keep(const ObjectPtr& object, ListenerId id);

  std::weak_ptr<Engine*> engine_;
  OwnerId id_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
  std::vector<ListenerId> frame_, key_, system_;
  std::vector<ObjectListener> objectListeners_;
  size_t pruneAt_ = 64;
  std::map<uint64_t, std::function<void()>> atEnd_;
  std::map<uint64_t, std::function<void(bool)>> onPause_;
  uint64_t nextHook_ = 1;
  WeakObject endWith_;
  ListenerId endWithId_ = 0;
};

}  // namespace eng
