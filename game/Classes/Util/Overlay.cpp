// Blocking and hidden waits, kept in the game's registry until their time is up or they are cleaned.
#include "game/Classes/Util/Overlay.h"

#include <vector>

#include "game/Game.h"

namespace game {

struct OverlayAccess {
  static void setClean(Wait& w, std::function<void()> fn) { w.clean_ = std::move(fn); }
};

OverlayState::OverlayState(eng::Engine& e) : engine_(e) {
  // A scene exit cancels every platform transition, the waits' timers among them: such a wait must still
  // go, blocker and all, within the frame.
  watch_ = engine_.addFrameListener([this](const eng::FrameEvent&) {
    std::vector<std::shared_ptr<Wait>> stale;
    for (const auto& [id, w] : global_overlays)
      if (!engine_.transitions().isActive(w->timer)) stale.push_back(w);
    for (const auto& w : stale) w->clean();
  });
}

OverlayState::~OverlayState() {
  engine_.removeFrameListener(watch_);
}

namespace {
OverlayState& stateOf(Game& g) {
  if (!g.overlays) g.overlays = std::make_shared<OverlayState>(g.engine);
  return *g.overlays;
}
}  // namespace

namespace Overlay {

std::shared_ptr<TouchBlocker> getOverlay(Game& g) {
  auto& e = g.engine;
  auto b = std::make_shared<TouchBlocker>();
  const auto& s = e.screen();
  b->rect = e.display().makeRect(nullptr, s.originX(), s.originY(), s.actualWidth(), s.actualHeight());
  b->rect->anchorX = 0;
  b->rect->anchorY = 0;
  b->rect->alpha = 0;
  b->rect->isHitTestable = true;
  std::weak_ptr<TouchBlocker::State> st = b->state;
  auto swallow = [st]() {
    auto s = st.lock();
    if (!s || !s->swallowing) return false;
    if (s->stillNeeded && !s->stillNeeded()) {
      s->swallowing = false;
      return false;
    }
    return true;
  };
  b->rect->addTouchListener([swallow](const eng::TouchEvent&) { return swallow(); });
  b->rect->addTapListener([swallow](const eng::TapEvent&) { return swallow(); });
  return b;
}

std::shared_ptr<Wait> overlayAndWait(Game& g, double timeMs, std::function<void()> callback, bool hidden) {
  auto& e = g.engine;
  auto& st = stateOf(g);
  auto w = std::make_shared<Wait>();
  w->group = e.display().makeGroup(nullptr);
  if (!hidden) {
    w->gr = getOverlay(g);
    w->group->insert(w->gr->rect);
  }
  ++st._GOvID;
  w->id = std::to_string(e.clock().wallSeconds()) + "." + std::to_string(st._GOvID);
  const std::string tag = "overlayTimer" + w->id;

  std::weak_ptr<OverlayState> weakState = g.overlays;
  std::weak_ptr<Wait> weakWait = w;
  eng::Engine* engine = &e;
  OverlayAccess::setClean(*w, [weakState, weakWait, engine, tag] {
    auto self = weakWait.lock();
    if (!self) return;
    engine->transitions().cancelTag(tag);
    if (self->gr) self->gr->clean();
    if (auto s = weakState.lock()) s->global_overlays.erase(self->id);
    if (self->group) self->group->removeSelf();
  });

  eng::TransitionSpec spec;
  spec.timeMs = timeMs;
  spec.tag = tag;
  spec.onComplete = [weakWait, cb = std::move(callback)] {
    auto self = weakWait.lock();
    if (!self || self->hasEnded()) return;
    if (cb) cb();
    self->clean();
  };
  w->timer = e.to(w->group, std::move(spec));
  if (w->gr) {
    // A touch that comes after the timer was cancelled, before the frame's watch has run, passes.
    w->gr->state->stillNeeded = [weakWait, engine] {
      auto self = weakWait.lock();
      if (!self || self->hasEnded()) return false;
      if (engine->transitions().isActive(self->timer)) return true;
      self->clean();
      return false;
    };
  }
  if (hidden) w->group->isVisible = false;
  add(g, w);
  return w;
}

void add(Game& g, const std::shared_ptr<Wait>& wait) {
  if (wait) stateOf(g).global_overlays[wait->id] = wait;
}

void remove(Game& g, const std::shared_ptr<Wait>& wait) {
  if (wait && g.overlays) g.overlays->global_overlays.erase(wait->id);
}

void clean(Game& g) {
  if (!g.overlays) return;
  auto waits = std::move(g.overlays->global_overlays);
  g.overlays->global_overlays.clear();
  for (auto& [id, w] : waits) w->clean();
}

}  // namespace Overlay
}  // namespace game
