// Tween stepping, on the engine's easing curves.
#include "game/common/comp_easingx.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string_view>
#include <utility>

#include "engine/core/Console.h"

namespace game {
namespace {

// The animated properties, in the order a frame applies them.
enum class Prop {
  X,
  Y,
  Width,
  Height,
  XScale,
  YScale,
  Alpha,
  Rotation,
  MaskX,
  MaskY,
  MaskXS,
  MaskYS,
  MaskRot
};

struct PropDef {
  Prop prop;
  std::optional<double> TweenParams::*param;
  std::optional<double> Tween::*start;
  double Tween::*end;
  double Tween::*change;
};

constexpr std::array<PropDef, 13> kProps{{
    {Prop::X, &TweenParams::x, &Tween::x, &Tween::endX, &Tween::dX},
    {Prop::Y, &TweenParams::y, &Tween::y, &Tween::endY, &Tween::dY},
    {Prop::Width, &TweenParams::width, &Tween::width, &Tween::endWidth, &Tween::dWidth},
    {Prop::Height, &TweenParams::height, &Tween::height, &Tween::endHeight, &Tween::dHeight},
    {Prop::XScale, &TweenParams::xScale, &Tween::xScale, &Tween::endxS, &Tween::dxS},
    {Prop::YScale, &TweenParams::yScale, &Tween::yScale, &Tween::endyS, &Tween::dyS},
    {Prop::Alpha, &TweenParams::alpha, &Tween::alpha, &Tween::endAlpha, &Tween::dA},
    {Prop::Rotation, &TweenParams::rotation, &Tween::rotation, &Tween::endRot, &Tween::dRot},
    {Prop::MaskX, &TweenParams::maskX, &Tween::maskX, &Tween::endmX, &Tween::dmX},
    {Prop::MaskY, &TweenParams::maskY, &Tween::maskY, &Tween::endmY, &Tween::dmY},
    {Prop::MaskXS, &TweenParams::maskScaleX, &Tween::maskScaleX, &Tween::endmxS, &Tween::dmxS},
    {Prop::MaskYS, &TweenParams::maskScaleY, &Tween::maskScaleY, &Tween::endmyS, &Tween::dmyS},
    {Prop::MaskRot, &TweenParams::maskRotation, &Tween::maskRotation, &Tween::endmRot, &Tween::dmRot},
}};

// An object without a mask reads its mask as the identity and ignores writes to it.
double read(const eng::DisplayObject& o, Prop p) {
  switch (p) {
    case Prop::X:
      return o.x;
    case Prop::Y:
      return o.y;
    case Prop::Width:
      return o.width();
    case Prop::Height:
      return o.height();
    case Prop::XScale:
      return o.xScale;
    case Prop::YScale:
      return o.yScale;
    case Prop::Alpha:
      return o.alpha;
    case Prop::Rotation:
      return o.rotation;
    case Prop::MaskX:
      return o.mask ? o.mask->x : 0;
    case Prop::MaskY:
      return o.mask ? o.mask->y : 0;
    case Prop::MaskXS:
      return o.mask ? o.mask->xScale : 1;
    case Prop::MaskYS:
      return o.mask ? o.mask->yScale : 1;
    case Prop::MaskRot:
      return o.mask ? o.mask->rotation : 0;
  }
  return 0;
}

void write(eng::DisplayObject& o, Prop p, double value) {
  const auto v = static_cast<float>(value);
  switch (p) {
    // Position and rotation change by a move and a turn, so whatever else follows moves and turns (a
    // body bound to the object) sees them as such; the snap keeps the end value exact.
    case Prop::X:
      o.translate(v - o.x, 0);
      o.x = v;
      return;
    case Prop::Y:
      o.translate(0, v - o.y);
      o.y = v;
      return;
    case Prop::Rotation:
      o.rotate(v - o.rotation);
      o.rotation = v;
      return;
    case Prop::Width:
      o.setWidth(v);
      return;
    case Prop::Height:
      o.setHeight(v);
      return;
    case Prop::XScale:
      o.xScale = v;
      return;
    case Prop::YScale:
      o.yScale = v;
      return;
    // Overshooting curves (back, elastic) may leave 0..1; opacity cannot.
    case Prop::Alpha:
      o.alpha = std::clamp(v, 0.0f, 1.0f);
      return;
    case Prop::MaskX:
      if (o.mask) o.mask->x = v;
      return;
    case Prop::MaskY:
      if (o.mask) o.mask->y = v;
      return;
    case Prop::MaskXS:
      if (o.mask) o.mask->xScale = v;
      return;
    case Prop::MaskYS:
      if (o.mask) o.mask->yScale = v;
      return;
    case Prop::MaskRot:
      if (o.mask) o.mask->rotation = v;
      return;
  }
}

// Removed itself, or under a group that was (a group's removal marks its whole subtree).
bool gone(const eng::ObjectPtr& obj) {
  return !obj || obj->isRemoved();
}

void clearCallbacks(Tween& tw) {
  // Callbacks often hold the tween itself; dropping them ends that cycle.
  tw.onStart = nullptr;
  tw.onComplete = nullptr;
  tw.onFrac.reset();
}

}  // namespace

Tweens::Tweens(eng::Engine& engine) : engine_(engine), state_(std::make_shared<State>()) {
  frameListener_ = engine_.addFrameListener([this](const eng::FrameEvent& e) { step(e.timeMs); },
                                            [state = state_]() -> std::optional<double> {
                                              if (state->list.empty()) return std::nullopt;
                                              return eng::Engine::kEveryFrame;
                                            });
}

Tweens::~Tweens() {
  engine_.removeFrameListener(frameListener_);
  auto list = std::move(state_->list);
  state_->list.clear();
  for (const TweenPtr& tw : list) unlist(*tw);
}

std::optional<double> Tweens::ease(const std::string& name, double t, double b, double c, double d) {
  const std::optional<eng::Easing> curve = eng::easingByName(name);
  if (!curve) return std::nullopt;
  return c * eng::ease(*curve, t / d) + b;
}

TweenPtr Tweens::to(const eng::ObjectPtr& obj, const TweenParams& params) {
  auto tw = std::make_shared<Tween>();
  if (!obj) {
    engine_.console().fault("tween: no object to animate");
    return tw;
  }
  for (const PropDef& def : kProps) {
    const std::optional<double>& given = params.*def.param;
    if (!given) continue;
    const double start = read(*obj, def.prop);
    (*tw).*def.start = start;
    if (params.delta) {
      (*tw).*def.change = *given;
      (*tw).*def.end = start + *given;
    } else {
      (*tw).*def.end = *given;
      (*tw).*def.change = *given - start;
    }
  }
  tw->transition = eng::easingByName(params.transition).value_or(eng::Easing::Linear);
  tw->time = params.time.value_or(kDefaultTimeMs);
  tw->delay = params.delay.value_or(0);
  tw->onStart = params.onStart;
  tw->onComplete = params.onComplete;
  tw->onFrac = params.onFrac;
  tw->timeScale = 1;
  tw->prevTime = engine_.nowMs();
  tw->timePassed = 0;
  tw->isActive = true;
  tw->obj = obj;
  tw->listed_ = true;
  state_->list.push_back(tw);
  bindToObject(tw, obj);
  return tw;
}

void Tweens::bindToObject(const TweenPtr& tween, const eng::ObjectPtr& obj) {
  // A tween made on an object already gone finds out on its next frame, as the engine has always said.
  if (obj->isRemoved()) return;
  // Unlisting takes this signal off the object before the tween can go (the list holds it until then),
  // and the module unlists every tween when it goes, so the plain pointers are safe.
  Tween* tw = tween.get();
  tween->removal_ = obj->onRemoved([this, tw] {
    if (!tw->listed_) return;
    tw->removal_ = 0;
    // A tween paused by its caller waits for its resume, and says then that its object has gone.
    if (tw->isActive) unlist(*tw);
  });
}

TweenPtr Tweens::to(eng::Scope& scope, const eng::ObjectPtr& obj, const TweenParams& params) {
  TweenPtr tw = to(obj, params);
  if (!tw->listed_) return tw;
  if (scope.ended()) {
    unlist(*tw);
    return tw;
  }
  std::weak_ptr<Tween> weak = tw;
  tw->scope_ = &scope;
  tw->scopeEnd_ = scope.atEnd([this, weak] {
    auto t = weak.lock();
    if (!t) return;
    t->scope_ = nullptr;
    unlist(*t);
  });
  tw->scopePause_ = scope.onPause([weak](bool paused) {
    if (auto t = weak.lock()) t->scopePaused_ = paused;
  });
  tw->scopePaused_ = scope.isPaused();
  return tw;
}

TweenPtr Tweens::from(const eng::ObjectPtr& obj, TweenParams& params) {
  if (obj) {
    for (const PropDef& def : kProps) {
      std::optional<double>& given = params.*def.param;
      if (!given) continue;
      const double former = read(*obj, def.prop);
      if (params.delta) {
        write(*obj, def.prop, former + *given);
        given = -*given;
      } else {
        write(*obj, def.prop, *given);
        given = former;
      }
    }
  }
  return to(obj, params);
}

void Tweens::unlist(Tween& tween) {
  // The list may hold the last reference: the tween stays until this is done with it.
  TweenPtr keep;
  auto& list = state_->list;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (it->get() == &tween) {
      keep = std::move(*it);
      list.erase(std::next(it).base());
      break;
    }
  }
  tween.listed_ = false;
  clearCallbacks(tween);
  if (tween.removal_ != 0) {
    if (auto o = tween.obj.lock()) o->removeListener(tween.removal_);
    tween.removal_ = 0;
  }
  if (eng::Scope* s = std::exchange(tween.scope_, nullptr)) {
    s->dropAtEnd(tween.scopeEnd_);
    s->dropOnPause(tween.scopePause_);
  }
}

void Tweens::cancel(const TweenPtr& tween) {
  if (tween) unlist(*tween);
}

void Tweens::pause(const TweenPtr& tween) {
  if (tween) tween->isActive = false;
}

void Tweens::resume(const TweenPtr& tween) {
  if (tween) tween->isActive = true;
}

void Tweens::cancelAll() {
  auto list = std::move(state_->list);
  state_->list.clear();
  for (auto it = list.rbegin(); it != list.rend(); ++it) unlist(**it);
}

void Tweens::pauseAll() {
  auto& list = state_->list;
  for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)->isActive = false;
}

void Tweens::resumeAll() {
  auto& list = state_->list;
  for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)->isActive = true;
}

size_t Tweens::activeCount() const {
  return state_->list.size();
}

void Tweens::step(double nowMs) {
  // Tweens made during this round wait for the next frame, as a listener added mid-round would.
  auto keep = state_;
  std::vector<TweenPtr> round;
  round.swap(keep->round);
  round.assign(keep->list.begin(), keep->list.end());
  for (const TweenPtr& tw : round) {
    if (tw->listed_) stepOne(*tw, nowMs);
  }
  round.clear();
  keep->round.swap(round);
}

void Tweens::stepOne(Tween& tw, double nowMs) {
  const eng::ObjectPtr obj = tw.obj.lock();
  // Held by a paused subtree or scope: like a paused tween, it counts no time.
  const bool held = tw.scopePaused_ || (obj && obj->isPausedInTree());
  if (tw.isActive && !held) {
    const double elapsed = nowMs - tw.prevTime;
    // Tested before onStart as well, so onStart never receives a removed object.
    if (gone(obj)) {
      engine_.console().fault(kMissingWarning);
      unlist(tw);
      return;
    }
    if (tw.onStart) {
      const TweenCallback fn = std::move(tw.onStart);
      tw.onStart = nullptr;
      fn(obj);
      if (!tw.listed_) return;
    }
    tw.timePassed += elapsed * tw.timeScale;
    if (gone(obj)) {
      engine_.console().fault(kMissingWarning);
      unlist(tw);
      return;
    }
    const double t = tw.timePassed - tw.delay;
    if (t > 0) {
      if (t >= tw.time) {
        for (const PropDef& def : kProps) {
          if (tw.*def.start) write(*obj, def.prop, tw.*def.end);
        }
        if (tw.onFrac && tw.onFrac->fraction <= 1) {
          const TweenCallback fn = std::move(tw.onFrac->listener);
          tw.onFrac.reset();
          if (fn) fn(obj);
        }
        if (tw.listed_ && tw.onComplete) {
          const TweenCallback fn = std::move(tw.onComplete);
          tw.onComplete = nullptr;
          fn(obj);
        }
        unlist(tw);
        return;
      }
      if (tw.onFrac && t / tw.time >= tw.onFrac->fraction) {
        const TweenCallback fn = std::move(tw.onFrac->listener);
        tw.onFrac.reset();
        if (fn) fn(obj);
        if (!tw.listed_) return;
      }
      for (const PropDef& def : kProps) {
        if (const std::optional<double>& start = tw.*def.start) {
          write(*obj, def.prop, tw.*def.change * eng::ease(tw.transition, t / tw.time) + *start);
        }
      }
    }
  }
  tw.prevTime = nowMs;
}

}  // namespace game
