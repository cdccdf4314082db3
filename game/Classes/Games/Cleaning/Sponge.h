// The sponge of the second phase: it pulses while it is held and blows four soap bubbles with every
// reported move; its sensor is a small circle at its middle.
#pragma once
#include <array>
#include <memory>
#include <string_view>

#include "game/Assets/GameSheets.h"
#include "game/Classes/Games/Cleaning/Tool.h"

namespace game::cleaning {

class Sponge : public Tool {
 public:
  static constexpr std::array<std::string_view, 2> kFramesUsed{"sponge", "bubble"};
  static_assert(sheetlayout::hasFrames(sheetlayout::kCleaning, kFramesUsed));
  static constexpr double kWindowMs = 500;
  static constexpr int kBubbles = 4;

  static std::shared_ptr<Sponge> construct(Game& g);
  explicit Sponge(Game& g);

  void animate() override { pulse({0}, 7, 15); }
  void stopAnimate() override { stopPulse(); }
  // Four bubbles rising from about the sponge, 150 ms apart, each with its pop.
  void emitSoapBubbles();

 protected:
  void beforeMoved() override { emitSoapBubbles(); }
};

}  // namespace game::cleaning
