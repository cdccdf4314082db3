// The drag behaviour and drop targets.
#include "game/common/comp_drag.h"

#include <algorithm>
#include <limits>

#include "engine/display/Group.h"
#include "game/Classes/Util/Collision.h"

namespace game {

void Drag::attach(const eng::ObjectPtr& object) {
  detach();
  if (!object || object->isRemoved()) return;
  object_ = object;
  attached_ = object.get();
  listener_ = object->addTouchListener([this](const eng::TouchEvent& e) { return onTouch(e); });
  removal_ = object->onRemoved([this, id = listener_] {
    removal_ = 0;
    if (dragging_) finish(last_, DragEnd::Removed);
    if (listener_ == id) listener_ = 0;
  });
}

void Drag::detach() {
  release();
  if (auto o = object_.lock()) {
    o->removeListener(listener_);
    o->removeListener(removal_);
  }
  listener_ = removal_ = 0;
  object_.reset();
  attached_ = nullptr;
}

void Drag::release() {
  if (!dragging_) return;
  dragging_ = false;
  giveBackFocus();
}

void Drag::giveBackFocus() {
  auto& input = engine_.input();
  auto o = object_.lock();
  // Removed, the object no longer holds the focus as the input sees it; the rest of the touch is routed
  // as if no drag had begun.
  if (!o || input.focus() == o || o->isRemoved()) input.clearFocus();
}

DragEvent Drag::eventFor(const eng::TouchEvent& e, DragEnd reason) const {
  DragEvent d;
  d.touch = e;
  if (auto o = object_.lock()) {
    d.x = o->x;
    d.y = o->y;
  }
  d.reason = reason;
  return d;
}

namespace {
DragEvent moveEvent(const eng::TouchEvent& e, float x, float y) {
  DragEvent d;
  d.touch = e;
  d.x = x;
  d.y = y;
  return d;
}
}  // namespace

void Drag::finish(const eng::TouchEvent& e, DragEnd reason) {
  dragging_ = false;
  giveBackFocus();
  if (onEnd) onEnd(eventFor(e, reason));
}

bool Drag::onTouch(const eng::TouchEvent& e) {
  // Delivered by the object itself, which holds itself for the delivery: no reference is taken per move.
  eng::DisplayObject* obj = e.target;
  if (!obj || obj != attached_) return false;
  if (e.phase == eng::TouchPhase::Began) {
    if (dragging_) return true;  // another finger while one holds it
    const DragStart start = canBegin ? canBegin(e) : DragStart::Drag;
    if (start == DragStart::PassThrough) return false;
    if (start == DragStart::Swallow) return true;
    if (options.toFront) obj->toFront();
    dragging_ = true;
    touchId_ = e.id;
    last_ = e;
    windowEnd_ = -1;
    startX_ = obj->x;
    startY_ = obj->y;
    // The parent's mapping from content units is taken once: a drag moves the object, not its parent.
    const eng::Affine parent = obj->parent() ? obj->parent()->contentTransform() : eng::Affine{};
    parentTurned_ = parent.b != 0 || parent.c != 0;
    toLocalX_ = parent.a;
    toLocalY_ = parent.d;
    if (parentTurned_ || options.centreOnFinger) {
      parentInverse_ = parent.inverse();
      float fx = 0, fy = 0;
      parentInverse_.apply(e.x, e.y, fx, fy);
      grabX_ = startX_ - fx;
      grabY_ = startY_ - fy;
    }
    engine_.input().setFocus(object_.lock());
    if (onBegin) onBegin(eventFor(e));
    return true;
  }
  if (!dragging_ || e.id != touchId_) return options.claimStray;
  last_ = e;
  if (e.phase == eng::TouchPhase::Moved) {
    float x = 0, y = 0;
    if (options.centreOnFinger) {
      parentInverse_.apply(e.x, e.y, x, y);
    } else if (parentTurned_) {
      parentInverse_.apply(e.x, e.y, x, y);
      x += grabX_;
      y += grabY_;
    } else {
      // The finger's travel in the parent's units, from where the object was taken: exact at any scale.
      x = toLocalX_ != 0 ? startX_ + (e.x - e.xStart) / toLocalX_ : startX_;
      y = toLocalY_ != 0 ? startY_ + (e.y - e.yStart) / toLocalY_ : startY_;
    }
    x += options.offsetX;
    y += options.offsetY;
    if (options.clamp)
      if (const auto box = options.clamp()) {
        x = std::min(std::max(x, box->xMin), box->xMax);
        y = std::min(std::max(y, box->yMin), box->yMax);
      }
    obj->x = x;
    obj->y = y;
    const bool claimed = onMove ? onMove(moveEvent(e, x, y)) : true;
    if (dragging_ && onMoved && !obj->isRemoved()) {
      const double now = engine_.nowMs();
      if (options.throttleMs <= 0 || now >= windowEnd_) {
        windowEnd_ = now + options.throttleMs;
        onMoved(moveEvent(e, obj->x, obj->y));
      }
    }
    return claimed;
  }
  finish(e, e.phase == eng::TouchPhase::Cancelled ? DragEnd::Cancelled : DragEnd::Released);
  return true;
}

eng::ObjectPtr DropTargets::targetOf(const eng::DisplayObject& dragged) const {
  eng::ObjectPtr best;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const auto& w : targets_) {
    auto t = w.lock();
    if (!t || t->isRemoved()) continue;
    if (test_ == Test::Overlap) {
      if (Collision::hasCollided(&dragged, t.get())) return t;
      continue;
    }
    const auto d = Collision::distanceToCenter(&dragged, t.get());
    if (d && *d < max_ && *d < bestDistance) {
      bestDistance = *d;
      best = t;
    }
  }
  return best;
}

}  // namespace game
