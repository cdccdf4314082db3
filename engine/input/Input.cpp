// Touch routing and tap recognition.
#include "engine/input/Input.h"

#include <cmath>

namespace eng {

ObjectPtr Input::focus() const {
  auto f = focus_.lock();
  if (!f || f->isRemoved()) return nullptr;
  return f;
}

void Input::dispatch(const TouchEvent& e) {
  if (auto f = focus()) {
    f->deliverTouch(e);
    return;
  }
  // The hit list is made first, so a listener may remove objects of it; removed ones are skipped.
  for (const auto& obj : stage_.hitTest(e.x, e.y)) {
    if (obj->isRemoved() || !obj->hasTouchListeners()) continue;
    if (obj->deliverTouch(e)) return;
    // A listener may have taken the focus; the rest of this event still goes on down.
  }
}

void Input::touch(TouchPhase phase, float x, float y, double nowMs, int id) {
  if (phase == TouchPhase::Began) {
    if (active_) return;  // a second finger is not followed
    active_ = Active{id, x, y, nowMs};
  } else if (!active_ || active_->id != id) {
    return;
  }
  TouchEvent e;
  e.phase = phase;
  e.x = x;
  e.y = y;
  e.xStart = active_->xStart;
  e.yStart = active_->yStart;
  e.timeMs = nowMs;
  e.id = id;
  dispatch(e);
  if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
    const Active a = *active_;
    active_.reset();
    clearFocus();
    if (phase == TouchPhase::Ended && !a.noTap && std::fabs(x - a.xStart) <= kTapSlop &&
        std::fabs(y - a.yStart) <= kTapSlop) {
      const bool repeat = nowMs - lastTapMs_ <= kMultiTapMs && std::fabs(x - lastTapX_) <= kTapSlop &&
                          std::fabs(y - lastTapY_) <= kTapSlop;
      taps_ = repeat ? taps_ + 1 : 1;
      lastTapMs_ = nowMs;
      lastTapX_ = x;
      lastTapY_ = y;
      TapEvent t;
      t.x = x;
      t.y = y;
      t.numTaps = taps_;
      for (const auto& obj : stage_.hitTest(x, y)) {
        if (obj->isRemoved() || !obj->hasTapListeners()) continue;
        if (obj->deliverTap(t)) break;
      }
    }
  }
}

void Input::cancelActiveTouch(double nowMs) {
  if (!active_) return;
  touch(TouchPhase::Cancelled, active_->xStart, active_->yStart, nowMs, active_->id);
}

}  // namespace eng
