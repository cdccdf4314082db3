// The grown-ups' back button.
#include "game/Scenes/grown-ups-back.h"

#include "engine/core/Console.h"
#include "game/Classes/Util/TapRecognizer.h"
#include "game/Game.h"

namespace game {

// Gives the grown-ups' screens their back button and its press tint. One touch listener does two
// jobs: it colours the button by the finger's place and feeds each touch to a tap recogniser,
// which alone decides whether the tap action runs. Releasing or cancelling a touch turns the
// picture white again.
void pressTint(eng::DisplayObject& o, bool on) {
  if (on)
    o.setFillColor(0.5f, 1, 1);
  else
    o.setFillColor(1, 1, 1);
}

std::shared_ptr<eng::Image> makeGrownUpsBackButton(Game& g, eng::Group* parent, const char* screen,
                                                   float threshold, std::function<void()> onBegan,
                                                   std::function<void()> onTap) {
  auto back = g.engine.display().makeImage(parent, "common/Images/parents/btnback.png", 45, 45);
  if (!back) {
    g.console().fault(std::string(screen) + ": no back button; the back key still leads back");
    return nullptr;
  }
  back->anchorX = back->anchorY = 0;
  back->x = back->y = 10;
  auto tap = std::make_shared<TapRecognizer>(TapRule{threshold});
  // The listener belongs to the button, so a strong pointer inside it would keep the button alive
  // for good.
  const std::weak_ptr<eng::Image> weakBack = back;
  eng::Engine* engine = &g.engine;
  back->addTouchListener([engine, weakBack, tap, onBegan = std::move(onBegan),
                          onTap = std::move(onTap)](const eng::TouchEvent& e) {
    auto b = weakBack.lock();
    if (!b) return true;
    switch (e.phase) {
      case eng::TouchPhase::Began:
        if (onBegan) onBegan();
        pressTint(*b, true);
        // The button follows its touch, so the tint can leave and come back with the finger.
        engine->input().setFocus(b);
        break;
      case eng::TouchPhase::Moved: {
        float lx, ly;
        b->contentToLocal(e.x, e.y, lx, ly);
        // At 45 x 45 the tint holds for x between 5 and 40 and y between 2 and 40, measured in the
        // button's own coordinates.
        pressTint(*b, lx > 5 && lx < b->width() - 5 && ly > 2 && ly < b->height() - 5);
        break;
      }
      case eng::TouchPhase::Ended:
      case eng::TouchPhase::Cancelled:
        pressTint(*b, false);
        break;
    }
    // The recogniser forgets a cancelled touch, so it never counts.
    if (tap->onTouch(e) && !b->isRemoved() && onTap) onTap();
    return true;
  });
  back->toFront();
  return back;
}

}  // namespace game
