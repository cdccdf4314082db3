// The sponge.
#include "game/Classes/Games/Cleaning/Sponge.h"

#include "engine/runtime/Engine.h"
#include "game/Game.h"
#include "game/common/comp_sound-control.h"

namespace game::cleaning {

std::shared_ptr<Sponge> Sponge::construct(Game& g) {
  return make<Sponge>(g);
}

Sponge::Sponge(Game& g) : Tool(g, "sponge-loop", kWindowMs) {
  auto& d = g.engine.display();
  setSensor(d.makeCircle(this, -5, 0, 20));
  addPiece(sheet_.newImage(d, this, "sponge"), static_cast<float>(g.globalScale));
}

// Bubbles start within 40 of the sponge each way, in its parent's coordinates, so they rise on
// their own when the sponge moves on. The callbacks hold the game and a weak bubble but not the
// sponge, so they don't depend on it still being there.
void Sponge::emitSoapBubbles() {
  eng::Group* layer = particleLayer(*this);
  if (!layer) return;
  Game* g = &g_;
  for (int i = 1; i <= kBubbles; ++i) {
    auto b = sheet_.newImage(g_.engine.display(), layer, "bubble");
    if (!b) continue;
    b->x = x + static_cast<float>(rnd(-40, 40));
    b->y = y + static_cast<float>(rnd(-40, 40));
    b->isVisible = false;
    b->setScale(static_cast<float>(rnd(7, 15)) / 10);
    // Starts come at 150, 300, 450 and 600 ms, and each rise lasts 2 to 3 s. A bubble stays hidden
    // until its own start, or it would hang still during the delay.
    eng::TransitionSpec s = motion(1000 + rnd(1000, 2000), eng::Easing::InSine, i * 150.0);
    s.y = b->y - 150;
    s.x = b->x + static_cast<float>(rnd(1, 50));
    const eng::WeakObject weak = b;
    s.onStart = [g, weak] {
      if (auto o = weak.lock()) o->isVisible = true;
      if (g->sound_controls) g->sound_controls->play_effect("bubble-pop");
    };
    s.onComplete = [weak] {
      if (auto o = weak.lock()) o->removeSelf();
    };
    g_.engine.to(b, std::move(s));
  }
  toFront();
}

}  // namespace game::cleaning
