// The accessories step.
#include "game/Classes/Games/Cleaning/Accessories.h"

#include <cmath>

#include "engine/runtime/Engine.h"
#include "game/Assets/Images/Games/Cleaning/Cleaning.h"
#include "game/Classes/CartoonFX.h"
#include "game/Classes/Games/Cleaning/Motion.h"
#include "game/Game.h"
#include "game/common/comp_sound-control.h"

namespace game::cleaning {

namespace {
// Keeps two lists in step: entry i of items_ holds an accessory's pictures and places, entry i of
// drags_ the drag that moves it. construct fills both, then handOut and next bring one accessory
// into play, and its drag calls grab, moved and dropped by index. A move close enough to the
// target leads to place, which detaches the drag, sends the panel away and calls handOut again.
// count_ carries the progress; once it passes the size of items_, the end event goes out.
constexpr const char* kWait = "accessory-next";

}  // namespace

Accessories::Accessories(Game& g) : g_(g), sheet_(loadSheet(g.engine.display(), sheets::Cleaning())) {}

std::shared_ptr<Accessories> Accessories::construct(Game& g, const eng::Value&, const eng::Value&) {
  auto a = std::make_shared<Accessories>(g);
  auto& d = g.engine.display();
  const auto& s = g.engine.screen();
  const float W = s.actualWidth(), H = s.actualHeight();
  for (size_t i = 0; i < kFramesUsed.size(); ++i) {
    Item it;
    it.frame = std::string(kFramesUsed[i]);
    // The axes are scaled separately, so a target keeps its share of the width and of the height.
    // On a 1728 x 972 screen with its origin at 0, the first lands at 406 / 864 * 1728 = 812 and
    // 328 / 486 * 972 = 656.
    it.targetX = s.originX() + kTargets[i][0] / kRefW * W;
    it.targetY = s.originY() + kTargets[i][1] / kRefH * H;
    it.silhouette = a->sheet_.newImage(d, a.get(), it.frame);
    if (it.silhouette) {
      it.silhouette->setFillColor(0, 0, 0);
      it.silhouette->alpha = 0;
      it.silhouette->x = it.targetX;
      it.silhouette->y = it.targetY;
    }
    a->items_.push_back(std::move(it));
  }
  const float side = kPanelSide * static_cast<float>(g.globalScale);
  a->restX_ = s.originX() + 50;
  a->restY_ = s.originY() + H - 50;
  a->panel_ = d.makeImage(a.get(), kPanel, side, side);
  if (a->panel_) {
    // Parked 150 units to the left of and below its resting place until showPanel slides it in.
    a->panel_->x = a->restX_ - kPanelAway;
    a->panel_->y = a->restY_ + kPanelAway;
  }
  for (size_t i = 0; i < a->items_.size(); ++i) {
    Item& it = a->items_[i];
    it.image = a->sheet_.newImage(d, a.get(), it.frame);
    if (it.image) it.image->isVisible = false;
    a->drags_.push_back(std::make_unique<Drag>(g.engine));
    Drag& drag = *a->drags_.back();
    drag.options.centreOnFinger = true;
    // The group owns the drags, so a plain pointer will do; a shared one would make the group keep
    // itself alive.
    drag.onBegin = [raw = a.get(), i](const DragEvent&) { raw->grab(i); };
    drag.onMove = [raw = a.get(), i](const DragEvent&) { return raw->moved(i), true; };
    drag.onEnd = [raw = a.get(), i](const DragEvent& e) {
      if (e.reason != DragEnd::Removed) raw->dropped(i);
    };
  }
  a->handOut(0);
  return a;
}

void Accessories::handOut(double delayMs) {
  if (isRemoved()) return;
  if (delayMs <= 0) return next();
  g_.engine.waitOn(
      self(), delayMs, [this] { next(); }, kWait);
}

void Accessories::next() {
  // Counted from 1, so the index below is count_ - 1. The call after the third accessory finds 4 >
  // 3 and ends the step.
  ++count_;
  if (count_ > static_cast<int>(items_.size())) {
    dispatchEvent(kEnd);
    return;
  }
  showPanel();
  const size_t i = static_cast<size_t>(count_ - 1);
  Item& it = items_[i];
  if (!it.image) return;
  const auto& s = g_.engine.screen();
  it.homeX = s.originX() + it.image->width() * 0.75f + 10;
  it.homeY = s.originY() + s.actualHeight() - it.image->height() * 0.95f;
  if (it.frame == "uacc3") it.homeY -= 20;
  if (it.frame == "uacc2") {
    it.homeY -= 30;
    it.homeX += 10;
  }
  it.image->x = it.homeX;
  it.image->y = it.homeY;
  it.image->toFront();
  it.image->setScale(0.01f);
  // The delay equals the panel's slide time: the accessory starts to grow as the panel arrives and
  // has its full size 950 ms after this call.
  eng::TransitionSpec grow = motion(kGrowMs, eng::Easing::OutBack, kGrowDelayMs);
  grow.withScale(1.5f);
  Game* g = &g_;
  grow.onStart = [g, weak = eng::WeakObject(it.image)] {
    if (auto o = weak.lock()) o->isVisible = true;
    if (g->sound_controls) g->sound_controls->play_effect_single("appear");
  };
  g_.engine.to(it.image, grow);
  drags_[i]->attach(it.image);
}

void Accessories::showPanel() {
  if (!panel_) return;
  if (g_.sound_controls) g_.sound_controls->play_effect("circle-come");
  g_.engine.transitions().cancelObject(panel_.get());
  eng::TransitionSpec s = motion(kPanelMs, eng::Easing::OutExpo);
  s.x = restX_;
  s.y = restY_;
  g_.engine.to(panel_, s);
}

void Accessories::hidePanel() {
  if (!panel_) return;
  g_.engine.transitions().cancelObject(panel_.get());
  eng::TransitionSpec s = motion(kPanelMs, eng::Easing::OutExpo);
  s.x = restX_ - kPanelAway;
  s.y = restY_ + kPanelAway;
  g_.engine.to(panel_, s);
}

void Accessories::grab(size_t i) {
  Item& it = items_[i];
  g_.engine.transitions().cancelObject(it.image.get());
  // The cancelled growth may not have reached its onStart, which is what makes the picture
  // visible.
  it.image->isVisible = true;
  if (it.silhouette) it.silhouette->alpha = 0.5f;
  if (g_.sound_controls) g_.sound_controls->play_effect("button");
}

void Accessories::moved(size_t i) {
  Item& it = items_[i];
  if (it.placed || !it.image) return;
  // Strictly less than 10: 6 across and 8 down is exactly 10 and does not snap, while 6 and 7 is
  // about 9.2 and does.
  if (std::hypot(it.image->x - it.targetX, it.image->y - it.targetY) < kSnap) place(i);
}

void Accessories::place(size_t i) {
  Item& it = items_[i];
  if (g_.sound_controls) g_.sound_controls->play_effect("click");
  // Detached first, so that the finger no longer moves the picture once it sits on its target.
  drags_[i]->detach();
  it.image->x = it.targetX;
  it.image->y = it.targetY;
  eng::TransitionSpec settle = motion(kBackMs, eng::Easing::OutBack);
  settle.withScale(1);
  g_.engine.to(it.image, settle);
  if (it.silhouette) it.silhouette->alpha = 0;
  insert(CartoonFX::emitSmallStarsFromPointWithColor(g_, it.targetX, it.targetY));
  // From here on moved and dropped ignore this accessory.
  it.placed = true;
  hidePanel();
  handOut(kNextMs);
}

void Accessories::dropped(size_t i) {
  Item& it = items_[i];
  if (it.placed || !it.image) return;
  if (g_.sound_controls) g_.sound_controls->play_effect("wrong");
  eng::TransitionSpec home = motion(kBackMs, eng::Easing::OutBack);
  home.x = it.homeX;
  home.y = it.homeY;
  g_.engine.to(it.image, home);
}

}  // namespace game::cleaning
