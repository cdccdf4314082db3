// The carousel's layout, turns, touches, selection and dots.
#include "game/common/comp_carousel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/Game.h"
#include "game/common/comp_sound-control.h"

namespace game {

namespace {
// Shows a row of items with one enlarged in the middle, turned by swipes, by taps on the screen
// sides or by `setSelected`. A turn rotates `order_` while `middle_` stays fixed, so the item
// standing in that slot is the current one. Layout and dots are both derived from `order_` and
// must be refreshed after a turn. An item's `index` is its lasting identity, used for the dots and
// the selection event, whereas its slot changes. `construct` retires the previous carousel before
// building the next.
constexpr const char* kDotInactive = "common/Images/pagination-inactive.png";
constexpr const char* kDotActive = "common/Images/pagination-active.png";

// An invisible rectangle that still takes touches.
std::shared_ptr<eng::Rect> touchRect(Game& g, eng::Group* parent, float left, float top, float w, float h) {
  auto r = g.engine.display().makeRect(parent, left, top, w, h);
  // Anchored at the corner, so that `left` and `top` mean the top-left corner and not the centre.
  r->anchorX = r->anchorY = 0;
  r->setFillColor(0, 0, 0, 0);
  r->isHitTestable = true;
  return r;
}

eng::ObjectPtr dotPicture(Game& g, eng::Group* parent, const char* path, eng::Color fallback) {
  auto& d = g.engine.display();
  // When the picture cannot be made, a circle of radius 5 fills the same 10 by 10 space.
  if (auto img = d.makeImage(parent, path, 10, 10)) return img;
  auto c = d.makeCircle(parent, 0, 0, 5);
  c->fill = fallback;
  return c;
}
}  // namespace

void Carousel::Dot::activate() {
  if (active) active->isVisible = true;
  if (inactive) inactive->isVisible = false;
}

void Carousel::Dot::deactivate() {
  if (active) active->isVisible = false;
  if (inactive) inactive->isVisible = true;
}

const CarouselItem* Carousel::middleItem() const {
  // `middle_` counts from 1, so an empty order gives null here even though `middle_` is at least 1
  // once built.
  return middle_ >= 1 && middle_ <= order_.size() ? &order_[middle_ - 1] : nullptr;
}

void Carousel::order_carosel_pieces() {
  const auto& s = game_.engine.screen();
  const float d = game_.aspect == "wi" ? 1.3f : 1.4f;
  const float step = s.actualHeight() / d;
  const size_t n = order_.size();
  // Stops slides still running from the last layout, or two transitions would pull the same item
  // to different places.
  for (const auto h : layout_) game_.engine.transitions().cancel(h);
  layout_.clear();
  for (size_t i = 1; i <= n; ++i) {
    const auto& obj = order_[i - 1].object;
    const float o = static_cast<float>(i) - static_cast<float>(middle_);
    // Size falls with distance from the middle: 1.2 in the middle, about 0.53 one slot away, and
    // the floor of 0.1 from two slots on, where the formula would go below zero.
    const float sc = std::max(0.1f, 1.2f - std::fabs(o) / 1.5f);
    const eng::Bounds b = obj->localBounds();
    // The formula places the item's top-left corner; an item drawn about its centre is offset to match.
    eng::TransitionSpec spec;
    spec.withScale(sc);
    // For a width of 200 at scale 1.2 in the middle slot, a centre-drawn item (xMin -100) gets x 0
    // and a corner-drawn one (xMin 0) gets x -120; both span -120 to 120.
    spec.x = o * step - obj->width() * sc / 2 - b.xMin * sc;
    spec.y = (obj->height() - obj->height() * sc) / 2 - b.yMin * sc;
    spec.alpha = 1;
    spec.timeMs = kLayoutMs;
    spec.easing = eng::Easing::OutExpo;
    layout_.push_back(game_.engine.to(obj, std::move(spec)));
  }
  // The rightmost lies deepest.
  for (size_t i = 1; i <= n; ++i)
    if (2 * i > n) order_[i - 1].object->toBack();
  // The order matters: the touch surface rises above the items, then the middle item above the
  // surface, leaving the neighbours beneath it.
  if (action_rect) action_rect->toFront();
  if (const auto* m = middleItem()) {
    m->object->toFront();
    if (m->spin) m->spin();
  }
}

void Carousel::turn(const std::string& direction) {
  // With fewer than two items there is nothing to rotate, and `begin() + 1` would be invalid on an
  // empty order.
  if (order_.size() < 2) return;
  // "left" turns 1 2 3 into 2 3 1, so the right neighbour reaches the middle; "right" gives 3 1 2.
  if (direction == "left")
    std::rotate(order_.begin(), order_.begin() + 1, order_.end());
  else if (direction == "right")
    std::rotate(order_.rbegin(), order_.rbegin() + 1, order_.rend());
}

void Carousel::move_elements(const std::string& direction, const eng::TouchEvent&) {
  // The turn comes first, because the layout and the dots read the new order.
  turn(direction);
  order_carosel_pieces();
  update_dots();
  if (game_.sound_controls) game_.sound_controls->play_effect("home-box-slide");
  game_.engine.input().clearFocus();
}

bool Carousel::checkSwipeDirection(const eng::TouchEvent& event) {
  // No press is on record when the touch began elsewhere or a strip or item has already used it as
  // a tap.
  if (!pressX_) return false;
  const float press = *pressX_;
  if (std::fabs(event.x - press) <= kSwipeSlop) return false;
  move_elements(event.x < press ? "left" : "right", event);
  return true;
}

bool Carousel::onSceneTouch(const eng::TouchEvent& event) {
  if (event.phase == eng::TouchPhase::Began) {
    pressX_ = event.x;
  } else if (event.phase == eng::TouchPhase::Ended) {
    releaseX_ = event.x;
    // Runs before the reset, since it measures the swipe from `pressX_`.
    checkSwipeDirection(event);
    pressX_.reset();
  } else if (event.phase == eng::TouchPhase::Cancelled) {
    pressX_.reset();
  }
  return true;
}

bool Carousel::onStripTouch(const std::string& direction, std::optional<float>& press,
                            const eng::TouchEvent& e) {
  if (e.phase == eng::TouchPhase::Began) {
    press = e.x;
    // The press is left unclaimed, so that a swipe starting on a strip can still be judged by the
    // carousel's own listener.
    return false;
  }
  if (e.phase != eng::TouchPhase::Ended && e.phase != eng::TouchPhase::Cancelled) return false;
  // A press is forgotten at every release, so a swipe that began elsewhere never counts as a tap here.
  const std::optional<float> began = std::exchange(press, std::nullopt);
  if (e.phase == eng::TouchPhase::Ended && began && std::fabs(e.x - *began) < kStripSlop) {
    // Forgets the carousel's press as well, or the same release could turn it a second time.
    pressX_.reset();
    move_elements(direction, e);
    return true;
  }
  return false;
}

bool Carousel::onItemTouch(const eng::DisplayObject* item, const eng::TouchEvent& e) {
  if (e.phase == eng::TouchPhase::Began) {
    itemPressX_ = e.x;
    return false;
  }
  if (e.phase != eng::TouchPhase::Ended && e.phase != eng::TouchPhase::Cancelled) return false;
  const std::optional<float> began = std::exchange(itemPressX_, std::nullopt);
  const auto* m = middleItem();
  // Only the middle item can be chosen, and only by a release close to where the press began. A
  // longer drag is left to the swipe check.
  if (e.phase == eng::TouchPhase::Ended && m && m->object.get() == item && began &&
      std::fabs(e.x - *began) <= kSelectSlop) {
    pressX_.reset();
    dispatchEvent("onThemeSelection", eng::Value::object({{"selection", m->index}}));
    return true;
  }
  return false;
}

void Carousel::setSelected(int k) {
  const auto at =
      std::find_if(order_.begin(), order_.end(), [k](const CarouselItem& it) { return it.index == k; });
  // An unknown index is ignored. Finding it first also guarantees that the turning below ends with
  // that item in the middle.
  if (at == order_.end()) return;
  const auto* m = middleItem();
  if (!m || m->index == k) return;
  // Turned until item k stands in the middle, whatever turns came before.
  for (size_t i = 0; i < order_.size() && middleItem()->index != k; ++i) turn("left");
  // One layout after all the turns, so the items glide straight to their final slots, without the
  // slide sound of a touch.
  order_carosel_pieces();
  update_dots();
}

void Carousel::construct_dots() {
  // A repeated call replaces the old row instead of stacking a second one on it.
  if (dotRow_) dotRow_->removeSelf();
  dots_.clear();
  auto& d = game_.engine.display();
  const auto& s = game_.engine.screen();
  dotRow_ = d.makeGroup(this);
  dotRow_->isVisible = false;
  std::vector<const CarouselItem*> byIndex(order_.size(), nullptr);
  for (size_t i = 1; i <= order_.size(); ++i) {
    Dot dot;
    dot.group = d.makeGroup(dotRow_.get());
    dot.group->x = 15.0f * static_cast<float>(i);
    dot.inactive = dotPicture(game_, dot.group.get(), kDotInactive, {0.7f, 0.7f, 0.7f, 1});
    dot.active = dotPicture(game_, dot.group.get(), kDotActive, {1, 1, 1, 1});
    dot.deactivate();
    dots_.push_back(dot);
  }
  dotRow_->x = s.actualWidth() / 2;
  dotRow_->y = s.actualHeight() - 180;
  update_dots();
}

void Carousel::update_dots() {
  // Turns made before the dots exist pass through here harmlessly.
  if (dots_.empty()) return;
  for (auto& dot : dots_) dot.deactivate();
  // Dots follow the item's index, not its slot: item 3 in the middle lights the third dot.
  if (const auto* m = middleItem(); m && m->index >= 1 && m->index <= static_cast<int>(dots_.size()))
    dots_[static_cast<size_t>(m->index - 1)].activate();
}

void Carousel::dispose() {
  // Items are held weakly, as one may be gone by now. Only listeners are removed; the pictures
  // stay on the display.
  for (const auto& [obj, id] : itemListeners_)
    if (auto o = obj.lock()) o->removeListener(id);
  itemListeners_.clear();
  removeListener(ownListener_);
  // The side strips go quiet too, or a tap on a screen side would still turn a disposed carousel.
  if (right_action_rect) right_action_rect->removeListener(rightListener_);
  if (left_action_rect) left_action_rect->removeListener(leftListener_);
  ownListener_ = rightListener_ = leftListener_ = 0;
}

struct CarouselMaker {
  static void build(Game& g, const std::shared_ptr<Carousel>& c, std::vector<CarouselItem> items) {
    const auto& s = g.engine.screen();
    const std::weak_ptr<Carousel> weak = c;
    int index = 0;
    for (auto& item : items) {
      // Entries without an object are skipped before numbering, so the indexes run from 1 without
      // gaps.
      if (!item.object) continue;
      item.index = ++index;
      c->insert(item.object);
      c->order_.push_back(item);
    }
    const size_t n = c->order_.size();
    // Five items give middle slot 3, four give 2. For five, the two right turns that follow leave
    // the order 4 5 1 2 3.
    c->middle_ = std::max<size_t>(1, (n + 1) / 2);
    // Item 1 in the middle.
    for (size_t i = 1; i < c->middle_; ++i) c->turn("right");

    const float aw = s.actualWidth(), ah = s.actualHeight();
    constexpr float kTop = -43;
    c->action_rect = touchRect(g, c.get(), -aw / 2, kTop, aw, ah);
    // Centred 25 above the middle of the content area, in the carousel's own units like the surface.
    const float stripTop = ah / 2 - 25 - 75;
    c->right_action_rect = touchRect(g, c.get(), aw / 2 - 100, stripTop, 100, 150);
    c->left_action_rect = touchRect(g, c.get(), -aw / 2, stripTop, 100, 150);

    // The listeners hold the carousel weakly, since a strong pointer stored inside it would keep
    // it alive forever.
    c->ownListener_ = c->addTouchListener([weak](const eng::TouchEvent& e) {
      auto self = weak.lock();
      return self ? self->onSceneTouch(e) : true;
    });
    // A tap on the right side turns "left", bringing the right neighbour to the middle.
    c->rightListener_ = c->right_action_rect->addTouchListener([weak](const eng::TouchEvent& e) {
      auto self = weak.lock();
      return self && self->onStripTouch("left", self->rightPressX_, e);
    });
    c->leftListener_ = c->left_action_rect->addTouchListener([weak](const eng::TouchEvent& e) {
      auto self = weak.lock();
      return self && self->onStripTouch("right", self->leftPressX_, e);
    });
    for (const auto& item : c->order_) {
      // The raw pointer is only compared with the middle item, never followed.
      const eng::DisplayObject* obj = item.object.get();
      const auto id = item.object->addTouchListener([weak, obj](const eng::TouchEvent& e) {
        auto self = weak.lock();
        return self && self->onItemTouch(obj, e);
      });
      c->itemListeners_.emplace_back(item.object, id);
    }
    // Comes last, because the layout needs the touch surface and the middle slot in place.
    c->order_carosel_pieces();
  }
};

namespace comp_carousel {

std::shared_ptr<Carousel> construct(Game& g, std::vector<CarouselItem> items) {
  auto& st = g.state<CarouselState>();
  // The old carousel stops listening first, so two never answer the same touch. `current` is only
  // a weak reference and keeps nothing alive.
  if (auto old = st.current.lock()) old->dispose();
  auto c = std::make_shared<Carousel>(g);
  g.engine.stage().insert(c);
  CarouselMaker::build(g, c, std::move(items));
  st.current = c;
  return c;
}

}  // namespace comp_carousel
}  // namespace game
