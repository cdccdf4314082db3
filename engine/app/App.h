// The desktop program's loop: an SDL window with a GL ES 3 context, the engine on the real clock, mouse
// and touch as the engine's touches, keys and window changes as its keys and system events, 60 frames a
// second.
#pragma once
#include <memory>
#include <string>

#include "engine/app/HeldTime.h"
#include "engine/runtime/Engine.h"

struct SDL_Window;
union SDL_Event;

namespace eng {

class Fonts;
class GlRenderer;

struct AppOptions {
  std::string title = "Game";
  int windowWidth = 960, windowHeight = 640;
  EngineConfig config;  // pixel size is taken from the window
};

// A point in window coordinates -> content units. The window's size and its drawable's pixel size differ
// on high-density screens; both are read at the moment of the event, so a resize is followed at once.
void windowToContent(const Screen& screen, int windowW, int windowH, int pixelW, int pixelH, float wx,
                     float wy, float& cx, float& cy);

class App {
 public:
  explicit App(AppOptions options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // False when no window or GL context could be made (a line on the engine's console says why).
  bool ok() const { return window_ != nullptr; }
  Engine& engine() { return *engine_; }
  // Runs frames until the window closes or the engine asks to exit; returns the exit status.
  int run();
  // One round of events and one frame; false once the loop should end.
  bool step();

 private:
  void handle(const SDL_Event& e);
  void touchAt(TouchPhase phase, float windowX, float windowY);
  void syncPixelSize();
  void setSuspended(bool s);
  void redraw();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  SystemClock* clock_ = nullptr;
  std::shared_ptr<Fonts> fonts_;
  std::unique_ptr<Engine> engine_;
  bool mouseDown_ = false;
  long long finger_ = -1;
  HeldTime time_;  // held while suspended
  bool redraw_ = false;
  bool quit_ = false;
  double nextFrameMs_ = 0;
};

}  // namespace eng
