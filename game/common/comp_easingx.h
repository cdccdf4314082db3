// The kit's own tweens: numeric properties of a display object eased from their values to targets over
// real elapsed frame time, apart from the engine's transitions (a scene exit does not cancel them).
//
// A tween belongs to its object: removing the object (or a group holding it) ends its running tweens at
// once and silently, so an owner keeps no list of tweens to stop. Only a tween paused by `pause` outlives
// its object's removal: it stays listed, and once resumed it says "Transition Warning: Object Missing"
// on its next frame and ends. A tween holds still while its object lies under a paused group
// (eng::Engine::pause). Made with a scope (`to(scope, obj, params)`), a tween also ends with the scope
// and pauses with it.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Easing.h"
#include "engine/display/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Scope.h"

namespace game {

using TweenCallback = std::function<void(const eng::ObjectPtr&)>;

struct TweenFrac {
  double fraction = 0;
  TweenCallback listener;
};

// What `to` and `from` take. A property is animated when it is given (0 counts); with `delta` the values
// are offsets from the object's current ones.
struct TweenParams {
  std::optional<double> x, y, width, height, xScale, yScale, alpha, rotation;
  std::optional<double> maskX, maskY, maskScaleX, maskScaleY, maskRotation;
  std::optional<double> time;   // ms, 500 when absent
  std::optional<double> delay;  // ms, 0 when absent
  bool delta = false;
  std::string transition;  // easing curve by name; unknown or empty: "linear"
  TweenCallback onStart, onComplete;
  std::optional<TweenFrac> onFrac;
};

// One running tween. Callers keep it only to hand it back; an ended one stays valid and harmless.
struct Tween {
  eng::WeakObject obj;
  // Start (present when the property is animated), end and change of each property.
  std::optional<double> x, y, width, height, xScale, yScale, alpha, rotation;
  std::optional<double> maskX, maskY, maskScaleX, maskScaleY, maskRotation;
  double endX = 0, endY = 0, endWidth = 0, endHeight = 0, endxS = 0, endyS = 0, endAlpha = 0, endRot = 0;
  double endmX = 0, endmY = 0, endmxS = 0, endmyS = 0, endmRot = 0;
  double dX = 0, dY = 0, dWidth = 0, dHeight = 0, dxS = 0, dyS = 0, dA = 0, dRot = 0;
  double dmX = 0, dmY = 0, dmxS = 0, dmyS = 0, dmRot = 0;

  eng::Easing transition = eng::Easing::Linear;
  double time = 500;
  double delay = 0;
  TweenCallback onStart, onComplete;
  std::optional<TweenFrac> onFrac;
  double timeScale = 1;
  double prevTime = 0;    // frame time stamp last seen, ms since the engine started
  double timePassed = 0;  // scaled ms accumulated while active
  bool isActive = true;

  // Still in its module's active list (neither completed nor cancelled).
  bool isListed() const { return listed_; }

 private:
  friend class Tweens;
  bool listed_ = false;
  bool scopePaused_ = false;
  eng::ListenerId removal_ = 0;  // the object's removal signal
  eng::Scope* scope_ = nullptr;
  uint64_t scopeEnd_ = 0, scopePause_ = 0;
};

using TweenPtr = std::shared_ptr<Tween>;

class Tweens {
 public:
  static constexpr double kDefaultTimeMs = 500;
  static constexpr const char* kMissingWarning = "Transition Warning: Object Missing. Cancelling transition.";

  // The engine must outlive the module.
  explicit Tweens(eng::Engine& engine);
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  TweenPtr to(const eng::ObjectPtr& obj, const TweenParams& params);
  // Also ended when `scope` ends, and paused while it is paused.
  TweenPtr to(eng::Scope& scope, const eng::ObjectPtr& obj, const TweenParams& params);
  // Puts the object at the given values at once and animates it back; `params` receives the values the
  // object had (or the negated offsets with `delta`).
  TweenPtr from(const eng::ObjectPtr& obj, TweenParams& params);
  // Stops at once, without onFrac or onComplete; the object keeps its current values.
  void cancel(const TweenPtr& tween);
  void pause(const TweenPtr& tween);
  void resume(const TweenPtr& tween);
  void cancelAll();
  void pauseAll();
  void resumeAll();

  // One frame of every tween listed when the frame began; the engine calls it with the frame's time.
  void step(double nowMs);
  size_t activeCount() const;

  // The value of a named curve at t ms of d (0 < t < d), from b by c; nothing for an unknown name.
  static std::optional<double> ease(const std::string& name, double t, double b, double c, double d);

 private:
  struct State {
    std::vector<TweenPtr> list;  // creation order
    std::vector<TweenPtr> round;
  };
  void stepOne(Tween& tween, double nowMs);
  void unlist(Tween& tween);
  void bindToObject(const TweenPtr& tween, const eng::ObjectPtr& obj);

  eng::Engine& engine_;
  std::shared_ptr<State> state_;
  eng::ListenerId frameListener_ = 0;
};

}  // namespace game
