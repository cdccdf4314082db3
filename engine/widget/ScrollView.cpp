// The scroll view's dragging, hand-over, momentum and spring-back.
#include "engine/widget/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Engine.h"

namespace eng {

namespace {
// Velocity comes from the last tenth of a second of the drag; a finger that rested longer before
// lifting flings nothing.
constexpr double kSampleMs = 100;
constexpr float kMaxVelocity = 3000;
// Time constants (s) of the fling's slowing down, of its fast stop past an end, and of the spring.
constexpr double kMomentumTau = 0.325;
constexpr double kOverscrollTau = 0.04;
constexpr double kSpringTau = 0.08;
constexpr float kStopVelocity = 10;
constexpr float kSnap = 0.5f;
}  // namespace

std::shared_ptr<ScrollView> ScrollView::make(Engine& engine, Group* parent,
                                             const ScrollViewOptions& options) {
  auto view = std::make_shared<ScrollView>(engine, options.width, options.height);
  (parent ? parent : &engine.stage())->insert(view);
  std::weak_ptr<ScrollView> weak = view;
  view->addTouchListener([weak](const TouchEvent& e) {
    auto v = weak.lock();
    return v && v->onTouch(e);
  });
  auto hook = std::make_shared<ListenerId>(0);
  Engine* eng = &engine;
  *hook = engine.addStep(
      [weak, hook, eng](double now) {
        auto v = weak.lock();
        if (!v || v->isRemoved()) {
          eng->removeHook(*hook);
          return;
        }
        v->update(now);
      },
      [weak]() -> std::optional<double> {
        auto v = weak.lock();
        if (!v || v->isRemoved() || v->isMoving() || v->needsLayout()) return Engine::kEveryFrame;
        return std::nullopt;
      });
  return view;
}

ScrollView::ScrollView(Engine& engine, float w, float h) : Container(w, h), engine_(engine) {
  anchorX = anchorY = 0;
  // Touches on the window's empty parts still reach the view.
  hitArea_ = std::make_shared<Rect>(w, h);
  hitArea_->isVisible = false;
  hitArea_->isHitTestable = true;
  content_ = std::make_shared<Group>();
  insert(hitArea_);
  insert(content_);
  lastMs_ = engine.nowMs();
  layout();
}

bool ScrollView::needsLayout() const {
  return hitArea_->width() != width() || hitArea_->height() != height() || content_->x != -width() / 2 ||
         content_->y != -height() / 2 + offset_;
}

void ScrollView::layout() {
  // Children sit about the window's centre; content coordinates start at its top-left corner.
  hitArea_->setSize(width(), height());
  content_->x = -width() / 2;
  content_->y = -height() / 2 + offset_;
}

void ScrollView::scrollTo(float offset) {
  if (phase_ == Phase::Dragging) return;
  phase_ = Phase::Idle;
  velocity_ = 0;
  offset_ = std::clamp(offset, minOffset(), 0.0f);
  layout();
}

float ScrollView::minOffset() const {
  return std::min(0.0f, height() - scrollHeight_);
}

float ScrollView::offsetOf(float raw) const {
  if (raw > 0) return raw * kElasticity;
  const float lo = minOffset();
  if (raw < lo) return lo + (raw - lo) * kElasticity;
  return raw;
}

float ScrollView::rawOf(float offset) const {
  if (offset > 0) return offset / kElasticity;
  const float lo = minOffset();
  if (offset < lo) return lo + (offset - lo) / kElasticity;
  return offset;
}

void ScrollView::setScrollHeight(float h) {
  scrollHeight_ = std::isfinite(h) ? std::max(0.0f, h) : 0.0f;
  if (phase_ == Phase::Idle && (offset_ > 0 || offset_ < minOffset())) {
    phase_ = Phase::Released;
    lastMs_ = engine_.nowMs();
    velocity_ = 0;
  }
}

void ScrollView::beginDrag(float y, double nowMs) {
  phase_ = Phase::Dragging;
  dragStartY_ = y;
  dragStartRaw_ = rawOf(offset_);
  velocity_ = 0;
  samples_.clear();
  samples_.emplace_back(nowMs, offset_);
}

void ScrollView::dragTo(float y, double nowMs) {
  offset_ = offsetOf(dragStartRaw_ + (y - dragStartY_));
  samples_.emplace_back(nowMs, offset_);
  while (samples_.size() > 2 && samples_.front().first < nowMs - kSampleMs) samples_.pop_front();
  layout();
}

void ScrollView::release(double nowMs) {
  phase_ = Phase::Released;
  lastMs_ = nowMs;  // the motion starts here, however long ago the last frame ran
  velocity_ = 0;
  while (!samples_.empty() && samples_.front().first < nowMs - kSampleMs) samples_.pop_front();
  if (samples_.size() >= 2) {
    const double dt = (samples_.back().first - samples_.front().first) / 1000.0;
    if (dt > 0) velocity_ = static_cast<float>((samples_.back().second - samples_.front().second) / dt);
  }
  velocity_ = std::clamp(velocity_, -kMaxVelocity, kMaxVelocity);
  samples_.clear();
}

bool ScrollView::onTouch(const TouchEvent& e) {
  switch (e.phase) {
    case TouchPhase::Began:
      beginDrag(e.y, e.timeMs);
      engine_.input().setFocus(self());
      return true;
    case TouchPhase::Moved:
      if (phase_ == Phase::Dragging) dragTo(e.y, e.timeMs);
      return true;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
      if (phase_ == Phase::Dragging) {
        dragTo(e.y, e.timeMs);
        release(e.timeMs);
      }
      return true;
  }
  return true;
}

void ScrollView::handOverTouch(const TouchEvent& e) {
  if (isRemoved()) return;
  DisplayObject* from = e.target;
  if (from && from != this) {
    // The row hears the end of its part first; whatever it does with the focus, the view takes it after.
    TouchEvent cancelled = e;
    cancelled.phase = TouchPhase::Cancelled;
    from->deliverTouch(cancelled);
  }
  if (isRemoved()) return;
  beginDrag(e.y, e.timeMs);
  engine_.input().suppressTap();
  engine_.input().setFocus(self());
}

void ScrollView::update(double nowMs) {
  const double dt = lastMs_ < 0 ? 0 : std::max(0.0, (nowMs - lastMs_) / 1000.0);
  lastMs_ = nowMs;
  if (phase_ != Phase::Released || dt <= 0) {
    layout();  // a size set since the last frame
    return;
  }
  const float lo = minOffset();
  const bool past = offset_ > 0 || offset_ < lo;
  if (!past) {
    offset_ += velocity_ * static_cast<float>(dt);
    velocity_ *= static_cast<float>(std::exp(-dt / kMomentumTau));
    if (std::fabs(velocity_) < kStopVelocity && offset_ <= 0 && offset_ >= lo) {
      velocity_ = 0;
      phase_ = Phase::Idle;
    }
  } else {
    // Past an end: the fling stops fast and the spring pulls the list back to the end.
    offset_ += velocity_ * static_cast<float>(dt);
    velocity_ *= static_cast<float>(std::exp(-dt / kOverscrollTau));
    const float target = offset_ > 0 ? 0.0f : lo;
    offset_ += (target - offset_) * static_cast<float>(1 - std::exp(-dt / kSpringTau));
    if (std::fabs(velocity_) < kStopVelocity && std::fabs(target - offset_) < kSnap) {
      offset_ = target;
      velocity_ = 0;
      phase_ = Phase::Idle;
    }
  }
  layout();
}

}  // namespace eng
