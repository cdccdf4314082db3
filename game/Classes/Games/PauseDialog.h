// The dialog of a paused mini-game: Home, Replay and Resume on a panel a little below the middle. The
// scene inserts it, calls `show`, and hears "onButtonSelected" {section = "Home", "Replay" or "Resume"}.
#pragma once
#include <array>
#include <memory>
#include <string_view>

#include "game/Classes/Games/GameDialog.h"

namespace game {

class PauseDialog : public GameDialog {
 public:
  static constexpr std::array<std::string_view, 5> kFramesUsed{"pausedbg", "Paused", "btn-tomenu",
                                                               "btn-replay", "btn-play"};
  static_assert(sheetlayout::hasFrames(sheetlayout::kGameDialogs, kFramesUsed));

  static std::shared_ptr<PauseDialog> construct(Game& g);
  explicit PauseDialog(Game& g) : GameDialog(g) {}

  // Fades in over 400 ms; the buttons then rise 0, 150 and 300 ms apart. Once.
  void show();

 private:
  bool shown_ = false;
};

}  // namespace game
