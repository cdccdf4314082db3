// Scene changes, overlays and purging.
#include "engine/scene/SceneManager.h"

#include "engine/core/Clock.h"
#include "engine/core/Console.h"

namespace eng {

// The manager keeps references to all four arguments, so the display, screen, clock and console
// must outlive it. No scene is built here; the first request for a name does that.
SceneManager::SceneManager(Display& display, const Screen& screen, const Clock& clock, Console& console)
    : display_(display), screen_(screen), clock_(clock), console_(console) {}

// Scenes still live are freed here without their exit or destroy running. removeAll is what runs
// those, so it has to come first.
SceneManager::~SceneManager() = default;

Group& SceneManager::layer() {
  if (!layer_) layer_ = display_.makeGroup(nullptr);
  return *layer_;
}

// Registering a name again replaces its factory, but a scene already live under that name stays
// until it is destroyed.
void SceneManager::registerScene(const std::string& name, SceneFactory factory) {
  factories_[name] = std::move(factory);
}

Scene* SceneManager::scene(const std::string& name) const {
  auto it = live_.find(name);
  return it == live_.end() ? nullptr : it->second.scene.get();
}

// Finds the live scene or builds it from its factory; null when the name is unregistered or the
// factory returns nothing. The pointer leads into a map node, so adding other scenes leaves it
// valid, but destroying this one does not. The view is left to the caller, which makes it just
// before create.
SceneManager::Live* SceneManager::ensure(const std::string& name) {
  auto it = live_.find(name);
  if (it != live_.end()) return &it->second;
  auto f = factories_.find(name);
  if (f == factories_.end()) return nullptr;
  Live l;
  l.scene = f->second();
  if (!l.scene) return nullptr;
  l.scene->name_ = name;
  if (makeVisit_) l.scene->visit_ = makeVisit_();
  return &live_.emplace(name, std::move(l)).first->second;
}

void SceneManager::beginVisit(Scene& s) {
  // A scene's first visit already has its scope; a later one gets a fresh one.
  if (!s.visit_ || s.visitEnded_) {
    // A revisited scene had this scope ended when it left, so endVisit_ can be called twice on one
    // scope and must accept that.
    if (s.visit_ && endVisit_) endVisit_(*s.visit_);
    if (makeVisit_) s.visit_ = makeVisit_();
    s.visitEnded_ = false;
  }
}

void SceneManager::endVisit(Scene& s) {
  if (s.visitEnded_) return;
  // The flag is set before the callback runs, so a nested or later call for the same visit returns
  // at once.
  s.visitEnded_ = true;
  if (s.visit_ && endVisit_) endVisit_(*s.visit_);
}

void SceneManager::leave(Scene& s) {
  endVisit(s);
  s.exit();
}

namespace {
// Undoes what the effects change on a view (position, scale and alpha), so a kept scene starts its
// next visit from the neutral state.
void resetView(Group& v) {
  v.x = v.y = 0;
  v.xScale = v.yScale = 1;
  v.alpha = 1;
}
}  // namespace

bool SceneManager::gotoScene(const std::string& name, SceneOptions options) {
  // Checked before anything is touched: an unknown name leaves the current scene and the overlay
  // as they were.
  if (!factories_.count(name)) {
    console_.fault("ERROR: scene '" + name + "' does not exist");
    return false;
  }
  // During a change one request is kept, and a later one replaces it: while entering B, asking for
  // C and then D ends in D. The scene being left can be requested too, because the test against
  // current_ comes further down.
  if (changing_) {
    if (name == entering_) return false;
    deferred_ = Deferred{name, std::move(options)};
    return true;
  }
  if (name == current_) return false;
  if (!overlay_.empty()) hideOverlay(true);

  // Copied because exit may change current_, and the test after it compares the two.
  const std::string old = current_;
  std::shared_ptr<Group> oldView;
  if (Scene* s = scene(old)) {
    oldView = s->view();
    leave(*s);
  }
  // The leaving scene's exit may itself have changed scene.
  if (changing_ || current_ != old) return true;

  Live* l = ensure(name);
  if (!l) return false;
  beginVisit(*l->scene);
  // Set before create, so a gotoScene made from create is deferred instead of starting a second
  // change inside this one. entering_ likewise keeps removeOthers and removeScene off the new
  // scene while it is not yet current.
  changing_ = true;
  entering_ = name;
  enteringParams_ = options.params;
  if (!l->created) {
    l->created = true;
    l->scene->view_ = display_.makeGroup(&layer());
    l->scene->create(options.params);
  }
  Live* now = ensure(name);  // create may have purged, never this one
  if (!now) {
    changing_ = false;
    return false;
  }
  auto view = now->scene->view();
  view->isVisible = true;
  view->toFront();
  // An overlay opened by the exit or create above stays over the new scene.
  if (!overlay_.empty())
    if (Scene* o = scene(overlay_)) o->view()->toFront();
  // Without an effect the callback runs inside this call, so enter may already have run when
  // gotoScene returns. The callback holds the old view itself, so it can hide it even if its scene
  // is gone by then.
  runEffect(oldView, view, options.effect, options.timeMs, [this, oldView] {
    if (oldView) {
      oldView->isVisible = false;
      resetView(*oldView);
    }
    finishChange();
  });
  return true;
}

void SceneManager::finishChange() {
  // Both are copied first: enter may start another change, which overwrites the members.
  const std::string name = entering_;
  const Value params = enteringParams_;
  current_ = name;
  entering_.clear();
  changing_ = false;
  if (Scene* s = scene(name)) {
    resetView(*s->view());
    s->enter(params);
  }
  // If enter began a change that is still running, the deferred request waits for that one to
  // finish.
  if (deferred_ && !changing_) {
    auto d = std::move(*deferred_);
    // Cleared before the call, because a change without an effect comes back through finishChange
    // and would find the same request again.
    deferred_.reset();
    gotoScene(d.name, std::move(d.options));
  }
}

void SceneManager::runEffect(const std::shared_ptr<Group>& out, const std::shared_ptr<Group>& in,
                             SceneEffect effect, double timeMs, std::function<void()> done) {
  const double now = clock_.nowMs();
  if (effect == SceneEffect::None || timeMs <= 0) {
    done();
    return;
  }
  const float W = screen_.contentWidth(), H = screen_.contentHeight();
  TransitionSpec ts;
  ts.timeMs = timeMs;
  auto finish = [done = std::move(done)] { done(); };
  switch (effect) {
    case SceneEffect::CrossFade: {
      in->alpha = 0;
      if (out) {
        // The outgoing view gets its own copy of the timing, so the incoming view's delay and
        // targets set below do not reach it.
        TransitionSpec o = ts;
        o.alpha = 0;
        effects_.to(out, o, now);
      }
      ts.alpha = 1;
      break;
    }
    case SceneEffect::Fade: {
      in->alpha = 0;
      if (out) {
        TransitionSpec o = ts;
        o.timeMs = timeMs / 2;
        o.alpha = 0;
        effects_.to(out, o, now);
      }
      ts.alpha = 1;
      // The halves run one after the other: with 500 ms the old view fades out in the first 250
      // and the new one fades in during the last 250.
      ts.delayMs = timeMs / 2;
      ts.timeMs = timeMs / 2;
      break;
    }
    case SceneEffect::SlideLeft:
    case SceneEffect::SlideRight:
    case SceneEffect::SlideUp:
    case SceneEffect::SlideDown: {
      const bool horiz = effect == SceneEffect::SlideLeft || effect == SceneEffect::SlideRight;
      // With W = 320, SlideLeft starts the new view at x = 320 and sends the old one to -320;
      // SlideRight swaps the signs.
      const float sign = (effect == SceneEffect::SlideLeft || effect == SceneEffect::SlideUp) ? 1.f : -1.f;
      ts.easing = Easing::OutQuad;
      if (horiz) {
        in->x = sign * W;
        ts.x = 0;
      } else {
        in->y = sign * H;
        ts.y = 0;
      }
      if (out) {
        TransitionSpec o = ts;
        o.x.reset();
        o.y.reset();
        if (horiz)
          o.x = -sign * W;
        else
          o.y = -sign * H;
        effects_.to(out, o, now);
      }
      break;
    }
    case SceneEffect::ZoomOutInFade: {
      const float cx = W / 2, cy = H / 2;
      const float s0 = 0.001f;
      if (out) {
        TransitionSpec o = ts;
        o.timeMs = timeMs / 2;
        o.alpha = 0;
        o.xScale = o.yScale = s0;
        // Moves the view as it shrinks so that the centre stays put. With W = 320, cx is 160 and x
        // becomes 159.84; content at 160 scales to 0.16, and the sum is 160 again.
        o.x = cx * (1 - s0);
        o.y = cy * (1 - s0);
        effects_.to(out, o, now);
      }
      in->alpha = 0;
      in->xScale = in->yScale = s0;
      in->x = cx * (1 - s0);
      in->y = cy * (1 - s0);
      ts.delayMs = timeMs / 2;
      ts.timeMs = timeMs / 2;
      ts.alpha = 1;
      ts.xScale = ts.yScale = 1;
      ts.x = 0;
      ts.y = 0;
      break;
    }
    case SceneEffect::None:
      break;
  }
  // Completion hangs on the incoming view alone: out may be null, and in every effect the incoming
  // delay plus time adds up to the full timeMs.
  ts.onComplete = finish;
  effects_.to(in, ts, now);
}

bool SceneManager::showOverlay(const std::string& name, SceneOptions options) {
  if (!factories_.count(name)) {
    console_.fault("ERROR: scene '" + name + "' does not exist");
    return false;
  }
  if (name == current_ || name == overlay_) return false;
  if (!overlay_.empty()) hideOverlay(true);
  Live* l = ensure(name);
  if (!l) return false;
  beginVisit(*l->scene);
  // Set before create, so create can close the overlay through hideOverlay and a purge from there
  // spares it.
  overlay_ = name;
  if (options.modal) {
    // Centred on the screen and twice its size, the rectangle reaches half a screen past each
    // edge. It joins the layer above the views already there, and toFront below lifts the
    // overlay's view over it.
    modalBlocker_ = display_.makeRect(&layer(), screen_.actualWidth() / 2, screen_.actualHeight() / 2,
                                      screen_.actualWidth() * 2, screen_.actualHeight() * 2);
    modalBlocker_->alpha = 0;
    modalBlocker_->isHitTestable = true;
    modalBlocker_->addTouchListener([](const TouchEvent&) { return true; });
    modalBlocker_->addTapListener([](const TapEvent&) { return true; });
  }
  if (!l->created) {
    l->created = true;
    l->scene->view_ = display_.makeGroup(&layer());
    l->scene->create(options.params);
  }
  if (overlay_ != name) return true;  // create closed it again
  Scene* s = scene(name);
  if (!s) return false;
  s->view()->isVisible = true;
  s->view()->toFront();
  const Value params = options.params;
  runEffect(nullptr, s->view(), options.effect, options.timeMs, [this, name, params] {
    // The overlay may have been closed or replaced while the effect ran; then enter must not run.
    if (overlay_ != name) return;
    if (Scene* sc = scene(name)) {
      resetView(*sc->view());
      sc->enter(params);
    }
  });
  return true;
}

void SceneManager::hideOverlay(bool discard, SceneEffect effect, double timeMs) {
  (void)effect;
  (void)timeMs;
  if (overlay_.empty()) return;
  const std::string name = overlay_;
  // Cleared before exit runs, so a hideOverlay call from exit finds nothing to do.
  overlay_.clear();
  if (modalBlocker_) {
    modalBlocker_->removeSelf();
    modalBlocker_.reset();
  }
  if (Scene* s = scene(name)) {
    leave(*s);
    if (discard)
      destroyScene(name);
    else
      s->view()->isVisible = false;
  }
}

void SceneManager::destroyScene(const std::string& name) {
  auto it = live_.find(name);
  if (it == live_.end()) return;
  // Taken out of the map before destroy runs, so a lookup from there no longer finds the scene and
  // a nested call for the same name returns early.
  Live l = std::move(it->second);
  live_.erase(it);
  endVisit(*l.scene);
  // A scene whose create never ran has no view and gets no destroy.
  if (l.created) {
    l.scene->destroy();
    if (l.scene->view()) l.scene->view()->removeSelf();
  }
  l.scene.reset();
  if (onRemoved_) onRemoved_();
}

void SceneManager::removeOthers() {
  // The names are gathered first because destroyScene erases from live_, which would break the
  // loop. A name already gone by its turn is ignored.
  std::vector<std::string> names;
  for (const auto& [n, l] : live_)
    if (n != current_ && n != overlay_ && n != entering_) names.push_back(n);
  for (const auto& n : names) destroyScene(n);
}

void SceneManager::removeScene(const std::string& name) {
  if (name == current_ || name == overlay_ || name == entering_) return;
  destroyScene(name);
}

void SceneManager::removeAll() {
  if (!overlay_.empty()) hideOverlay(true);
  if (Scene* s = scene(current_)) leave(*s);
  std::vector<std::string> names;
  for (const auto& [n, l] : live_) names.push_back(n);
  // The state is cleared before the scenes go, so their destroy sees no current scene or pending
  // change.
  current_.clear();
  entering_.clear();
  changing_ = false;
  deferred_.reset();
  for (const auto& n : names) destroyScene(n);
}

void SceneManager::step(double nowMs) {
  // Effects complete in here, so enter, and any deferred change after it, can run from within this
  // call.
  effects_.step(nowMs);
}

}  // namespace eng
