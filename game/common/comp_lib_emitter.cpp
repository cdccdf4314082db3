// Particles flown by platform transitions and removed at the end of their flight.
#include "game/common/comp_lib_emitter.h"

#include <cmath>
#include <numbers>

#include "game/Game.h"

namespace game {

std::pair<float, float> EmitterRecord::VecFromAngleFixed(float angleDeg, std::optional<float> length) {
  // The added 90 degrees turn the axis: angle 0 gives (0, 1), 90 gives (-1, 0) and 180 gives (0,
  // -1). With length 50, angle 90 gives (-50, 0).
  const float r = (angleDeg + 90) * std::numbers::pi_v<float> / 180;
  const float l = length.value_or(1);
  return {std::cos(r) * l, std::sin(r) * l};
}

void EmitterRecord::setColor(std::optional<int> r, std::optional<int> g, std::optional<int> b) {
  // Calling this without red stores -1, which `emit` reads as a random colour. Never calling it
  // leaves `colorR` empty, and squares then keep their default fill.
  colorR = r.value_or(-1);
  colorG = g.value_or(-1);
  colorB = b.value_or(-1);
}

void ParticleEmitter::emit(const std::shared_ptr<eng::Group>& group, std::optional<float> x, float y) {
  if (!isactive || !x || !group || group->isRemoved()) return;
  auto& e = game_.engine;
  auto& rnd = e.random();
  const int angle = rnd.intIn(0, 359);
  const double r = radiusRange;
  // The flight length varies by 30 percent either way: a radius of 100 gives 70 to 130. The tiny
  // addend keeps a product that rounds to just under a whole number from being floored one too
  // low.
  const int dist = rnd.intIn(static_cast<int>(std::floor(r - r * 0.3 + 1e-9)),
                             static_cast<int>(std::floor(r + r * 0.3 + 1e-9)));
  const auto [vx, vy] = VecFromAngleFixed(static_cast<float>(angle), static_cast<float>(dist));

  eng::ObjectPtr particle;
  if (!particleImage.empty()) {
    // A single picture is taken without drawing a random number. With several, the draw counts
    // from 1, so one is subtracted to get an index.
    const std::string& path =
        particleImage.size() == 1
            ? particleImage[0]
            : particleImage[static_cast<size_t>(rnd.intTo(static_cast<int>(particleImage.size())) - 1)];
    auto img = e.display().makeImage(group.get(), path, particleImageWidth, particleImageHeight);
    // A picture that cannot be made yields no particle and starts no transition.
    if (!img) return;
    img->x = *x;
    img->y = y;
    // Gives scales from 0.5 to 1.5 in steps of 0.1.
    img->setScale(0.5f + static_cast<float>(rnd.intIn(0, 10)) / 10);
    img->rotation = static_cast<float>(angle - 180);
    if (blend) img->blendMode = *blend;
    particle = img;
  } else {
    auto sq = e.display().makeRect(group.get(), *x, y, thickness, thickness);
    // `initAlpha` applies to squares alone; pictures keep the alpha they were made with.
    sq->alpha = initAlpha;
    if (colorR) {
      if (*colorR == -1)
        sq->setFillColor(rnd.intIn(0, 255) / 255.f, rnd.intIn(0, 255) / 255.f, rnd.intIn(0, 255) / 255.f);
      else
        sq->setFillColor(*colorR / 255.f, colorG.value_or(0) / 255.f, colorB.value_or(0) / 255.f);
    }
    particle = sq;
  }
  // Without `autorotate` a picture already has this rotation, so it flies without turning, while a
  // square turns towards it. With `autorotate` the target is a random 0 to 255 degrees.
  const float rotationTarget =
      autorotate ? static_cast<float>(rnd.intIn(0, 255)) : static_cast<float>(angle - 180);
  eng::TransitionSpec spec;
  spec.timeMs = particleDuration;
  spec.easing = eng::Easing::OutQuad;
  spec.x = *x + vx;
  spec.y = y + vy;
  spec.alpha = 0.6f;
  spec.rotation = rotationTarget;
  eng::WeakObject weak = particle;
  // The flight ends at alpha 0.6, still visible, so this removal is what clears the particle away.
  // The weak reference copes with one that has gone earlier.
  spec.onComplete = [weak] {
    if (auto p = weak.lock()) p->removeSelf();
  };
  e.to(particle, std::move(spec));
}

eng::TimerHandle ParticleEmitter::emitRepeated(const std::shared_ptr<eng::Group>& group, float x, float y,
                                               double intervalMs, int times) {
  auto self = shared_from_this();  // a burst runs to its end even when its caller drops the emitter
  std::weak_ptr<eng::Group> weakGroup = group;
  // The timer is tied to the group. Deactivating the emitter does not stop it: its ticks still
  // count towards `times` but emit nothing, and activating again resumes with the ticks left.
  return game_.engine.afterWhile(
      group, intervalMs,
      [self, weakGroup, x, y](int) {
        if (auto grp = weakGroup.lock()) self->emit(grp, x, y);
      },
      times);
}

namespace emitterLib {
ParticleEmitterPtr createEmitter(Game& g, float radiusRange, float thickness, double particleDuration,
                                 float initAlpha, float endAlpha, std::vector<std::string> particleImage,
                                 float particleImageWidth, float particleImageHeight, std::string color,
                                 std::optional<eng::BlendMode> blend, bool autorotate) {
  // Has to be a shared pointer, since `emitRepeated` calls `shared_from_this`.
  auto em = std::make_shared<ParticleEmitter>(g);
  em->radiusRange = radiusRange;
  em->thickness = thickness;
  em->particleDuration = particleDuration;
  em->initAlpha = initAlpha;
  em->endAlpha = endAlpha;
  em->particleImage = std::move(particleImage);
  em->particleImageWidth = particleImageWidth;
  em->particleImageHeight = particleImageHeight;
  em->color = std::move(color);
  em->blend = blend;
  em->autorotate = autorotate;
  return em;
}
}  // namespace emitterLib

}  // namespace game
