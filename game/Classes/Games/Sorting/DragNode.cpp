// The animal tile: its picture fitted to the tile, the drag, and the ways back home or away.
#include "game/Classes/Games/Sorting/DragNode.h"

#include "engine/runtime/Engine.h"
#include "game/Classes/CartoonFX.h"
#include "game/Game.h"

namespace game {

std::string sortingPictureOf(const std::string& animal) {
  return "Assets/Images/Puzzles/Farm/Animals/" + animal + "/" + animal + ".png";
}

std::shared_ptr<DragNode> DragNode::construct(Game& g, const SortingThemeMap&, const std::string& animal,
                                              const std::string& theme) {
  auto& d = g.engine.display();
  auto tile = std::make_shared<DragNode>(g);
  tile->name = theme;
  tile->animal = animal;
  tile->background = d.makeImage(tile.get(), "Assets/Images/Games/Sorting/panel.png", kWidth, kHeight);
  tile->picture = d.makeImage(tile.get(), sortingPictureOf(animal));
  if (auto& p = tile->picture; p && p->width() > 0 && p->height() > 0) {
    // The longer side fills 70 % of the tile's, the proportions kept.
    const float k = p->height() > p->width() ? kPictureShare * kHeight / p->height()
                                             : kPictureShare * kWidth / p->width();
    p->setScale(k);
  }
  return tile;
}

void DragNode::init() {
  ox = x;
  oy = y;
  drag_ = std::make_unique<Drag>(g_.engine);
  drag_->options.centreOnFinger = true;
  drag_->onBegin = [this](const DragEvent&) { g_.engine.transitions().cancelObject(this); };
  drag_->onEnd = [this](const DragEvent& e) {
    // A touch the system took away ends the drag as a release does: the tile is judged, and goes home
    // unless it lies on its habitat.
    if (e.reason != DragEnd::Removed) dispatchEvent(kReleased);
  };
  drag_->attach(self());
}

void DragNode::rollBack() {
  eng::TransitionSpec home;
  home.x = ox;
  home.y = oy;
  home.timeMs = kRollBackMs;
  home.easing = eng::Easing::OutBack;
  g_.engine.to(self(), home);
}

void DragNode::scaleDown() {
  if (drag_) drag_->detach();
  auto& e = g_.engine;
  eng::TransitionSpec shrink;
  shrink.withScale(0.1f);
  shrink.timeMs = kScaleDownMs;
  shrink.easing = eng::Easing::InBack;
  const eng::WeakObject weak = weak_from_this();
  shrink.onComplete = [weak] {
    if (auto o = weak.lock()) o->removeSelf();
  };
  e.to(self(), shrink);
  Game* g = &g_;
  e.waitOn(self(), kStarsAfterMs, [g, weak] {
    auto o = weak.lock();
    if (!o || !o->parent()) return;
    o->parent()->insert(CartoonFX::emitCardsStars(*g, o->x, o->y));
  });
}

}  // namespace game
