// The completed dialog: panel, star slots, confetti and the Home and Replay buttons.
#include "game/Classes/Games/CompletedDialog.h"

#include <algorithm>

#include "engine/runtime/Engine.h"
#include "game/Classes/CartoonFX.h"
#include "game/Game.h"
#include "game/common/comp_sound-control.h"

namespace game {

namespace {
// The row of slots: its centre this far right of the panel's middle and down from its top; the stars this
// far apart; the outer slots tilted and lowered.
constexpr float kRowShift = 10, kRowY = 120, kSlotGap = 15, kTilt = 15, kOuterDrop = 10;
constexpr float kButtonsY = 200, kButtonGap = 20;
}  // namespace

std::shared_ptr<CompletedDialog> CompletedDialog::construct(Game& g, int stars) {
  auto dlg = std::make_shared<CompletedDialog>(g);
  dlg->stars_ = std::clamp(stars, 0, kSlots);
  // Must run before the slots are made: they are inserted into the panel and centred on its
  // background's width.
  dlg->build("completedBg", "Completed", 0.5f);
  auto& d = g.engine.display();
  const float panelW = dlg->panelBackground() ? dlg->panelBackground()->width() : 0;
  for (int i = 0; i < kSlots; ++i) {
    Slot& s = dlg->slots_[static_cast<size_t>(i)];
    s.group = d.makeGroup(dlg->panel().get());
    s.empty = dlg->sheet_.newImage(d, s.group.get(), "star-empty");
    s.full = dlg->sheet_.newImage(d, s.group.get(), "star-full");
    s.glow = dlg->sheet_.newImage(d, s.group.get(), "star-full");
    // With an empty star 60 wide the pitch is 75, so the slots stand at -75, 0 and +75 from the
    // row's centre, tilted by -15, 0 and 15 degrees.
    const float pitch = (s.empty ? s.empty->width() : 0) + kSlotGap;
    s.group->x = panelW / 2 + kRowShift + static_cast<float>(i - 1) * pitch;
    s.group->y = kRowY + (i == 1 ? 0 : kOuterDrop);
    s.tilt = static_cast<float>(i - 1) * kTilt;
    for (const auto& img : {s.empty, s.full, s.glow})
      if (img) img->rotation = s.tilt;
    if (s.full) s.full->alpha = 0;
    if (s.glow) {
      s.glow->alpha = 0;
      s.glow->blendMode = eng::BlendMode::Add;
    }
  }
  dlg->addButtons({{"btn-tomenu", "Home"}, {"btn-replay", "Replay"}}, kButtonsY, kButtonGap);
  return dlg;
}

void CompletedDialog::show() {
  if (shown_ || isRemoved()) return;
  shown_ = true;
  if (g_.sound_controls) g_.sound_controls->play_effect("ending");
  if (const auto& bg = panelBackground()) {
    // The bounds come in content coordinates, while the confetti becomes a child of the dialog, so
    // both corners are converted to the dialog's own space first.
    const eng::Bounds b = bg->contentBounds();
    float left, top, right, bottom;
    contentToLocal(b.xMin, b.yMin, left, top);
    contentToLocal(b.xMax, b.yMax, right, bottom);
    confetti_ = CartoonFX::emitConfettiAround(g_, left, right, top, bottom);
    insert(confetti_);
  }
  fadeIn(1000, {1200, 1400});
  // Stars fill from the left slot, starting at 1200, 1400 and 1600 ms.
  for (int i = 1; i <= stars_; ++i) startStar(slots_[static_cast<size_t>(i - 1)], 1000 + 200 * i);
}

// Sets the starting pose at once and leaves the rest to delayed transitions; both pictures are
// still transparent, so the jump is not seen. The left star, tilted by -15, starts at -65 and
// turns to -15, while its glow turns on to 15.
void CompletedDialog::startStar(const Slot& slot, double delayMs) {
  if (!slot.full || !slot.glow) return;
  auto& e = g_.engine;
  for (const auto& img : {slot.full, slot.glow}) {
    img->setScale(0.1f);
    img->rotation = slot.tilt - 50;
  }
  auto motion = [delayMs](double ms, eng::Easing easing, double after = 0) {
    eng::TransitionSpec t;
    t.timeMs = ms;
    t.delayMs = delayMs + after;
    t.easing = easing;
    return t;
  };
  // The sound callback captures the game and not the dialog, so it does not depend on the dialog
  // still existing when the star starts.
  Game* g = &g_;
  // OutBack overshoots its target and settles back, so the star swells a little past full size
  // before it rests.
  eng::TransitionSpec full = motion(800, eng::Easing::OutBack);
  full.rotation = slot.tilt;
  full.withScale(1);
  full.alpha = 1;
  full.onStart = [g] {
    if (g->sound_controls) g->sound_controls->play_effect("star");
  };
  e.to(slot.full, full);
  // The glow spreads and turns on, flashing up to 0.3 and out again.
  eng::TransitionSpec spread = motion(1200, eng::Easing::OutExpo);
  spread.rotation = slot.tilt + 30;
  spread.withScale(1.4f);
  e.to(slot.glow, spread);
  eng::TransitionSpec flash = motion(500, eng::Easing::OutExpo);
  flash.alpha = 0.3f;
  e.to(slot.glow, flash);
  // Waits out the 500 ms of the flash, so the two alpha transitions follow each other. The spread
  // runs beside them because it drives only rotation and scale.
  eng::TransitionSpec dim = motion(400, eng::Easing::OutExpo, 500);
  dim.alpha = 0;
  e.to(slot.glow, dim);
}

}  // namespace game
