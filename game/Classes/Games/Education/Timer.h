// The quiz clock: a stopwatch face whose hand and half-transparent red sector show the share of the quiz
// time that is left, the sector running clockwise from twelve o'clock to the hand.
#pragma once
#include <array>
#include <memory>
#include <string_view>

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "game/Assets/GameSheets.h"

namespace game {

class Game;

class Timer : public eng::Group {
 public:
  static constexpr std::array<std::string_view, 2> kFramesUsed{"clockBase", "clockArrow"};
  static_assert(sheetlayout::hasFrames(sheetlayout::kEducation, kFramesUsed));
  static constexpr float kPieRadius = 50, kPieScale = 0.5f, kPieAlpha = 0.5f;

  // The clock showing a full sector.
  static std::shared_ptr<Timer> construct(Game& g);
  explicit Timer(Game& g) : g_(g) {}

  // `p` is the fraction of time left: 1 at the start, 0 at the end.
  void setTimeProgress(float p);

  const std::shared_ptr<eng::Image>& face() const { return face_; }
  const std::shared_ptr<eng::Image>& hand() const { return hand_; }
  // The current sector's group, null before the first setTimeProgress.
  const std::shared_ptr<eng::Group>& pie() const { return pie_; }

 private:
  Game& g_;
  std::shared_ptr<eng::Image> face_, hand_;
  std::shared_ptr<eng::Group> pie_;
};

}  // namespace game
