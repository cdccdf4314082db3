// The quiz's progress bar.
#include "game/Classes/Games/Education/ProgressIndicator.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Engine.h"
#include "game/Assets/Images/Games/Education/Education.h"
#include "game/Game.h"

namespace game {

namespace {
// The icon's move along the bar, kept apart from its pulse so a new value never cuts a pulse short.
constexpr const char* kIconMove = "barIconMove";
// The icon's top stands this far above the bar; markers ride this far above the icon's centre.
constexpr float kIconRaise = 4, kMarkerRaise = 16;
}  // namespace

// The sheet is kept for the bar's whole life because icons and markers are cut from it after
// construction.
ProgressIndicator::ProgressIndicator(Game& g)
    : g_(g), sheet_(loadSheet(g.engine.display(), sheets::Education())) {}

std::shared_ptr<ProgressIndicator> ProgressIndicator::construct(Game& g) {
  auto bar = std::make_shared<ProgressIndicator>(g);
  auto& d = g.engine.display();
  bar->base_ = bar->sheet_.newImage(d, bar.get(), "bar-base");
  if (bar->base_) {
    bar->base_->anchorX = bar->base_->anchorY = 0;
    bar->base_->setFillColor(0.75f, 0.75f, 0.75f);
  }
  // The height starts at 0 because it is known only once the fill picture is loaded; without that
  // picture the box stays empty.
  bar->clip_ = std::make_shared<ClipBox>(kInitialFill, 0);
  bar->insert(bar->clip_);
  bar->clip_->x = kFillX;
  bar->clip_->y = kFillY;
  bar->progress_ = bar->sheet_.newImage(d, bar->clip_.get(), "bar-progress");
  if (bar->progress_) {
    bar->progress_->anchorX = bar->progress_->anchorY = 0;
    bar->clip_->setSize(kInitialFill, bar->progress_->height());
  }
  bar->end_ = bar->sheet_.newImage(d, bar.get(), "bar-target");
  if (bar->end_) {
    bar->end_->anchorX = 0.5f;
    bar->end_->anchorY = 0;
    bar->end_->x = bar->baseWidth();
    bar->end_->y = -1;
  }
  return bar;
}

void ProgressIndicator::setIcon(std::string_view frame) {
  if (icon_) icon_->removeSelf();
  icon_ = sheet_.newImage(g_.engine.display(), this, frame);
  full_ = false;
  if (!icon_) return;
  // The icon's right edge meets the head of the fill: with the initial fill of 100 and an icon 30
  // wide, its centre is at 1.5 + 100 - 15 = 86.5.
  icon_->x = clip_->x + clip_->width() - icon_->width() / 2;
  icon_->y = -kIconRaise + icon_->height() / 2;
}

void ProgressIndicator::setAdditionalMarker(std::string_view frame, float fraction) {
  auto marker = sheet_.newImage(g_.engine.display(), this, frame);
  if (!marker) return;
  if (!icon_) g_.console().fault("Education bar: a marker set before the icon stands on the bar's top");
  marker->x = fraction * baseWidth();
  // The height is taken from the icon, so setIcon has to come first; otherwise the marker is still
  // added, measured from 0.
  marker->y = (icon_ ? icon_->y : 0) - kMarkerRaise;
  markers_.push_back(marker);
  if (icon_) icon_->toFront();
}

void ProgressIndicator::setPC(float p) {
  // Clamping would let a NaN through, so anything not finite becomes 0 first; that includes
  // infinity, which shows an empty bar.
  if (!std::isfinite(p)) p = 0;
  p = std::clamp(p, 0.f, 1.f);
  const float w = baseWidth() * p;
  auto& e = g_.engine;
  // Without this, two calls within 100 ms would leave two transitions driving the same width.
  e.transitions().cancelObject(clip_.get());
  eng::TransitionSpec grow;
  grow.width = w;
  grow.timeMs = kMoveMs;
  e.to(clip_, grow);
  if (!icon_) return;
  e.transitions().cancelTag(kIconMove, icon_.get());
  eng::TransitionSpec move;
  move.x = w;
  move.timeMs = kMoveMs;
  move.tag = kIconMove;
  e.to(icon_, move);
  // full_ is left as it is here, so a bar that filled, dropped to 0.5 and filled again does not
  // pulse a second time; setIcon is what clears the flag.
  if (p < 1) return;
  if (!full_) {
    const float s = icon_->xScale;
    eng::TransitionSpec up;
    up.withScale(2 * s);
    // The wait outlasts the 100 ms move, so the icon swells at the end of the bar. It grows until
    // 600 ms and is back at its own scale at 1000 ms.
    up.delayMs = 200;
    up.timeMs = 400;
    up.easing = eng::Easing::OutExpo;
    Game* g = &g_;
    // Held weakly because setIcon may replace the icon in mid-pulse.
    const eng::WeakObject icon = icon_;
    up.onComplete = [g, icon, s] {
      auto i = icon.lock();
      if (!i || i->isRemoved()) return;
      eng::TransitionSpec down;
      down.withScale(s);
      down.timeMs = 400;
      down.easing = eng::Easing::OutExpo;
      g->engine.to(i, down);
    };
    e.to(icon_, up);
  }
  full_ = true;
}

void ProgressIndicator::hide() {
  // Only the alpha changes; the bar stays in its parent.
  eng::TransitionSpec out;
  out.alpha = 0;
  out.timeMs = kHideMs;
  g_.engine.to(self(), out);
}

}  // namespace game
