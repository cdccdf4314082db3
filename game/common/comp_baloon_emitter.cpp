// Balloons with physics bodies, a turning transition for their life, and a pop on touch.
#include "game/common/comp_baloon_emitter.h"

#include "game/Game.h"
#include "game/common/comp_sound-control.h"

namespace game {

// Drops touchable balloons from above the top edge, each with a body in the shared physics world
// when that world is still there. One `emit` picks picture, place, size and turn at random, and
// `particleDuration` bounds the balloon's life. The end of the turn and a touch share one cleanup,
// which removes the body and then the picture. `emitRepeated` strings such drops on a timer tied
// to the group.
eng::Physics& physicsOf(Game& g) {
  return g.state<eng::Physics>();
}

void BalloonEmitter::emit(const std::shared_ptr<eng::Group>& group, std::optional<float> x, float y) {
  (void)y;
  if (!isactive || !x || !group || group->isRemoved()) return;
  auto& e = game_.engine;
  auto& rnd = e.random();
  const std::string path = "common/Images/fx/" + std::to_string(rnd.intTo(kBalloonImages)) + ".png";
  particleImage = {path};
  auto balloon = e.display().makeImage(group.get(), path, kWidth, kHeight);
  if (!balloon) return;
  // Keeps 150 clear at both sides: a content width of 480 gives a draw between 150 and 330.
  balloon->x = static_cast<float>(rnd.intIn(150, static_cast<int>(e.screen().contentWidth()) - 150));
  balloon->y = static_cast<float>(-rnd.intIn(20, 100));
  balloon->rotation = static_cast<float>(rnd.intIn(0, 359));
  const float scale = static_cast<float>(rnd.intIn(80, 150)) / 100;
  balloon->setScale(scale);

  eng::BodyPtr body;
  if (auto world = physics.lock()) {
    body = world->addBody(balloon, eng::BodySpec{0.1f, 0.5f, 0.7f, 1});
    // Bigger balloons fall faster: a draw of 120 gives scale 1.2 and a downward speed of 120. With
    // no world or no body the balloon stays up there and only turns.
    if (body) {
      body->setLinearVelocity(0, 100 * scale);
      body->setAngularVelocity(50);
    }
  }

  const int direction = rnd.intIn(1, 10) < 5 ? -1 : 1;
  eng::TransitionSpec turn;
  turn.timeMs = particleDuration;
  turn.rotation = static_cast<float>(direction * rnd.intIn(90, 270));
  eng::WeakObject weak = balloon;
  std::weak_ptr<eng::Physics> weakWorld = physics;
  std::weak_ptr<eng::Body> weakBody = body;
  // Holds weak references, so neither the transition nor the touch listener keeps a balloon alive,
  // and running it for one already gone does nothing.
  auto gone = [weak, weakWorld, weakBody] {
    if (auto w = weakWorld.lock())
      if (auto b = weakBody.lock()) w->removeBody(b);
    if (auto o = weak.lock()) o->removeSelf();
  };
  turn.onComplete = gone;
  const eng::TransitionHandle turning = e.to(balloon, std::move(turn));

  SoundControls* sound = game_.sound_controls.get();
  eng::Transitions* transitions = &e.transitions();
  balloon->addTouchListener([weak, gone, sound, transitions, turning](const eng::TouchEvent&) {
    // Removal drops this listener too, so the rest of the touch never reaches a popped balloon.
    if (!isAlive(weak)) return false;
    if (sound) sound->play_effect("baloon_pop");
    // Ends the turn early, since its completion would run the same cleanup for a popped balloon.
    transitions->cancel(turning);
    gone();
    return false;
  });
}

eng::TimerHandle BalloonEmitter::emitRepeated(const std::shared_ptr<eng::Group>& group, float x, float y,
                                              double intervalMs, int times) {
  auto self = shared_from_this();  // a burst runs to its end even when its caller drops the emitter
  std::weak_ptr<eng::Group> weakGroup = group;
  // The timer holds the group weakly. Clearing `isactive` does not stop it, but its ticks then
  // make nothing.
  return game_.engine.afterWhile(
      group, intervalMs,
      [self, weakGroup, x, y](int) {
        if (auto grp = weakGroup.lock()) self->emit(grp, x, y);
      },
      times);
}

namespace baloonEmiterLib {
BalloonEmitterPtr createEmitter(Game& g, float radiusRange, float thickness, double particleDuration,
                                float initAlpha, float endAlpha, std::vector<std::string> particleImage,
                                float particleImageWidth, float particleImageHeight,
                                const std::shared_ptr<eng::Physics>& physics) {
  // Must be owned by a shared_ptr, because `emitRepeated` calls shared_from_this. The world is
  // held weakly, so the caller keeps it alive.
  auto em = std::make_shared<BalloonEmitter>(g, physics);
  em->radiusRange = radiusRange;
  em->thickness = thickness;
  em->particleDuration = particleDuration;
  em->initAlpha = initAlpha;
  em->endAlpha = endAlpha;
  em->particleImage = std::move(particleImage);
  em->particleImageWidth = particleImageWidth;
  em->particleImageHeight = particleImageHeight;
  return em;
}
}  // namespace baloonEmiterLib

}  // namespace game
