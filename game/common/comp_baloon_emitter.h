// The balloon emitter: physics balloons dropped from above the top edge that drift, turn, bump into
// each other and pop with a sound when touched. One `emit` makes one balloon.
#pragma once
#include <memory>
#include <optional>

#include "engine/physics/Physics.h"
#include "game/common/comp_lib_emitter.h"

namespace game {

class BalloonEmitter : public EmitterRecord, public std::enable_shared_from_this<BalloonEmitter> {
 public:
  static constexpr int kBalloonImages = 13;
  static constexpr float kWidth = 85, kHeight = 93;

  BalloonEmitter(Game& g, std::weak_ptr<eng::Physics> physics) : physics(std::move(physics)), game_(g) {}
  std::weak_ptr<eng::Physics> physics;

  // One balloon at a random place above the top edge; x and y only gate the call.
  void emit(const std::shared_ptr<eng::Group>& group, std::optional<float> x, float y);
  // `emit` from a repeating timer that stops early once the group has been removed.
  eng::TimerHandle emitRepeated(const std::shared_ptr<eng::Group>& group, float x, float y, double intervalMs,
                                int times);

 private:
  Game& game_;
};

using BalloonEmitterPtr = std::shared_ptr<BalloonEmitter>;

namespace baloonEmiterLib {
BalloonEmitterPtr createEmitter(Game& g, float radiusRange, float thickness, double particleDuration,
                                float initAlpha, float endAlpha, std::vector<std::string> particleImage,
                                float particleImageWidth, float particleImageHeight,
                                const std::shared_ptr<eng::Physics>& physics);
}  // namespace baloonEmiterLib

// The game's physics world, made on first use and left running; every user sets its gravity.
eng::Physics& physicsOf(Game& g);

}  // namespace game
