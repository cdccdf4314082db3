// The sun.
#include "game/Classes/Games/Cleaning/Sun.h"

#include "engine/runtime/Engine.h"
#include "game/Game.h"

namespace game::cleaning {

namespace {
constexpr const char* kGlowTag = "sun-glow";
}

std::shared_ptr<Sun> Sun::construct(Game& g) {
  return make<Sun>(g);
}

Sun::Sun(Game& g) : Tool(g, "sun", kWindowMs) {
  auto& d = g.engine.display();
  const float k = static_cast<float>(g.globalScale);
  // Behind the disc, so the flare warms the sky around the face instead of washing the face out.
  glow_ = d.makeImage(this, kGlow, 96.5f, 97);
  glowBase_ = 2 * k;
  if (glow_) {
    glow_->setScale(glowBase_);
    glow_->blendMode = eng::BlendMode::Add;
    glow_->alpha = 0;
  }
  addPiece(sheet_.newImage(d, this, "sun-corona"), k);
  setSensor(disc(), true);
}

void Sun::rest() {
  Tool::rest();
  setScale(1);
  alpha = 1;
}

void Sun::explodeIn() {
  setScale(0.001f);
  alpha = 0;
  eng::TransitionSpec s = motion(kBurstMs, eng::Easing::InExpo);
  s.withScale(1);
  s.alpha = 1;
  s.tag = kBurstTag;
  s.onComplete = [this] { burst(particleLayer(*this), x, y, kBurstTint); };
  life_.to(self(), std::move(s));
}

void Sun::explodeOut() {
  eng::TransitionSpec s = motion(kBurstMs, eng::Easing::InExpo);
  s.withScale(kOutGrowth);
  s.alpha = 0;
  s.tag = kBurstTag;
  s.onComplete = [this] {
    burst(particleLayer(*this), x, y, kBurstTint);
    isVisible = false;
  };
  life_.to(self(), std::move(s));
}

void Sun::glowTo(float scale, float a) {
  if (!glow_) return;
  g_.engine.transitions().cancelTag(kGlowTag, glow_.get());
  eng::TransitionSpec s = motion(kPulseMs, eng::Easing::Linear);
  s.withScale(scale);
  s.alpha = a;
  s.tag = kGlowTag;
  life_.to(glow_, std::move(s));
}

// With each pulse the glow flares to the disc's size at half strength, then fades back out.
void Sun::onPulseEdge(int edge, float growth) {
  if (edge == 0) glowTo(pieces_[0].base + growth, 0.5f);
  if (edge == 1) glowTo(glowBase_, 0);
}

// A sun put down stops glowing: the flare fades out instead of staying lit where the pulse stopped.
void Sun::stopAnimate() {
  stopPulse();
  glowTo(glowBase_, 0);
}

}  // namespace game::cleaning
