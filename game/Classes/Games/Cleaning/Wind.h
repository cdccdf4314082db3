// The blower of the first phase: a body with a propeller that spins while it is held and an air stream
// that flickers and blows puffs to the left, where its sensor (a strip in front of the nozzle) lies.
#pragma once
#include <array>
#include <memory>
#include <string_view>

#include "game/Assets/GameSheets.h"
#include "game/Classes/Games/Cleaning/Tool.h"

namespace game::cleaning {

class Wind : public Tool {
 public:
  static constexpr std::array<std::string_view, 6> kFramesUsed{"blow",    "propeler", "blow-eff",
                                                               "blow-p1", "blow-p2",  "blow-p3"};
  static_assert(sheetlayout::hasFrames(sheetlayout::kCleaning, kFramesUsed));
  static constexpr double kWindowMs = 500, kSpinMs = 300, kFlickerMs = 150, kPuffMs = 1000;

  static std::shared_ptr<Wind> construct(Game& g);
  explicit Wind(Game& g);

  void animate() override;
  void stopAnimate() override;

  const std::shared_ptr<eng::Image>& body() const { return pieces_[0].image; }
  const std::shared_ptr<eng::Image>& propeller() const { return pieces_[1].image; }
  const std::shared_ptr<eng::Image>& stream() const { return stream_; }

 private:
  void spin();
  void flicker();
  void puffs();
  void puff(double delayMs);

  std::shared_ptr<eng::Image> stream_;
};

}  // namespace game::cleaning
