// The blower.
#include "game/Classes/Games/Cleaning/Wind.h"

#include "engine/runtime/Engine.h"
#include "game/Game.h"

namespace game::cleaning {

std::shared_ptr<Wind> Wind::construct(Game& g) {
  return make<Wind>(g);
}

Wind::Wind(Game& g) : Tool(g, "wind", kWindowMs) {
  auto& d = g.engine.display();
  const float k = static_cast<float>(g.globalScale);
  // In front of the nozzle, to the left: 150 x 50, its right edge at -30, its middle at -30.
  setSensor(d.makeRect(this, -30 - 75, -30, 150, 50));
  // Must come before the propeller's addPiece: body() reads pieces_[0] and propeller() reads
  // pieces_[1].
  addPiece(sheet_.newImage(d, this, "blow"), 1.2f * k);
  auto prop = sheet_.newImage(d, this, "propeler");
  if (prop) {
    // spin() turns the picture about this anchor, at 0.59 of its height and not at its middle.
    prop->anchorX = 0.5f;
    prop->anchorY = 0.59f;
    prop->x = -33;
    prop->y = -28;
  }
  addPiece(prop, 1.2f * k);
  // The stream stays out of pieces_, so it takes no part in the bursts. Alpha 0 hides it until
  // flicker() raises it.
  stream_ = sheet_.newImage(d, this, "blow-eff");
  if (stream_) {
    stream_->anchorX = stream_->anchorY = 0;
    stream_->x = -105;
    stream_->y = -40;
    stream_->alpha = 0;
  }
}

void Wind::animate() {
  if (stream_) stream_->isVisible = true;
  spin();
  flicker();
}

// Each loop goes on only by starting its next transition, so cancelling the one under way by tag
// and object ends it. Puffs already flying are left to finish.
void Wind::stopAnimate() {
  auto& t = g_.engine.transitions();
  if (propeller()) t.cancelTag(kPulseTag, propeller().get());
  if (stream_) {
    t.cancelTag(kPulseTag, stream_.get());
    stream_->alpha = 0;
  }
}

void Wind::spin() {
  auto prop = propeller();
  if (!prop) return;
  eng::TransitionSpec s = motion(kSpinMs, eng::Easing::Linear);
  s.rotation = 360;
  s.tag = kPulseTag;
  // The target is the absolute angle 360, so without the return to 0 the next turn would have no
  // way to go.
  s.onComplete = [this] {
    if (auto p = propeller()) p->rotation = 0;
    spin();
  };
  life_.to(prop, std::move(s));
}

// Narrower and fainter, then back and a little brighter, with two puffs at every turn.
void Wind::flicker() {
  if (!stream_) return;
  // Draws of 80 and 25 narrow the stream to 0.8 at alpha 0.25, then bring it back to 1 at alpha
  // 0.45.
  const float xs = static_cast<float>(rnd(70, 90)) / 100, a = static_cast<float>(rnd(10, 30)) / 100;
  puffs();
  eng::TransitionSpec narrow = motion(kFlickerMs, eng::Easing::Linear);
  narrow.xScale = xs;
  narrow.alpha = a;
  narrow.tag = kPulseTag;
  narrow.onComplete = [this, a] {
    puffs();
    eng::TransitionSpec back = motion(kFlickerMs, eng::Easing::Linear);
    back.xScale = 1;
    back.alpha = a + 0.2f;
    back.tag = kPulseTag;
    back.onComplete = [this] {
      puffs();
      flicker();
    };
    life_.to(stream_, std::move(back));
  };
  life_.to(stream_, std::move(narrow));
}

void Wind::puffs() {
  puff(0);
  puff(75);
}

// A wisp blown off to the left; it lives in the tool's parent and goes on its own.
void Wind::puff(double delayMs) {
  eng::Group* layer = particleLayer(*this);
  if (!layer) return;
  auto p = sheet_.newImage(g_.engine.display(), layer, "blow-p" + std::to_string(rnd(1, 3)));
  if (!p) return;
  p->xScale = -1;
  // The wisp is a child of the tool's parent, so it is placed from the tool's own x and y.
  p->x = x - 55;
  p->y = y - 50 + static_cast<float>(rnd(1, 20));
  p->isVisible = false;
  eng::TransitionSpec s = motion(kPuffMs, eng::Easing::Linear, delayMs);
  // A draw of 300 gives a flight of 280 units to the left.
  s.x = p->x - static_cast<float>(rnd(250, 350)) + 20;
  const float rise = static_cast<float>(rnd(3, 20));
  s.y = p->y + (rnd(1, 10) < 5 ? -rise : rise);
  const float turn = static_cast<float>(rnd(23, 38));
  s.rotation = rnd(1, 10) < 5 ? -turn : turn;
  s.alpha = 0;
  const eng::WeakObject weak = p;
  s.onStart = [weak] {
    if (auto o = weak.lock()) o->isVisible = true;
  };
  s.onComplete = [weak] {
    if (auto o = weak.lock()) o->removeSelf();
  };
  // Run by the engine and not by life_, with callbacks that hold a weak reference and no `this`,
  // so the wisp can outlast the tool.
  g_.engine.to(p, std::move(s));
}

}  // namespace game::cleaning
