// The game scenes' back and Next buttons, and the detour a game scene opens itself again through.
#include "game/Classes/Games/GameButtons.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/Scope.h"
#include "game/Ads.h"
#include "game/Classes/Util/Director.h"
#include "game/Classes/Util/TapRecognizer.h"
#include "game/Game.h"
#include "game/common/comp_backbutton.h"
#include "game/common/comp_sound-control.h"

namespace game {

// Makes two tappable pictures and handles how a game scene is left. Both makers return null before
// setting anything up when their picture cannot be made, so the caller must check the result. The
// back key's handler shares the `leaving` flag with its caller, so a departure already begun is
// not begun twice.
std::shared_ptr<eng::Image> makeBackButton(Game& g, eng::Group* parent, std::function<void()> press) {
  auto back = g.engine.display().makeImage(parent, "Assets/Images/interface/btn-Back.png", 36.5f, 36.25f);
  if (!back) return nullptr;
  back->anchorX = back->anchorY = 0;
  back->x = 10;
  back->y = 10;
  onTap(*back, std::move(press));
  return back;
}

std::shared_ptr<eng::Image> showNextButton(Game& g, eng::Group* parent, std::function<void()> press) {
  const auto& s = g.engine.screen();
  auto next = g.engine.display().makeImage(parent, "Assets/Images/interface/btn-Next.png", 53.25f, 53);
  if (!next) return nullptr;
  // With the origin at 0 and 480 x 320 visible, the resting place is (410, 145); the button starts
  // about 13 further right and down.
  const float x = s.originX() + s.viewableWidth() - 70, y = (s.viewableHeight() - 30) / 2 + s.originY();
  next->x = x + next->width() / 4;
  next->y = y + next->height() / 4;
  next->alpha = 0;
  next->setScale(0.5f);
  eng::TransitionSpec show;
  show.alpha = 1;
  show.timeMs = 500;
  // Fade and growth run side by side on separate properties; the fade is over halfway through the
  // growth.
  g.engine.to(next, show);
  eng::TransitionSpec grow;
  grow.withScale(1);
  grow.x = x;
  grow.y = y;
  grow.timeMs = 1000;
  grow.easing = eng::Easing::OutBack;
  g.engine.to(next, grow);
  if (g.sound_controls) g.sound_controls->play_effect("bubble-pop");
  onTap(*next, std::move(press));
  return next;
}

void backKeyToMenu(Game& g, eng::Scope& visit, bool& leaving) {
  if (!g.backbutton) return;
  g.backbutton->reset();
  // `leaving` is captured by reference, so it must outlive the visit that guards this handler.
  g.backbutton->push(visit.guard([&g, &leaving] {
    if (leaving) return;
    leaving = true;
    g.Director->animateFadeTo("Scenes.scene-menu");
  }));
}

void reopenThroughDetour(Game& g, const eng::Value& record) {
  const bool advert = g.ads && g.ads->hasInterstitial() && g.ads->canShowInterstitial();
  g.Director->animateFadeTo(advert ? "transition-helper-ADS" : "transition-helper", record);
}

}  // namespace game
