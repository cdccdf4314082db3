// The water hose of the third phase: a nozzle on a long hose that can be grabbed anywhere along it; it
// pulses and sprays drops to the lower left while it is held, where its sensor (a wide circle) lies.
#pragma once
#include <array>
#include <memory>
#include <string_view>

#include "game/Assets/GameSheets.h"
#include "game/Classes/Games/Cleaning/Tool.h"

namespace game::cleaning {

class Rain : public Tool {
 public:
  static constexpr std::array<std::string_view, 4> kFramesUsed{"rain", "water-hose-btm", "rain-drop1",
                                                               "rain-drop2"};
  static_assert(sheetlayout::hasFrames(sheetlayout::kCleaning, kFramesUsed));
  static constexpr double kWindowMs = 200;
  static constexpr int kSprayDrops = 8;

  static std::shared_ptr<Rain> construct(Game& g);
  explicit Rain(Game& g);

  void animate() override { pulse({0, 1}, 5, 12); }
  void stopAnimate() override { stopPulse(); }
  // The nozzle's own height, unscaled.
  float getHeight() const;

  const std::shared_ptr<eng::Image>& nozzle() const { return pieces_[0].image; }
  const std::shared_ptr<eng::Image>& hose() const { return pieces_[1].image; }
  // The invisible strip along nozzle and hose that takes the touches.
  const std::shared_ptr<eng::DisplayObject>& grip() const { return grip_; }

 protected:
  void onPulseEdge(int edge, float growth) override;

 private:
  void spray();

  std::shared_ptr<eng::DisplayObject> grip_;
};

}  // namespace game::cleaning
