// The washing game's progress bar.
#include "game/Classes/Games/Cleaning/ProgressIndicator.h"

#include <algorithm>

#include "engine/runtime/Engine.h"
#include "game/Assets/Images/Games/Cleaning/Cleaning.h"
#include "game/Classes/CartoonFX.h"
#include "game/Game.h"
#include "game/common/comp_sound-control.h"

namespace game::cleaning {

namespace {
constexpr const char* kMoveTag = "bar-move";
}

ProgressIndicator::ProgressIndicator(Game& g)
    : g_(g), sheet_(loadSheet(g.engine.display(), sheets::Cleaning())) {}

std::shared_ptr<ProgressIndicator> ProgressIndicator::construct(Game& g) {
  auto bar = std::make_shared<ProgressIndicator>(g);
  auto& d = g.engine.display();
  bar->base_ = bar->sheet_.newImage(d, bar.get(), "bar-base");
  // Anchored at its top left corner, so the clip offsets and the goal mark's x can be read as
  // distances from the groove's left end.
  if (bar->base_) bar->base_->anchorX = bar->base_->anchorY = 0;
  bar->clip_ = d.makeContainer(bar.get(), kStartWidth, 0);
  bar->clip_->anchorX = bar->clip_->anchorY = 0;
  bar->clip_->x = kClipX;
  bar->clip_->y = kClipY;
  bar->fill_ = bar->sheet_.newImage(d, bar->clip_.get(), "bar-progress");
  if (bar->fill_) {
    // The box lays its children out from its middle: the fill's left edge sits on the box's left edge.
    bar->fill_->anchorX = bar->fill_->anchorY = 0;
    bar->fill_->x = -kStartWidth / 2;
    bar->fill_->y = -bar->fill_->height() / 2;
    // The box was made with no height, because only the loaded fill picture tells how tall it has
    // to be.
    bar->clip_->setSize(kStartWidth, bar->fill_->height());
  }
  bar->target_ = bar->sheet_.newImage(d, bar.get(), "bar-target");
  if (bar->target_) {
    bar->target_->anchorX = 0.5f;
    bar->target_->anchorY = 0;
    bar->target_->x = bar->base_ ? bar->base_->width() : 0;
  }
  return bar;
}

// The icon's centre goes half its width left of the fill's head: with a box 100 wide and an icon
// 40 wide, x is 1.5 + 100 - 20 = 81.5. The width is read as it is now, so during a running move
// the icon is placed by the box's momentary head.
void ProgressIndicator::setIcon(std::string_view frame) {
  if (icon_) icon_->removeSelf();
  icon_.reset();
  star_ = false;
  iconFrame_ = std::string(frame);
  icon_ = sheet_.newImage(g_.engine.display(), this, frame);
  if (!icon_) return;
  icon_->x = kClipX + clip_->width() - icon_->width() / 2;
  icon_->y = -kIconRise + icon_->height() / 2;
}

// The clamp limits only the width; the celebration tests the raw `p`. With a groove 400 wide and p
// = 0.25, the box goes to 100 and the fill's x to -50. Without a groove picture the width is 0.
void ProgressIndicator::setPC(double p) {
  if (!icon_ || isRemoved()) return;
  auto& e = g_.engine;
  const float baseW = base_ ? base_->width() : 0;
  const float w = baseW * static_cast<float>(std::clamp(p, 0.0, 1.0));
  // The box and the fill move together at one pace, so the fill's left edge stays on the box's.
  e.transitions().cancelTag(kMoveTag, clip_.get());
  eng::TransitionSpec grow;
  grow.timeMs = kMoveMs;
  grow.width = w;
  grow.tag = kMoveTag;
  e.to(clip_, grow);
  if (fill_) {
    e.transitions().cancelTag(kMoveTag, fill_.get());
    eng::TransitionSpec follow;
    follow.timeMs = kMoveMs;
    follow.x = -w / 2;
    follow.tag = kMoveTag;
    e.to(fill_, follow);
  }
  e.transitions().cancelTag(kMoveTag, icon_.get());
  // Taken before the ride starts, so the stars burst from where the icon is now and not from where
  // it will arrive.
  const float iconX = icon_->x, iconY = icon_->y;
  eng::TransitionSpec ride;
  ride.timeMs = kMoveMs;
  ride.x = w;
  ride.tag = kMoveTag;
  e.to(icon_, ride);
  if (p >= 1 && !star_) {
    // The pulse carries no tag, so a later call that cancels the move tag leaves it running. The
    // swell takes from 200 to 600 ms, and the return starts just then and ends at 1000 ms.
    eng::TransitionSpec swell;
    swell.delayMs = 200;
    swell.timeMs = 400;
    swell.easing = eng::Easing::OutExpo;
    swell.withScale(2);
    e.to(icon_, swell);
    eng::TransitionSpec back = swell;
    back.delayMs = 600;
    back.withScale(1);
    e.to(icon_, back);
    insert(CartoonFX::emitSmallRareStarsFromPoint(g_, iconX, iconY));
    if (g_.sound_controls) g_.sound_controls->play_effect("Star");
  }
  // Stays set even if a later `p` falls below 1; only setIcon() clears it.
  if (p >= 1) star_ = true;
}

void ProgressIndicator::hide() {
  eng::TransitionSpec out;
  out.timeMs = kHideMs;
  out.alpha = 0;
  // Only the alpha changes: the bar stays in its parent and keeps its icon and state.
  g_.engine.to(self(), out);
}

}  // namespace game::cleaning
