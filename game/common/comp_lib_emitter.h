// The particle emitter: small pictures (or coloured squares) shot outward from a point, flying, fading
// and removing themselves. One `emit` makes one particle; callers burst with a repeating timer.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Timers.h"
#include "engine/display/Group.h"

namespace game {

class Game;

// The fields both emitters share, and their common operations.
struct EmitterRecord {
  float radiusRange = 0;
  float thickness = 0;
  double particleDuration = 0;
  float initAlpha = 1;
  float endAlpha = 1;                      // kept, not read: particles fade to 0.6
  std::vector<std::string> particleImage;  // one is chosen per particle; empty = squares
  float particleImageWidth = 0, particleImageHeight = 0;
  std::optional<int> colorR, colorG, colorB;  // -1 red asks for a random colour per particle
  bool isactive = true;

  // The unit vector at angle + 90 degrees (angle 0 points down the screen), times `length` if given.
  static std::pair<float, float> VecFromAngleFixed(float angleDeg,
                                                   std::optional<float> length = std::nullopt);
  void Activate() { isactive = true; }
  void Deactivate() { isactive = false; }
  void setColor(std::optional<int> r, std::optional<int> g = std::nullopt,
                std::optional<int> b = std::nullopt);
  void Destroy() { Deactivate(); }

 protected:
  EmitterRecord() = default;
  ~EmitterRecord() = default;
};

class ParticleEmitter : public EmitterRecord, public std::enable_shared_from_this<ParticleEmitter> {
 public:
  explicit ParticleEmitter(Game& g) : game_(g) {}
  std::string color;  // kept, not read
  std::optional<eng::BlendMode> blend;
  bool autorotate = false;

  // One particle from (x, y) in `group`; nothing while inactive or without x.
  void emit(const std::shared_ptr<eng::Group>& group, std::optional<float> x, float y);
  // `emit` from a repeating timer, `times` times every `intervalMs`; it stops early once the group has
  // been removed (a scene left during a burst).
  eng::TimerHandle emitRepeated(const std::shared_ptr<eng::Group>& group, float x, float y, double intervalMs,
                                int times);

 private:
  Game& game_;
};

using ParticleEmitterPtr = std::shared_ptr<ParticleEmitter>;

namespace emitterLib {
ParticleEmitterPtr createEmitter(Game& g, float radiusRange, float thickness, double particleDuration,
                                 float initAlpha, float endAlpha, std::vector<std::string> particleImage = {},
                                 float particleImageWidth = 0, float particleImageHeight = 0,
                                 std::string color = {}, std::optional<eng::BlendMode> blend = std::nullopt,
                                 bool autorotate = false);
}  // namespace emitterLib

}  // namespace game
