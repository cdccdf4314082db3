// The sun of the last phase: a smiling disc that pulses with a warm glow flaring behind it while it is
// held. The disc itself is its sensor; the sun bursts in and out as a whole, with an amber burst.
#pragma once
#include <array>
#include <memory>
#include <string_view>

#include "game/Assets/GameSheets.h"
#include "game/Classes/Games/Cleaning/Tool.h"

namespace game::cleaning {

class Sun : public Tool {
 public:
  static constexpr std::array<std::string_view, 1> kFramesUsed{"sun-corona"};
  static_assert(sheetlayout::hasFrames(sheetlayout::kCleaning, kFramesUsed));
  static constexpr const char* kGlow = "Assets/Images/Games/Cleaning/heater-glow.png";
  static constexpr const char* kBurstTint = "ffb400";
  static constexpr double kWindowMs = 500;

  static std::shared_ptr<Sun> construct(Game& g);
  explicit Sun(Game& g);

  void explodeIn() override;
  void explodeOut() override;
  void animate() override { pulse({0}, 7, 15); }
  void stopAnimate() override;

  const std::shared_ptr<eng::Image>& disc() const { return pieces_[0].image; }
  const std::shared_ptr<eng::Image>& glow() const { return glow_; }
  float glowBase() const { return glowBase_; }

 protected:
  void rest() override;
  void onPulseEdge(int edge, float growth) override;

 private:
  void glowTo(float scale, float alpha);

  std::shared_ptr<eng::Image> glow_;
  float glowBase_ = 2;
};

}  // namespace game::cleaning
