// A small demonstration of the engine in a desktop window: a letterboxed content area with a few objects
// that move, react to touches and leave on the back key.
#include <cmath>

#include "engine/app/App.h"

// Builds a 480 by 320 scene in a 1000 by 700 window, hooks callbacks to the engine and the shapes,
// then gives control to the app's loop, whose result is the exit code. A failed start returns 1
// before the engine is touched. The frame callback moves shapes, tap callbacks start transitions,
// and the key callback requests the exit. Some callbacks hold a reference to the engine, so the
// app must stay in place while they can run.
int main() {
  eng::AppOptions o;
  o.title = "Engine demo";
  o.windowWidth = 1000;
  o.windowHeight = 700;
  o.config.contentWidth = 480;
  o.config.contentHeight = 320;
  o.config.backgroundColor = {0.718f, 0.878f, 0.941f, 1};  // shows in the letterbox too
  eng::App app(o);
  if (!app.ok()) return 1;
  eng::Engine& e = app.engine();
  eng::Display& d = e.display();

  auto area = d.makeRect(nullptr, 240, 160, 480, 320);
  area->setFillColor(1, 1, 1, 0.35f);
  area->stroke.width = 2;
  area->setStrokeColor(0.2f, 0.3f, 0.4f);
  auto title = d.makeText(nullptr, "Tap the shapes - Esc leaves", 240, 30, "Roboto-Bold.ttf", 20);
  title->setFillColor(0.15f, 0.2f, 0.3f);

  auto spinner = d.makeRoundedRect(nullptr, 140, 170, 90, 90, 16);
  spinner->setFillColor(0.95f, 0.55f, 0.2f);
  auto ball = d.makeCircle(nullptr, 340, 170, 45);
  ball->setFillColor(0.3f, 0.6f, 0.95f);
  auto glow = d.makeCircle(nullptr, 340, 170, 60);
  glow->setFillColor(0.35f, 0.25f, 0.0f, 0.6f);
  glow->blendMode = eng::BlendMode::Add;
  auto star = d.makePolygon(nullptr, 240, 245,
                            {0, -30, 9, -9, 30, -9, 13, 5, 19, 28, 0, 14, -19, 28, -13, 5, -30, -9, -9, -9});
  star->setFillColor(1, 0.85f, 0.1f);
  // One text per script: each is drawn with a font that has its letters.
  const char* greetings[] = {"Hello", "مرحبا", "你好", "안녕"};
  for (int i = 0; i < 4; ++i) {
    auto t = d.makeText(nullptr, greetings[i], 90 + 100 * static_cast<float>(i), 300,
                        "RobotoCondensed-Regular", 16);
    t->setFillColor(0.2f, 0.2f, 0.2f);
  }

  // The captured shared pointers keep these three shapes alive as long as the listener is held.
  e.addFrameListener([spinner, ball, glow](const eng::FrameEvent& f) {
    spinner->rotation = static_cast<float>(f.timeMs * 0.09);
    // Swings y between 140 and 200, one cycle taking about 3.1 seconds (2 pi times 500 ms).
    // Working from the time instead of adding steps keeps the speed independent of the frame rate.
    ball->y = 170 + 30 * static_cast<float>(std::sin(f.timeMs / 500.0));
    glow->y = ball->y;
  });
  for (const auto& shape : {std::static_pointer_cast<eng::DisplayObject>(spinner),
                            std::static_pointer_cast<eng::DisplayObject>(ball)}) {
    // A shared pointer held by the shape's own listener would form a cycle and keep the shape from
    // being freed.
    std::weak_ptr<eng::DisplayObject> w = shape;
    shape->addTapListener([w, &e](const eng::TapEvent&) {
      if (auto s = w.lock()) {
        // The jump to 1.3 comes first, so the transition back to 1 has a distance to cover.
        s->setScale(1.3f);
        eng::TransitionSpec t;
        t.xScale = 1;
        t.yScale = 1;
        t.timeMs = 300;
        t.easing = eng::Easing::OutBack;
        e.to(s, t);
      }
      return true;
    });
  }
  e.addKeyListener([&e](const eng::KeyEvent& k) {
    // Other keys, and phases of the back key other than Down, are answered with false.
    if (k.keyName != "back" || k.phase != eng::KeyPhase::Down) return false;
    e.requestExit();
    return true;
  });
  return app.run();
}
