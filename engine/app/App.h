// The desktop program's loop: an SDL window with a GL ES 3 context, the engine on the real clock, mouse
// and touch as the engine's touches, keys and window changes as its keys and system events, up to 60
// frames a second. A frame runs when input came or the engine has work; one that changes nothing on the
// screen shows nothing, and while nothing is due the loop sleeps until the next input or timer.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/app/HeldTime.h"
#include "engine/runtime/Engine.h"

struct SDL_Window;
union SDL_Event;

namespace eng {

class Fonts;
class GlRenderer;
class Presenter;

struct AppOptions {
  std::string title = "Game";
  int windowWidth = 960, windowHeight = 640;
  EngineConfig config;  // pixel size is taken from the window
  // The window is made by a call of openWindow, not by the constructor.
  bool windowLater = false;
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

  // Makes the window, its GL context and the renderer; the constructor does, unless told to leave it.
  // `alongside`, when given, runs meanwhile on a thread of its own, and has returned by the time this
  // does: work that needs the engine but not its renderer (building the first screen), which until then
  // nothing else touches. It is laid out for the size asked for; a window that comes out of another shape
  // shows that layout scaled and centred, as after a resize. False when no window could be made.
  bool openWindow(const std::function<void()>& alongside = {});
  // False when no window or GL context could be made (a line on the engine's console says why).
  bool ok() const { return window_ != nullptr; }
  Engine& engine() { return *engine_; }
  // Runs frames until the window closes or the engine asks to exit; returns the exit status.
  int run();
  // One round of events, a frame when one is due, and the wait for the next; false once the loop should
  // end.
  bool step();
  // Frames run so far, and those of them that put something new on the screen.
  uint64_t framesRun() const { return framesRun_; }
  uint64_t framesShown() const { return framesShown_; }
  // Called each time a frame has been handed to the window, as soon as that (a copy or a swap) returned.
  void setShownListener(std::function<void()> fn) { shown_ = std::move(fn); }

 private:
  void handle(const SDL_Event& e);
  void touchAt(TouchPhase phase, float windowX, float windowY);
  void syncPixelSize();
  void toggleFullScreen();
  void setSuspended(bool s);
  void redraw();
  void present();
  // Sleeps until the next frame is due, or until input when nothing is.
  void wait();
  // The window and its context, or why there are none; touches nothing of the engine's.
  std::string makeWindow(int width, int height);

  std::string title_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  SystemClock* clock_ = nullptr;
  std::shared_ptr<Fonts> fonts_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Presenter> presenter_;
  bool mouseDown_ = false;
  long long finger_ = -1;
  HeldTime time_;  // held while suspended
  bool redraw_ = false;
  // The loop has begun: the game has laid itself out for the window's shape.
  bool started_ = false;
  bool quit_ = false;
  bool input_ = false;  // events came since the last frame
  bool idled_ = false;  // the last wait was for input or a timer, not a frame's pace
  double nextFrameMs_ = 0;
  uint64_t framesRun_ = 0, framesShown_ = 0;
  std::function<void()> shown_;
};

}  // namespace eng
