// The water hose.
#include "game/Classes/Games/Cleaning/Rain.h"

#include <algorithm>

#include "engine/runtime/Engine.h"
#include "game/Game.h"

namespace game::cleaning {

namespace {
// Drop after drop, two rows of four.
constexpr double kSprayDelays[Rain::kSprayDrops] = {0, 75, 150, 225, 0, 75, 150, 225};

// A spray drop taken from the nozzle where it is now: it falls and drifts left, fading, and goes.
void launchDrop(Game& g, const std::shared_ptr<eng::Image>& drop, const eng::WeakObject& tool) {
  auto t = tool.lock();
  if (!t || t->isRemoved()) {
    drop->removeSelf();
    return;
  }
  auto& r = g.engine.random();
  drop->x = t->x - 30;
  drop->y = t->y - 20 + static_cast<float>(r.intIn(-10, 10));
  drop->isVisible = true;
  // The drift is the longer of the two moves, so it carries the deletion. With d = 1000 the fall
  // ends at 800 ms, and the drop goes on drifting and fading until 1000 ms.
  const double d = r.intIn(600, 1200);
  eng::TransitionSpec fall;
  fall.timeMs = 0.8 * d;
  fall.easing = eng::Easing::InSine;
  fall.y = drop->y + static_cast<float>(r.intIn(240, 400));
  fall.rotation = 0;
  g.engine.to(drop, std::move(fall));
  eng::TransitionSpec drift;
  drift.timeMs = d;
  drift.easing = eng::Easing::OutSine;
  drift.x = drop->x - static_cast<float>(r.intIn(240, 400));
  drift.alpha = 0;
  drift.onComplete = [weak = eng::WeakObject(drop)] {
    if (auto o = weak.lock()) o->removeSelf();
  };
  g.engine.to(drop, std::move(drift));
}
}  // namespace

std::shared_ptr<Rain> Rain::construct(Game& g) {
  return make<Rain>(g);
}

Rain::Rain(Game& g) : Tool(g, "rain", kWindowMs) {
  auto& d = g.engine.display();
  const float k = static_cast<float>(g.globalScale);
  const float H = g.engine.screen().actualHeight();
  // Where the spray lands: a circle of 50 whose top is 10 below the handle, 200 to the left.
  setSensor(d.makeCircle(this, -200, 10 + 50, 50));
  auto hose = sheet_.newImage(d, this, "water-hose-btm");
  if (hose) {
    hose->anchorX = 0.5f;
    hose->anchorY = 0;
    hose->x = 11;
    hose->y = 32;
    // A quarter taller than the screen, so the hose is longer than the visible height.
    hose->setHeight(1.25f * H);
  }
  auto nozzle = sheet_.newImage(d, this, "rain");
  // The order matters: nozzle() and hose() read pieces 0 and 1. addPiece() also stores the current
  // x as the resting place, so the hose must already stand at 11.
  addPiece(nozzle, k);
  Piece& h = addPiece(hose, k, false);
  // On the way out the hose slides from 11 to 16 while it fades, and it isn't hidden afterwards;
  // rest() brings it back to 11. The reference `h` holds only until another piece is added.
  h.outX = 16;
  // The hose can be taken anywhere along its length.
  eng::Bounds both = eng::Bounds::empty();
  for (const auto& img : {nozzle, hose})
    if (img) both.add((img->localTransform()).map(img->localBounds()));
  // The rectangle is placed by its centre, so this puts its top at -60: with a height of 800 the
  // centre is at 340 and the strip runs from -60 to 740.
  auto grip = d.makeRect(this, 0, -60 + both.height() / 2, both.width(), both.height());
  grip->isVisible = false;
  // Being invisible would otherwise keep it from taking touches.
  grip->isHitTestable = true;
  grip_ = grip;
}

float Rain::getHeight() const {
  return nozzle() ? nozzle()->height() : 0;
}

// The hose shifts 1 to the right as a pulse grows and back as it shrinks. Its move shares the
// pulse tag, so stopPulse() ends it too. Water is sprayed at all three edges, including edge 2,
// where the hose itself gets no move.
void Rain::onPulseEdge(int edge, float) {
  if (auto h = hose(); h && edge < 2) {
    eng::TransitionSpec s = motion(kPulseMs, eng::Easing::Linear);
    s.x = edge == 0 ? 12.f : 11.f;
    s.tag = kPulseTag;
    life_.to(h, std::move(s));
  }
  spray();
}

// Drops live in the tool's parent, so those in flight don't follow the hose. Each new one is added
// above the tool, which is why the tool is brought to the front at the end.
void Rain::spray() {
  eng::Group* layer = particleLayer(*this);
  if (!layer) return;
  for (const double delay : kSprayDelays) {
    auto drop = sheet_.newImage(g_.engine.display(), layer, rnd(1, 2) == 1 ? "rain-drop1" : "rain-drop2");
    if (!drop) continue;
    drop->setScale(0.75f);
    drop->rotation = 90;
    drop->isVisible = false;
    const eng::WeakObject tool = weak();
    if (delay <= 0) {
      launchDrop(g_, drop, tool);
      continue;
    }
    Game& g = g_;
    // The wait holds the drop and the hose weakly, so it keeps neither alive.
    g_.engine.waitOn(drop, delay, [&g, weakDrop = std::weak_ptr<eng::Image>(drop), tool] {
      if (auto dr = weakDrop.lock()) launchDrop(g, dr, tool);
    });
  }
  toFront();
}

}  // namespace game::cleaning
