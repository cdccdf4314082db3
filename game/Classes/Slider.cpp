// The slider pager: strip, dots and arrows on platform transitions.
#include "game/Classes/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Console.h"
#include "game/Game.h"
#include "game/common/comp_sound-control.h"

namespace game {

namespace {
// `construct` builds the pager and attaches its listeners; from then on dots, arrows and swipes
// turn pages through `jumpToSlide`, differing only in the index and time they pass. A jump starts
// the strip's transition, records its goal in `targetX_`, sets dots and arrows, and reports the
// index. `showNear` works from the strip's position and that goal, and runs on each jump and on
// frames, so slides show and hide while the strip moves. Each dot and arrow remembers where its
// touch began, and `dragged_` says whether a swipe is under way; together they decide who acts
// when a touch ends.
constexpr float kDotSize = 16.1f;
constexpr float kArrowW = 42.8f, kArrowH = 42.4f;
// The current slide's dot wears the picture named "off", the others the one named "on".
constexpr const char* kDotCurrent = "Assets/Images/interface/pagination-off.png";
constexpr const char* kDotOther = "Assets/Images/interface/pagination-on.png";
constexpr const char* kPrev = "Assets/Images/interface/pagination-prev.png";
constexpr const char* kNext = "Assets/Images/interface/pagination-next.png";

bool isEnd(eng::TouchPhase p) {
  return p == eng::TouchPhase::Ended || p == eng::TouchPhase::Cancelled;
}

// Which touch a control's mark belongs to: the point where it began.
struct Mark {
  float x = 0, y = 0;
  bool operator==(const Mark&) const = default;
};
}  // namespace

void Slider::Dot::activate() {
  if (current) current->isVisible = true;
  if (other) other->isVisible = false;
}

void Slider::Dot::deactivate() {
  if (current) current->isVisible = false;
  if (other) other->isVisible = true;
}

std::shared_ptr<Slider> Slider::construct(Game& g, const std::optional<SliderConfig>& config) {
  if (!config || config->images.empty()) {
    g.console().fault("invalid slider config");
    return nullptr;
  }
  auto& e = g.engine;
  auto& d = e.display();
  const float W = e.screen().contentWidth(), H = e.screen().contentHeight();
  auto pager = std::make_shared<Slider>(g);
  d.stage().insert(pager);
  pager->config_ = *config;
  // The touch listeners below hold the pager weakly: it owns the objects they sit on, so a strong
  // pointer would form a ring that is never freed.
  std::weak_ptr<Slider> weak = pager;

  pager->back_ = d.makeRect(pager.get(), W / 2, H / 2, W, H);
  pager->back_->alpha = 0;
  pager->back_->isHitTestable = true;

  pager->strip_ = d.makeGroup(pager.get());
  pager->strip_->y = config->slideTopPadding.value_or(0);
  for (size_t k = 0; k < config->images.size(); ++k) {
    Slide s;
    s.group = d.makeGroup(pager->strip_.get());
    s.group->x = static_cast<float>(k) * W;
    // Gives the slide a touch area as large as the screen, so a swipe can also begin beside the
    // content.
    auto hit = d.makeRect(s.group.get(), 0, 0, W, H);
    hit->anchorX = hit->anchorY = 0;
    hit->alpha = 0;
    hit->isHitTestable = true;
    s.content = config->images[k];
    if (s.content) {
      s.group->insert(s.content);
      s.content->x = (W - s.content->width() * s.content->xScale) / 2;
      s.content->y = (H - s.content->height() * s.content->yScale) / 2;
      s.ox = s.content->x;
      s.oy = s.content->y;
      s.os = s.content->xScale;
    }
    pager->slides_.push_back(s);
  }
  pager->strip_->addTouchListener([weak](const eng::TouchEvent& ev) {
    auto self = weak.lock();
    return self ? self->onSwipe(ev) : false;
  });

  pager->dotsRow_ = d.makeGroup(pager.get());
  const size_t n = pager->slides_.size();
  for (size_t k = 0; k < n; ++k) {
    Dot dot;
    dot.index = static_cast<int>(k) + 1;
    dot.group = d.makeGroup(pager->dotsRow_.get());
    dot.group->x = static_cast<float>(k) * (kDotSize + config->pagination_padding);
    for (auto* look : {&dot.current, &dot.other}) {
      *look =
          d.makeImage(dot.group.get(), look == &dot.current ? kDotCurrent : kDotOther, kDotSize, kDotSize);
      if (*look) (*look)->anchorX = (*look)->anchorY = 0;
    }
    // Shared, so that the cell outlives this loop and the listener can change it. While empty it
    // equals no point, so a move or end without a beginning on this dot is not claimed.
    auto mark = std::make_shared<std::optional<Mark>>();
    const int index = dot.index;
    const auto id = dot.group->addTouchListener([weak, mark, index](const eng::TouchEvent& ev) {
      auto self = weak.lock();
      if (!self) return false;
      const Mark m{ev.xStart, ev.yStart};
      if (ev.phase == eng::TouchPhase::Began) {
        *mark = m;
        return true;
      }
      // A swipe that began elsewhere passes over the dots to the strip.
      if (*mark != m) return false;
      if (isEnd(ev.phase)) {
        mark->reset();
        // A cancelled touch is still claimed by its dot but turns no page.
        if (ev.phase == eng::TouchPhase::Ended) {
          // Half of `slideTime` for each page passed, at most one whole: with 500 ms the next dot
          // takes 250, one two or more pages away 500, and the current one 0.
          const double t = std::min(std::abs(self->current_ - index) * self->config_.slideTime * 0.5,
                                    self->config_.slideTime);
          self->jumpToSlide(index, t);
          if (self->game_.sound_controls) self->game_.sound_controls->play_effect("Animal-touch");
        }
      }
      return true;
    });
    pager->controls_.emplace_back(dot.group.get(), id);
    pager->dots_.push_back(dot);
  }
  // There is at least one slide here, so `n - 1` cannot wrap. Three dots with a padding of 10 make
  // 48.3 + 20 = 68.3.
  const float rowW =
      static_cast<float>(n) * kDotSize + static_cast<float>(n - 1) * config->pagination_padding;
  pager->dotsRow_->x = (W - rowW) / 2;
  // The first slide must already be placed, since the row hangs from the bottom edge of its
  // content.
  pager->dotsRow_->y = pager->getMaxHeight() + config->pagination_top_padding;

  auto arrow = [&](const char* path, bool forward) {
    auto img = d.makeImage(pager.get(), path, kArrowW, kArrowH);
    if (!img) return img;
    img->anchorX = 0;
    img->anchorY = 0.5f;
    img->y = H / 2;
    img->x = forward ? W - 5 - kArrowW : 5;
    // `nextX` is the right edge of the enlarged arrow, `prevX` the left edge of its own: the width
    // becomes 53.5, so a `nextX` of 470 puts the picture at 416.5.
    if (const auto& r = config->nextAndPrevRepos) {
      img->setScale(1.25f);
      img->x = forward ? r->nextX - 1.25f * kArrowW : r->prevX;
      img->y = forward ? r->nextY : r->prevY;
    }
    auto mark = std::make_shared<std::optional<Mark>>();
    const auto id = img->addTouchListener([weak, mark, forward](const eng::TouchEvent& ev) {
      auto self = weak.lock();
      if (!self) return false;
      const Mark m{ev.xStart, ev.yStart};
      if (ev.phase == eng::TouchPhase::Began) {
        *mark = m;
        return false;  // the strip below may start a swipe with it
      }
      if (ev.phase != eng::TouchPhase::Ended) return false;
      if (*mark != m) return false;
      mark->reset();
      self->dragged_ = false;  // this end is the arrow's: the swipe it began is over
      self->step(forward ? 1 : -1);
      return true;
    });
    pager->controls_.emplace_back(img.get(), id);
    return img;
  };
  pager->prev_ = arrow(kPrev, false);
  pager->next_ = arrow(kNext, true);

  // Each frame that runs, after whatever moved the strip; the slides' visibility never needs a frame of its
  // own.
  auto hook = std::make_shared<eng::ListenerId>(0);
  // The id is known only after registration, so the listener reads it from the shared cell when it
  // removes itself.
  eng::Engine* eng = &e;
  *hook = e.addFrameListener(
      [weak, hook, eng](const eng::FrameEvent&) {
        auto self = weak.lock();
        if (!self || self->isRemoved()) {
          eng->removeFrameListener(*hook);
          return;
        }
        self->showNear();
      },
      []() -> std::optional<double> { return std::nullopt; });
  // Comes last because it sets the looks of the dots and arrows made above.
  pager->jumpToSlide(1);
  return pager;
}

void Slider::jumpToSlide(int index, std::optional<double> timeMs) {
  if (slides_.empty()) return;
  index = std::clamp(index, 1, static_cast<int>(slides_.size()));
  auto& e = game_.engine;
  const float W = e.screen().contentWidth();
  const double t = timeMs.value_or(config_.slideTime);
  // The old move must end first, or two transitions would drive the strip at once.
  e.transitions().cancel(stripMove_);
  eng::TransitionSpec spec;
  spec.x = -W * static_cast<float>(index - 1);
  spec.timeMs = t;
  spec.easing = eng::Easing::OutExpo;
  stripMove_ = e.to(strip_, std::move(spec));
  targetX_ = -W * static_cast<float>(index - 1);

  current_ = index;
  for (auto& dot : dots_) {
    if (dot.index == index)
      dot.activate();
    else
      dot.deactivate();
  }
  if (prev_) prev_->isVisible = true;
  if (next_) next_->isVisible = true;
  if (index == 1) {
    if (prev_) prev_->isVisible = false;
  } else if (index == static_cast<int>(slides_.size())) {
    if (next_) next_->isVisible = false;
  }

  // Neighbours are pulled inwards, lowered and set to scale 0.8 in half the time. On a 480 wide
  // screen at rest, the next slide's content stands at `ox` + 480 - 168 = `ox` + 312, the previous
  // one's at `ox` - 480 + 288 = `ox` - 192. Slides farther off keep their last pose.
  if (config_.showNext) {
    auto moveTo = [&](Slide& s, float x, float y, float scale, double time, eng::Easing easing) {
      if (!s.content) return;
      e.transitions().cancel(s.move);
      eng::TransitionSpec m;
      m.x = x;
      m.y = y;
      m.withScale(scale);
      m.timeMs = time;
      m.easing = easing;
      s.move = e.to(s.content, std::move(m));
    };
    const size_t i = static_cast<size_t>(index - 1);
    if (i + 1 < slides_.size()) {
      auto& s = slides_[i + 1];
      moveTo(s, s.ox - 0.35f * W, s.oy + 0.35f * (s.content ? s.content->height() : 0), 0.8f, t / 2,
             eng::Easing::OutCirc);
    }
    if (i > 0) {
      auto& s = slides_[i - 1];
      moveTo(s, s.ox + 0.6f * W, s.oy + 0.35f * (s.content ? s.content->height() : 0), 0.8f, t / 2,
             eng::Easing::OutCirc);
    }
    auto& s = slides_[i];
    // Undoes the pose this slide may have taken as a neighbour.
    moveTo(s, s.ox, s.oy, s.os, t, eng::Easing::OutExpo);
  }
  // Needs the new `targetX_`, so that slides on the way are shown before the strip reaches them.
  showNear();
  // Sent as the move starts, not when the strip arrives; `slide` already answers for the new page.
  dispatchEvent("onSlideJump", eng::Value::object({{"index", index}}));
}

void Slider::showNear() {
  auto& e = game_.engine;
  const float W = e.screen().contentWidth();
  // During a drag `targetX_` is still the last goal, so the current slide stays inside the span.
  const float lo = std::min(strip_->x, targetX_), hi = std::max(strip_->x, targetX_);
  // The slides stand still in the strip and only this shows or hides them: while the strip, its goal and
  // the screen are as the last pass found them, every slide is as that pass left it.
  const std::array<float, 4> at{lo, hi, W, neighbours_ ? 1.f : 0.f};
  // The first pass always gets through, because the initial NANs equal nothing.
  if (at == shownFor_) return;
  shownFor_ = at;
  for (size_t k = 0; k < slides_.size(); ++k) {
    Slide& s = slides_[k];
    const float left = s.group->x;
    // On the screen, or within a screen's width of it, at some point of the way.
    const float margin = neighbours_ ? W : 0;
    // Going from slide 1 to 3 at width 480, `lo` is -960 and `hi` 0. Slide 4 at 1440 gives 480,
    // below 960 with neighbours but not below 480 without; slide 5 gives 960 and stays hidden.
    const bool near = left + lo < W + margin && left + hi + W > -margin;
    // Only a change goes further, so pictures are released once, on hiding.
    if (near == s.group->isVisible) continue;
    s.group->isVisible = near;
    if (!near)
      if (auto* r = e.renderer()) r->releasePicturesOf(*s.group);
  }
}

// The flag is part of what `showNear` compares, so a change takes effect even while the strip
// stands still.
void Slider::keepNeighbours(bool on) {
  neighbours_ = on;
  showNear();
}

eng::ObjectPtr Slider::slide() const {
  if (current_ < 1 || current_ > static_cast<int>(slides_.size())) return nullptr;
  return slides_[static_cast<size_t>(current_ - 1)].content;
}

// A position, not a height: the top edge of the first slide's content, or 0 if that slide has
// none. Needs at least one slide, which `construct` ensures.
float Slider::getMinHeight() const {
  const auto& c = slides_.front().content;
  return c ? c->contentBounds().yMin : 0;
}

float Slider::getMaxHeight() const {
  const auto& c = slides_.front().content;
  return c ? c->contentBounds().yMax : 0;
}

// The raw pointers stay valid because `dots_`, `prev_` and `next_` hold the same objects. A second
// call finds the list empty.
void Slider::clean() {
  for (auto& [obj, id] : controls_) obj->removeListener(id);
  controls_.clear();
}

// At either end the clamp repeats the jump to the same slide, which also brings a dragged strip
// back.
void Slider::step(int delta) {
  jumpToSlide(std::clamp(current_ + delta, 1, static_cast<int>(slides_.size())));
  if (game_.sound_controls) game_.sound_controls->play_effect("Animal-touch");
}

void Slider::stepForward() {
  step(1);
}
void Slider::stepBack() {
  step(-1);
}

// Answers false in every phase, so the strip never claims the touch.
bool Slider::onSwipe(const eng::TouchEvent& ev) {
  auto& e = game_.engine;
  switch (ev.phase) {
    case eng::TouchPhase::Began:
      dragged_ = true;
      startX_ = lastX_ = ev.x;
      e.transitions().cancel(stripMove_);
      break;
    case eng::TouchPhase::Moved:
      // Without a swipe under way, moves and ends are ignored.
      if (!dragged_) break;
      strip_->x += ev.x - lastX_;
      lastX_ = ev.x;
      if (ev.x < startX_ - config_.sensitivity) e.transitions().cancel(stripMove_);
      break;
    case eng::TouchPhase::Ended:
    case eng::TouchPhase::Cancelled: {
      if (!dragged_) break;
      dragged_ = false;
      // With a sensitivity of 50, a swipe from 300 to 240 gives -60 and turns forward; one ending
      // at 250 gives -50 and slides back.
      const float dist = ev.x - startX_;
      if (dist < -config_.sensitivity) {
        stepForward();
        if (game_.sound_controls) game_.sound_controls->play_effect("swipe");
      } else if (dist > config_.sensitivity) {
        stepBack();
        if (game_.sound_controls) game_.sound_controls->play_effect("swipe");
      } else {
        jumpToSlide(current_, config_.slideTime);
      }
      if (ev.phase == eng::TouchPhase::Cancelled) jumpToSlide(current_);
      e.input().clearFocus();
      break;
    }
  }
  return false;
}

}  // namespace game
