// The games' celebration: the puzzle celebration's timeline on engine transitions, quartic curves
// throughout, and the balloon stage of the games.
#include "game/Classes/GamesFx.h"

#include "engine/runtime/Engine.h"
#include "game/Game.h"
#include "game/common/comp_baloon_emitter.h"
#include "game/common/comp_fx.h"
#include "game/common/comp_sound-control.h"

namespace game {

// Plays the games' celebration as chains of transitions, each step starting the next from its
// completion. Both `show_smily` variants go through `celebrate`, which puts a blocker and the
// effect into the group and returns an object holding the blocker. The blocker is not removed when
// the effects end: the caller does that with `clean`, which may be called twice. With balloons the
// chain runs on into `play_baloons`, which finally sends "onFXEnded" to the group; without them no
// such event comes from here.
void GamesCelebration::clean() {
  if (bg) bg->removeSelf();
  bg.reset();
}

namespace GamesFx {

namespace {
constexpr const char* kRays = "Assets/Images/rays.png";
constexpr const char* kSmiley = "Assets/Images/smiley.png";

void play(Game& g, const char* effect) {
  if (g.sound_controls) g.sound_controls->play_effect(effect);
}

eng::TransitionSpec step(double ms, eng::Easing easing) {
  eng::TransitionSpec s;
  s.timeMs = ms;
  s.easing = easing;
  return s;
}

std::shared_ptr<GamesCelebration> celebrate(Game& g, const std::shared_ptr<eng::Group>& group,
                                            bool balloons) {
  // Callers get null when there is no group to play in, so the result must be tested before
  // `clean`.
  if (!group || group->isRemoved()) return nullptr;
  auto& e = g.engine;
  auto& d = e.display();
  const auto& s = e.screen();

  auto bg = comp_fx::makeCornerBlocker(g, group.get());
  auto fx = std::make_shared<GamesCelebration>();
  // Inserted after the blocker was made in the same group, so the effect is drawn above it.
  group->insert(fx);
  fx->bg = bg;

  auto inner = d.makeGroup(fx.get());
  // Cancels the group's own shift across: in a group at x = 40 the parts sit at -40 and so count
  // from its parent's origin. The y is left alone.
  inner->x = -group->x;
  const auto [raysA, raysB, smiley, glow] =
      comp_fx::makeEffectParts(g, inner.get(), kRays, s.actualWidth(), kSmiley);

  Game* game = &g;
  const std::weak_ptr<eng::Group> weakGroup = group;
  // The callbacks run up to 2.8 seconds later, so they hold the objects weakly and a chain simply
  // stops when its object is gone.
  const eng::WeakObject weakGlow = glow, weakRaysA = raysA, weakRaysB = raysB, weakInner = inner;

  auto t = step(750, eng::Easing::InQuart);
  t.withScale(1);
  t.alpha = 1;
  t.onComplete = [game] { play(*game, "smile"); };
  e.to(smiley, t);

  // A fresh spec each time, so that no scale, rotation or callback of the last part carries over
  // to the next.
  t = step(750, eng::Easing::InQuart);
  t.withScale(1);
  t.alpha = 0.5f;
  t.onComplete = [game, weakGlow, balloons] {
    auto o = weakGlow.lock();
    if (!o) return;
    auto u = step(1000, eng::Easing::OutQuart);
    u.withScale(1.5f);
    u.alpha = 0;
    // Comes at 750 + 1000 = 1750 ms, and only where balloons are to follow.
    if (balloons) u.onComplete = [game] { play(*game, "cheer"); };
    game->engine.to(o, u);
  };
  e.to(glow, t);

  t = step(1500, eng::Easing::InQuart);
  // The two ray pictures turn against each other, this one to 15 and then 30 degrees, the other
  // half as far the other way.
  t.rotation = 15;
  t.alpha = 0.5f;
  t.onComplete = [game, weakRaysB] {
    auto o = weakRaysB.lock();
    if (!o) return;
    auto u = step(1000, eng::Easing::OutQuart);
    u.rotation = 30;
    u.alpha = 0;
    game->engine.to(o, u);
  };
  e.to(raysB, t);

  t = step(1500, eng::Easing::InQuart);
  t.rotation = -7.5f;
  t.alpha = 0.5f;
  // This chain carries the ending: if `raysA` or `inner` goes early, the balloons do not start and
  // "onFXEnded" is not sent.
  t.onComplete = [game, weakRaysA, weakInner, weakGroup, balloons] {
    auto o = weakRaysA.lock();
    if (!o) return;
    auto u = step(1000, eng::Easing::OutQuart);
    u.rotation = -15;
    u.alpha = 0.01f;
    u.onComplete = [game, weakInner, weakGroup, balloons] {
      auto innerGroup = weakInner.lock();
      if (!innerGroup) return;
      // Starts at 1500 + 1000 = 2500 ms and fades all the parts together, as they share `inner`.
      // The balloons follow at 2800 ms.
      auto fade = step(300, eng::Easing::OutQuart);
      fade.withScale(1);
      fade.alpha = 0.01f;
      if (balloons)
        fade.onComplete = [game, weakGroup] {
          if (auto v = weakGroup.lock()) play_baloons(*game, v);
        };
      game->engine.to(innerGroup, fade);
    };
    game->engine.to(o, u);
  };
  e.to(raysA, t);
  return fx;
}

}  // namespace

std::shared_ptr<GamesCelebration> show_smily(Game& g, const std::shared_ptr<eng::Group>& group) {
  return celebrate(g, group, true);
}

std::shared_ptr<GamesCelebration> show_smily_no_baloons(Game& g, const std::shared_ptr<eng::Group>& group) {
  return celebrate(g, group, false);
}

void play_baloons(Game& g, const std::shared_ptr<eng::Group>& group) {
  // Checked again here, as this can be called directly as well as from the end of the celebration.
  if (!group || group->isRemoved()) return;
  auto& world = physicsOf(g);
  world.start();
  // Without gravity the world itself does not pull the balloons down. The setting applies to the
  // whole shared world, not just to them.
  world.setGravity(0, 0);
  auto emitter =
      baloonEmiterLib::createEmitter(g, 100, 1, 5000, 1, 1, {}, 85, 113, g.findSharedState<eng::Physics>());
  emitter->emitRepeated(group, 0, g.engine.screen().contentHeight(), 10, kBalloons);

  // Sets no property, so it moves nothing and serves as a timer on the group. The stage ends after
  // `kBalloonStageMs`, however many balloons are left.
  eng::TransitionSpec s;
  s.timeMs = kBalloonStageMs;
  const std::weak_ptr<eng::Group> weak = group;
  s.onComplete = [weak] {
    if (auto o = weak.lock(); o && !o->isRemoved()) o->dispatchEvent("onFXEnded");
  };
  g.engine.to(group, std::move(s));
}

std::vector<std::array<float, 2>> finaleBurstPoints(Game& g) {
  // As fractions of the screen's actual area.
  static constexpr std::array<std::array<float, 2>, 10> kRing{{{0.15f, 0.15f},
                                                               {0.3f, 0.15f},
                                                               {0.6f, 0.15f},
                                                               {0.85f, 0.15f},
                                                               {0.15f, 0.6f},
                                                               {0.85f, 0.6f},
                                                               {0.15f, 0.8f},
                                                               {0.3f, 0.8f},
                                                               {0.6f, 0.8f},
                                                               {0.85f, 0.8f}}};
  // A copy, since the constant table cannot be shuffled. The same ten places come back from each
  // call, in a new order.
  std::vector<std::array<float, 2>> points(kRing.begin(), kRing.end());
  g.shuffle(points);
  const auto& s = g.engine.screen();
  // On a 480 by 320 screen with its origin at 0, the fraction (0.15, 0.6) becomes (72, 192).
  // Adding the origin keeps the points right where the actual area starts off zero.
  for (auto& p : points) p = {s.originX() + p[0] * s.actualWidth(), s.originY() + p[1] * s.actualHeight()};
  return points;
}

}  // namespace GamesFx
}  // namespace game
