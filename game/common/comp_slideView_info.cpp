// The slide view's places, drags, turns, jumps and indicators.
#include "game/common/comp_slideView_info.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Console.h"
#include "game/Game.h"

namespace game {

namespace {
// Keeps a row of slides around a current index that counts from 1, and moves them between three
// resting places: centred, off to the right and off to the left. Touches on the surface or arrows
// lead to next, previous or snapBack, which start glides through moveTo, while jumps set every
// slide down at once. Handles of started glides collect in moves_, so that cancelMoves can stop
// them before positions are written directly. Turns and jumps finish in updateIndicators, which
// refreshes dots and arrows and sends the event.
constexpr float kDot = 8.75f;
constexpr float kDotGap = 4;
constexpr const char* kDotOff = "Assets/Images/pagination-off.png";
constexpr const char* kDotOn = "Assets/Images/pagination-on.png";
constexpr const char* kPrev = "Assets/Images/pagination-prev.png";
constexpr const char* kNext = "Assets/Images/pagination-next.png";

// A missing picture leaves a clear stand-in of its size, so the row keeps its shape and the arrows their
// touch areas.
eng::ObjectPtr picture(Game& g, eng::Group* parent, const char* path, float w, float h) {
  auto& d = g.engine.display();
  if (auto img = d.makeImage(parent, path, w, h)) return img;
  auto r = d.makeRect(parent, 0, 0, w, h);
  r->setFillColor(0, 0, 0, 0);
  r->isHitTestable = true;
  return r;
}

// The absolute value keeps the width positive for a slide mirrored by a negative scale.
float shownWidth(const eng::DisplayObject& o) {
  return o.width() * std::fabs(o.xScale);
}
}  // namespace

SlideView::SlideView(Game& g)
    : game_(g), W_(g.engine.screen().contentWidth()), H_(g.engine.screen().contentHeight()) {}

// Works for any anchor: a slide 200 wide with xMin -100, scale 1 and x 160 has its left edge at
// 60.
float SlideView::leftEdge(const eng::DisplayObject& s) {
  return s.x + s.localBounds().xMin * s.xScale;
}
float SlideView::centredLeft(const eng::DisplayObject& s) const {
  return (W_ - shownWidth(s)) / 2;
}
// Puts the slide's centre one view width plus the gap to the right of the middle: with a width of
// 320 and a slide of 200, the centre is at 500 and the left edge at 400.
float SlideView::rightRestLeft(const eng::DisplayObject& s) const {
  return 1.5f * W_ + kGap - shownWidth(s) / 2;
}
// The mirror of the right place: the same slide has its centre at -180 and its left edge at -280,
// so a turn either way covers 340 units.
float SlideView::leftRestLeft(const eng::DisplayObject& s) const {
  return -(0.5f * W_ + kGap + shownWidth(s) / 2);
}

// Gives null for 0 and past the end, so callers can ask for a neighbour that may not exist.
eng::DisplayObject* SlideView::slide(size_t index1) const {
  return index1 >= 1 && index1 <= slides_.size() ? slides_[index1 - 1].get() : nullptr;
}

// Asks the engine about each handle, because moves_ can still hold finished ones until the next
// moveTo.
size_t SlideView::runningMoves() const {
  return static_cast<size_t>(std::count_if(moves_.begin(), moves_.end(), [this](eng::TransitionHandle h) {
    return game_.engine.transitions().isActive(h);
  }));
}

// The inverse of leftEdge: turns a wanted left edge into the x for the slide's anchor and scale.
void SlideView::placeAt(size_t index1, float left) {
  if (auto* s = slide(index1)) s->x = left - s->localBounds().xMin * s->xScale;
}

void SlideView::moveTo(size_t index1, float left) {
  auto* s = slide(index1);
  if (!s) return;
  // Finished handles are dropped here, or the list would grow with every turn.
  std::erase_if(moves_, [this](eng::TransitionHandle h) { return !game_.engine.transitions().isActive(h); });
  eng::TransitionSpec spec;
  spec.x = left - s->localBounds().xMin * s->xScale;
  spec.timeMs = kMoveMs;
  spec.easing = eng::Easing::OutExpo;
  const std::weak_ptr<SlideView> weak = std::static_pointer_cast<SlideView>(self());
  // Any glide that completes clears the flag, whichever slide it moved.
  spec.onComplete = [weak] {
    if (auto v = weak.lock()) v->quickJumpRunning_ = false;
  };
  moves_.push_back(game_.engine.to(slides_[index1 - 1], std::move(spec)));
}

void SlideView::cancelMoves() {
  for (const auto h : moves_) game_.engine.transitions().cancel(h);
  moves_.clear();
  // The glide that would have ended a quick jump is gone with the rest.
  quickJumpRunning_ = false;
}

// With slide 2 of 4 current, 2 glides left, 3 glides to the middle and 4 is set down at the right,
// ready for the next turn. On the last slide, or with no slides, nothing happens and no event is
// sent.
void SlideView::next() {
  const size_t n = static_cast<size_t>(current_);
  if (n >= slides_.size()) return;
  moveTo(n, leftRestLeft(*slide(n)));
  moveTo(n + 1, centredLeft(*slide(n + 1)));
  ++current_;
  if (auto* after = slide(n + 2)) placeAt(n + 2, rightRestLeft(*after));
  updateIndicators();
}

void SlideView::previous() {
  const size_t n = static_cast<size_t>(current_);
  if (n <= 1) return;
  moveTo(n, rightRestLeft(*slide(n)));
  moveTo(n - 1, centredLeft(*slide(n - 1)));
  --current_;
  // Slide n - 2 exists only from n = 3 on, and the result of slide() is dereferenced here without
  // a check.
  if (n >= 3) placeAt(n - 2, leftRestLeft(*slide(n - 2)));
  updateIndicators();
}

// Glides the current slide and its direct neighbours to their places, the same slides a drag
// moves. The index stays as it is, and no event is sent.
void SlideView::snapBack() {
  const size_t n = static_cast<size_t>(current_);
  if (auto* s = slide(n)) moveTo(n, centredLeft(*s));
  if (n >= 2) moveTo(n - 1, leftRestLeft(*slide(n - 1)));
  if (auto* s = slide(n + 1)) moveTo(n + 1, rightRestLeft(*s));
}

// Must run after current_ has its new value, since dots, arrows and the event all read it. The
// event goes out even when the view has no dots.
void SlideView::updateIndicators() {
  for (size_t i = 0; i < dotsOn_.size(); ++i)
    if (dotsOn_[i]) dotsOn_[i]->alpha = static_cast<int>(i) + 1 == current_ ? 1.0f : 0.0f;
  if (prev_) prev_->isVisible = current_ > 1;
  if (next_) next_->isVisible = current_ < static_cast<int>(slides_.size());
  dispatchEvent("onSlide", eng::Value::object({{"index", current_}}));
}

// The caller must have checked that n is between 1 and the slide count.
void SlideView::placeForJump(int n, float offset) {
  // A glide still running would overwrite the positions set below.
  cancelMoves();
  for (size_t i = 1; i <= slides_.size(); ++i) {
    const auto& s = *slide(i);
    const int k = static_cast<int>(i);
    if (k < n) placeAt(i, -(W_ / 2) - shownWidth(s) / 2);
    if (k > n) placeAt(i, rightRestLeft(s));
    if (k == n) placeAt(i, centredLeft(s) + offset);
  }
  const size_t m = static_cast<size_t>(n);
  // The direct neighbours get the places that snapBack uses, so a glide after the jump leaves them
  // where they are.
  if (m >= 2) placeAt(m - 1, leftRestLeft(*slide(m - 1)));
  if (auto* s = slide(m + 1)) placeAt(m + 1, rightRestLeft(*s));
  current_ = n;
}

// A number out of range leaves the view unchanged and sends no event.
void SlideView::jumpToImage(int n) {
  if (n < 1 || n > static_cast<int>(slides_.size())) {
    game_.console().fault("slide view: no slide " + std::to_string(n));
    return;
  }
  // A plain jump lands in the middle: only the quick jump glides the last 20 units.
  placeForJump(n, 0);
  updateIndicators();
}

bool SlideView::quickJumpTo(int n) {
  // A glide stopped from outside (a scene's exit stops every transition) ends the quick jump too.
  if (quickJumpRunning_ && runningMoves() == 0) quickJumpRunning_ = false;
  if (quickJumpRunning_ || n < 1 || n > static_cast<int>(slides_.size())) return false;
  // With a view of 320 and a slide of 200, the left edge starts at 40 and glides to 60.
  placeForJump(n, -kGap);
  // Set after placeForJump, whose cancelMoves clears the flag.
  quickJumpRunning_ = true;
  snapBack();
  // The dots and arrows follow the jump too, and this says "onSlide" {index = n}.
  updateIndicators();
  return true;
}

bool SlideView::onDrag(const eng::TouchEvent& e) {
  auto& input = game_.engine.input();
  switch (e.phase) {
    case eng::TouchPhase::Began:
      // startX_ stays fixed to measure the whole drag; lastX_ follows the finger to give each
      // step.
      startX_ = lastX_ = e.x;
      dragging_ = true;
      input.setFocus(surface_);
      break;
    case eng::TouchPhase::Moved: {
      if (!dragging_) break;
      // Every move still running, not only the last started, would pull the slides away from the finger.
      cancelMoves();
      const float dx = e.x - lastX_;
      const size_t n = static_cast<size_t>(current_);
      // Starts at n on the first slide, so the index never reaches 0; a missing slide after the
      // last is skipped by the null check.
      for (size_t i = n > 1 ? n - 1 : n; i <= n + 1; ++i)
        if (auto* s = slide(i)) s->x += dx;
      lastX_ = e.x;
      break;
    }
    case eng::TouchPhase::Ended:
    case eng::TouchPhase::Cancelled: {
      if (!dragging_) break;
      const float distance = e.x - startX_;
      const int count = static_cast<int>(slides_.size());
      // The limit is strict: -41 turns forward, while -40 glides back. At either end of the row a
      // long drag outwards also glides back.
      if (distance < -kTurnDistance && current_ < count)
        next();
      else if (distance > kTurnDistance && current_ > 1)
        previous();
      else
        snapBack();
      if (e.phase == eng::TouchPhase::Cancelled) snapBack();
      input.clearFocus();
      dragging_ = false;
      break;
    }
  }
  return true;
}

// Running glides go on; stopping them is left to cancelMoves. The ids are zeroed, so a second call
// removes nothing.
void SlideView::cleanUp() {
  if (surface_ && dragListener_) surface_->removeListener(dragListener_);
  if (prev_ && prevListener_) prev_->removeListener(prevListener_);
  if (next_ && nextListener_) next_->removeListener(nextListener_);
  dragListener_ = prevListener_ = nextListener_ = 0;
  dragging_ = false;
}

struct SlideViewMaker {
  static void retire(SlideView& v) {
    v.cleanUp();
    v.cancelMoves();
  }
  static void build(Game& g, const std::shared_ptr<SlideView>& v, const std::vector<eng::ObjectPtr>& slides,
                    const SlideView::Options& options, const std::optional<std::string>& background,
                    float top, float bottom) {
    auto& d = g.engine.display();
    const auto& s = g.engine.screen();
    v->x = 0;
    v->y = top + s.originY();

    // An empty path or a picture that fails to load falls through to the rectangle below, so the
    // view always has a surface for its listener.
    if (background && !background->empty()) {
      if (auto img = d.makeImage(v.get(), *background)) {
        img->anchorX = img->anchorY = 0;
        v->surface_ = img;
      }
    }
    if (!v->surface_) {
      auto r = d.makeRect(v.get(), 0, 0, v->W_, v->H_ - top - bottom);
      r->anchorX = r->anchorY = 0;
      r->setFillColor(0, 0, 0, 0.01f);
      v->surface_ = r;
    }
    // The view owns the surface and the surface holds the listener, so a strong pointer in it
    // would keep the view alive in a cycle.
    const std::weak_ptr<SlideView> weak = v;
    v->dragListener_ = v->surface_->addTouchListener([weak](const eng::TouchEvent& e) {
      auto self = weak.lock();
      return self ? self->onDrag(e) : true;
    });

    for (const auto& slide : slides) {
      // Null entries are left out, so slide numbers count only the slides kept and can differ from
      // positions in the given list.
      if (!slide) continue;
      v->insert(slide);
      v->slides_.push_back(slide);
    }
    for (size_t i = 1; i <= v->slides_.size(); ++i) {
      const auto& sl = *v->slide(i);
      v->placeAt(i, i == 1 ? v->centredLeft(sl) : v->rightRestLeft(sl));
    }

    // Arrows are part of the same row, so shownav has no effect without showpage.
    if (!options.showpage) return;
    v->nav_ = d.makeGroup(v.get());
    auto* row = v->nav_.get();
    auto arrow = [&](const char* path, float w, float x, auto step) {
      auto a = picture(g, row, path, w, 22.75f);
      a->x = x;
      const auto id = a->addTouchListener([weak, step](const eng::TouchEvent& e) {
        // A step is taken once per touch, on release.
        if (e.phase == eng::TouchPhase::Ended)
          if (auto self = weak.lock()) ((*self).*step)();
        return true;
      });
      return std::make_pair(a, id);
    };
    if (options.shownav) {
      std::tie(v->prev_, v->prevListener_) = arrow(kPrev, 14, 0, &SlideView::previous);
      v->prev_->isVisible = false;
    }
    float lastDot = 0;
    for (size_t i = 1; i <= v->slides_.size(); ++i) {
      // Dots stand 12.75 apart: the first at 32.75, the third at 58.25, which puts the next arrow
      // at 87.
      lastDot = 20 + (kDot + kDotGap) * static_cast<float>(i);
      auto off = picture(g, row, kDotOff, kDot, kDot);
      auto on = picture(g, row, kDotOn, kDot, kDot);
      off->x = on->x = lastDot;
      on->alpha = 0;
      v->dotsOff_.push_back(off);
      v->dotsOn_.push_back(on);
    }
    if (options.shownav) {
      std::tie(v->next_, v->nextListener_) = arrow(kNext, 14.25f, lastDot + kDot + 20, &SlideView::next);
      v->next_->isVisible = v->slides_.size() > 1;
    }
    // The row is centred only now, because its width depends on the arrows and dots already
    // inserted.
    v->nav_->x = v->surface_->width() / 2 - v->nav_->width() / 2;
    v->nav_->y = v->surface_->height() / 2 + 150;
    // Lit directly, without updateIndicators, so building the view sends no "onSlide".
    if (!v->dotsOn_.empty()) v->dotsOn_[0]->alpha = 1;
  }
};

namespace comp_slideView_info {

std::shared_ptr<SlideView> create(Game& g, const std::vector<eng::ObjectPtr>& slides,
                                  const SlideView::Options& options,
                                  const std::optional<std::string>& background, float top, float bottom) {
  auto& st = g.state<SlideViewState>();
  // The state holds a weak pointer, so a view already destroyed is skipped here. One still alive
  // loses its listeners and glides, but its objects are not removed.
  if (auto old = st.current.lock()) {
    SlideViewMaker::retire(*old);
  }
  auto v = std::make_shared<SlideView>(g);
  g.engine.stage().insert(v);
  SlideViewMaker::build(g, v, slides, options, background, top, bottom);
  st.current = v;
  return v;
}

}  // namespace comp_slideView_info
}  // namespace game
