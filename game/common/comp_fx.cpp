// The puzzle celebration on the kit's tweens, with the balloon stage on platform timers.
#include "game/common/comp_fx.h"

#include "game/Game.h"
#include "game/common/comp_baloon_emitter.h"
#include "game/common/comp_easingx.h"
#include "game/common/comp_sound-control.h"

namespace game {

namespace comp_fx {

namespace {
constexpr const char* kRays = "common/Images/fx/rays.png";
constexpr const char* kSmiley = "common/Images/fx/smiley.png";

// Goes through the game's own state store, so every celebration in one game shares one `FxState`.
// `clean` uses `findState` instead and leaves when there is none.
FxState& stateOf(Game& g) {
  return g.state<FxState>();
}

TweenPtr start(Game& g, const eng::ObjectPtr& o, const TweenParams& p) {
  return g.tweens->to(o, p);
}

// Sets duration and easing alone. The caller adds targets; with none added, the tween is a plain
// wait, which is how `play_baloons` uses it.
TweenParams tween(double time, const char* easing) {
  TweenParams p;
  p.time = time;
  p.transition = easing;
  return p;
}
}  // namespace

void show_smily(Game& g, const std::shared_ptr<eng::Group>& view) {
  if (!view || view->isRemoved()) return;
  // Must run before the new group is stored: overwriting `st.group` first would leave the old
  // corner blocker on screen with nothing here left to remove it.
  clean(g);
  auto& st = stateOf(g);
  auto& d = g.engine.display();

  auto group = std::make_shared<CelebrationGroup>();
  view->insert(group);
  group->toFront();
  st.group = group;
  st.view = view;

  // The blocker goes two levels above the view, or on the stage when the view is not nested that
  // deep. Removing the view therefore does not take it along, hence the removal listener below.
  eng::Group* above = view->parent() && view->parent()->parent() ? view->parent()->parent() : &d.stage();
  group->bg = makeCornerBlocker(g, above);
  // No blocker outlives the view it guards.
  std::weak_ptr<CelebrationGroup> weakGroup = group;
  st.viewGone = view->onRemoved([weakGroup] {
    if (auto grp = weakGroup.lock(); grp && grp->bg) {
      grp->bg->removeSelf();
      grp->bg.reset();
    }
  });

  auto inner = d.makeGroup(group.get());
  // Cancels the view's horizontal offset, because the parts are centred in screen coordinates: a
  // view at x = 40 gets an inner group at -40.
  inner->x = -view->x;
  const auto [raysA, raysB, smiley, glow] = makeEffectParts(g, inner.get(), kRays, 384, kSmiley);

  Game* game = &g;
  std::weak_ptr<eng::Group> weakView = view;
  eng::WeakObject weakInner = inner;

  auto p = tween(750, "inQuart");
  p.xScale = p.yScale = 1;
  p.alpha = 1;
  p.onComplete = [game](const eng::ObjectPtr&) { game->sound_controls->play_effect("smile"); };
  start(g, smiley, p);

  p = tween(750, "inQuart");
  p.xScale = p.yScale = 1;
  p.alpha = 0.5;
  // The glow peaks with the smiley at 750 ms, then swells to 1.5 while clearing, so "cheer" plays
  // at about 1750 ms.
  p.onComplete = [game](const eng::ObjectPtr& o) {
    auto q = tween(1000, "outQuart");
    q.xScale = q.yScale = 1.5;
    q.alpha = 0;
    q.onComplete = [game](const eng::ObjectPtr&) { game->sound_controls->play_effect("cheer"); };
    start(*game, o, q);
  };
  start(g, glow, p);

  p = tween(1500, "inQuart");
  p.rotation = 15;
  p.alpha = 0.5;
  p.onComplete = [game](const eng::ObjectPtr& o) {
    auto q = tween(1000, "outQuart");
    q.rotation = 30;
    q.alpha = 0;
    start(*game, o, q);
  };
  start(g, raysB, p);

  p = tween(1500, "inQuart");
  p.rotation = -7.5;
  p.alpha = 0.5;
  // Fan A carries the sequence on: 1500 ms in, 1000 ms out and a 300 ms fade of the inner group
  // start the balloons at about 2800 ms. "onFXEnded" then follows 5500 ms later, near 8300 ms. The
  // captures are weak, so a pending callback keeps neither the view nor the effect alive.
  p.onComplete = [game, weakView, weakInner](const eng::ObjectPtr& o) {
    auto q = tween(1000, "outQuart");
    q.rotation = -15;
    q.alpha = 0.01;
    q.onComplete = [game, weakView, weakInner](const eng::ObjectPtr&) {
      auto innerGroup = weakInner.lock();
      if (!innerGroup) return;
      auto fade = tween(300, "outQuad");
      fade.xScale = fade.yScale = 1;
      fade.alpha = 0.01;
      fade.onComplete = [game, weakView](const eng::ObjectPtr&) {
        if (auto v = weakView.lock(); v && !v->isRemoved()) play_baloons(*game, v);
      };
      start(*game, innerGroup, fade);
    };
    start(*game, o, q);
  };
  start(g, raysA, p);
}

void play_baloons(Game& g, const std::shared_ptr<eng::Group>& group) {
  if (!group || group->isRemoved()) return;
  auto& world = physicsOf(g);
  world.start();
  world.setGravity(0, 0);
  auto emitter =
      baloonEmiterLib::createEmitter(g, 100, 1, 6000, 1, 1, {}, 85, 113, g.findSharedState<eng::Physics>());
  emitter->emitRepeated(group, 0, g.engine.screen().contentHeight(), 10, 40);

  // Has no target values, so nothing on the group changes; it only measures the stage's length.
  auto p = tween(kBalloonStageMs, "linear");
  p.onComplete = [](const eng::ObjectPtr& o) {
    if (o && !o->isRemoved()) o->dispatchEvent("onFXEnded");
  };
  auto& st = stateOf(g);
  // One wait at a time: a second call 2000 ms into the first drops the old wait, and the event
  // comes at 7500 ms, not at 5500 as well.
  if (st.balloonStage) g.tweens->cancel(st.balloonStage);
  st.balloonStage = start(g, group, p);
}

void clean(Game& g) {
  auto* fx = g.findState<FxState>();
  if (!fx) return;
  auto& st = *fx;
  if (st.group) {
    // Removed by hand since it is not a child of the group, so the group's own removal would leave
    // it catching touches.
    if (st.group->bg) st.group->bg->removeSelf();
    st.group->bg.reset();
    st.group->removeSelf();
  }
  st.group.reset();
  // The listener must come off while its id is still known. Otherwise a view used for several
  // celebrations would gather one listener for each.
  if (auto v = st.view.lock()) v->removeListener(st.viewGone);
  st.view.reset();
  st.viewGone = 0;
  if (st.balloonStage) g.tweens->cancel(st.balloonStage);
  st.balloonStage.reset();
}

EffectParts makeEffectParts(Game& g, eng::Group* inner, const char* rays, float raysSide,
                            const char* smiley) {
  const auto& s = g.engine.screen();
  // The origin is added because the visible area need not start at zero: origin -40 and width 560
  // give a centre of 240.
  const float cx = s.originX() + s.viewableWidth() / 2, cy = s.originY() + s.viewableHeight() / 2;
  auto place = [&](eng::ObjectPtr o, float scale, bool additive) {
    o->x = cx;
    o->y = cy;
    o->setScale(scale);
    o->alpha = 0;
    if (additive) o->blendMode = eng::BlendMode::Add;
    return o;
  };
  EffectParts p;
  p.raysA = place(pictureOrClear(g, inner, rays, raysSide, raysSide), 2, true);
  // One catcher is enough for the effect: doubled from 384, the fan covers 768 x 768 units around
  // the centre, well beyond the smiley.
  swallowEverything(*p.raysA);
  p.raysB = place(pictureOrClear(g, inner, rays, raysSide, raysSide), 2, true);
  p.smiley = place(pictureOrClear(g, inner, smiley, 169, 168), 0.1f, false);
  p.glow = place(pictureOrClear(g, inner, smiley, 169, 168), 0.1f, true);
  return p;
}

void swallowEverything(eng::DisplayObject& o) {
  // Needed because both users start at alpha 0, and the corner blocker stays there. Touches and
  // taps are separate events, so each gets a listener that returns true to consume it.
  o.isHitTestable = true;
  o.addTouchListener([](const eng::TouchEvent&) { return true; });
  o.addTapListener([](const eng::TapEvent&) { return true; });
}

std::shared_ptr<eng::Rect> makeCornerBlocker(Game& g, eng::Group* parent) {
  const auto& s = g.engine.screen();
  auto bg = g.engine.display().makeRect(parent, 5, s.actualHeight() - 100, 70, 100);
  // With the anchor at the top-left corner, the given position is that corner: on a screen 320
  // high the rectangle runs from y = 220 down to the bottom edge.
  bg->anchorX = bg->anchorY = 0;
  bg->alpha = 0;
  swallowEverything(*bg);
  return bg;
}

eng::ObjectPtr pictureOrClear(Game& g, eng::Group* parent, const char* path, float w, float h) {
  auto& d = g.engine.display();
  if (auto img = d.makeImage(parent, path, w, h)) return img;
  auto r = d.makeRect(parent, 0, 0, w, h);
  r->setFillColor(0, 0, 0, 0);
  return r;
}

std::shared_ptr<eng::Rect> get_blurred_image(Game& g, eng::Group* parent) {
  (void)parent;
  // This flag belongs to the shared device object, not to the rectangle, and nothing here sets it
  // back.
  g.device.hasEffects = false;
  const auto& s = g.engine.screen();
  auto r = g.engine.display().makeRect(nullptr, 0, 0, s.actualWidth(), s.actualHeight());
  r->anchorX = r->anchorY = 0;
  r->setFillColor(0, 0, 0);
  r->alpha = 0.5f;
  return r;
}

}  // namespace comp_fx
}  // namespace game
