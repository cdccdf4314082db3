// The pause dialog: panel, title and three buttons.
#include "game/Classes/Games/PauseDialog.h"

#include "engine/runtime/Engine.h"
#include "game/Game.h"

namespace game {

std::shared_ptr<PauseDialog> PauseDialog::construct(Game& g) {
  auto dlg = std::make_shared<PauseDialog>(g);
  // A little below the middle.
  dlg->build("pausedbg", "Paused", 0.6f);
  dlg->addButtons({{"btn-tomenu", "Home"}, {"btn-replay", "Replay"}, {"btn-play", "Resume"}}, 80, 20);
  return dlg;
}

void PauseDialog::show() {
  if (shown_ || isRemoved()) return;
  shown_ = true;
  fadeIn(400, {0, 150, 300});
}

}  // namespace game
