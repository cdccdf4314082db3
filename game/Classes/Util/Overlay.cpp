// Blocking and hidden waits, kept in the game's registry until their time is up or they are cleaned.
#include "game/Classes/Util/Overlay.h"

#include "game/Game.h"

namespace game {

struct OverlayAccess {
  static void setClean(Wait& w, std::function<void()> fn) { w.clean_ = std::move(fn); }
};

namespace {
OverlayState& stateOf(Game& g) {
  return g.state<OverlayState>();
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
    return s && s->swallowing;
  };
  b->rect->addTouchListener([swallow](const eng::TouchEvent&) { return swallow(); });
  b->rect->addTapListener([swallow](const eng::TapEvent&) { return swallow(); });
  return b;
}

std::shared_ptr<Wait> overlayAndWait(Game& g, double timeMs, std::function<void()> callback, bool hidden,
                                     const eng::ObjectPtr& owner) {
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

  std::weak_ptr<OverlayState> weakState = g.sharedState<OverlayState>();
  std::weak_ptr<Wait> weakWait = w;
  eng::Engine* engine = &e;
  // An owner's removal ends the wait at once, so its blocker never outlives the owner by a frame.
  const eng::WeakObject weakOwner = owner;
  const eng::ListenerId ownerGone = owner ? owner->onRemoved([weakWait] {
    if (auto self = weakWait.lock()) self->clean();
  })
                                          : 0;
  OverlayAccess::setClean(*w, [weakState, weakWait, engine, tag, weakOwner, ownerGone] {
    auto self = weakWait.lock();
    if (!self) return;
    if (auto o = weakOwner.lock()) o->removeListener(ownerGone);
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
  // Cancelled from outside (a scene's exit cancels every transition): the wait goes at once.
  spec.onCancel = [weakWait] {
    if (auto self = weakWait.lock()) self->clean();
  };
  // With an owner the timer rides on it, so it goes and pauses with the owner.
  w->timer = e.to(owner ? owner : w->group, std::move(spec));
  if (hidden) w->group->isVisible = false;
  add(g, w);
  if (owner && owner->isRemoved()) w->clean();
  return w;
}

void add(Game& g, const std::shared_ptr<Wait>& wait) {
  if (wait) stateOf(g).global_overlays[wait->id] = wait;
}

void remove(Game& g, const std::shared_ptr<Wait>& wait) {
  if (auto* st = g.findState<OverlayState>(); wait && st) st->global_overlays.erase(wait->id);
}

void clean(Game& g) {
  auto* st = g.findState<OverlayState>();
  if (!st) return;
  auto waits = std::move(st->global_overlays);
  st->global_overlays.clear();
  for (auto& [id, w] : waits) w->clean();
}

}  // namespace Overlay
}  // namespace game
