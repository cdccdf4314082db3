// The dialog laid over a mini-game that has ended: zero to three earned stars, confetti around the panel,
// and the buttons Home and Replay. The scene inserts it into its view, calls `show`, and decides what the
// pressed button means from "onButtonSelected" {section = "Home" or "Replay"}.
#pragma once
#include <array>
#include <memory>
#include <string_view>

#include "game/Classes/Games/GameDialog.h"

namespace game {

class CompletedDialog : public GameDialog {
 public:
  static constexpr int kSlots = 3;
  static constexpr std::array<std::string_view, 6> kFramesUsed{"completedBg", "Completed",  "star-empty",
                                                               "star-full",   "btn-tomenu", "btn-replay"};
  static_assert(sheetlayout::hasFrames(sheetlayout::kGameDialogs, kFramesUsed));

  // One star slot: the empty star, the full one and its additive glow, both starting transparent.
  struct Slot {
    std::shared_ptr<eng::Group> group;
    std::shared_ptr<eng::Image> empty, full, glow;
    float tilt = 0;
  };

  // `stars` outside 0..3 is taken as the nearer end.
  static std::shared_ptr<CompletedDialog> construct(Game& g, int stars);
  explicit CompletedDialog(Game& g) : GameDialog(g) {}

  // "ending", confetti, the fade in, then the stars from 1200 ms and the buttons at 2.2 s and 2.4 s. Once.
  void show();

  int stars() const { return stars_; }
  const std::array<Slot, kSlots>& slots() const { return slots_; }
  // The confetti frame of `show`, inside the dialog.
  const std::shared_ptr<eng::Group>& confetti() const { return confetti_; }

 private:
  void startStar(const Slot& slot, double delayMs);

  int stars_ = 0;
  bool shown_ = false;
  std::array<Slot, kSlots> slots_;
  std::shared_ptr<eng::Group> confetti_;
};

}  // namespace game
