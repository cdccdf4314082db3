// The desktop loop over SDL2.
#include "engine/app/App.h"

#include <SDL2/SDL.h>
#include <stdlib.h>

#include <cstdio>
#include <thread>

#include "engine/app/DriverPreload.h"
#include "engine/app/Presenter.h"
#include "engine/core/Console.h"
#include "engine/render/Fonts.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlRenderer.h"

namespace eng {

namespace {
// The key names the engine's listeners know; other keys keep SDL's own name.
std::string keyName(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return "back";
    case SDLK_VOLUMEUP:
    case SDLK_PLUS:
    case SDLK_KP_PLUS:
    case SDLK_EQUALS:
      return "volumeUp";
    case SDLK_VOLUMEDOWN:
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      return "volumeDown";
    default:
      return SDL_GetKeyName(k);
  }
}
}  // namespace

App::App(AppOptions o) : title_(o.title) {
  // The engine comes first, so that what goes wrong below is said on its console.
  o.config.pixelWidth = o.windowWidth;
  o.config.pixelHeight = o.windowHeight;
  auto clock = std::make_unique<SystemClock>();
  clock_ = clock.get();
  engine_ = std::make_unique<Engine>(o.config, std::move(clock));
  // The fonts need no window: texts can be measured, and the first screen built, before there is one.
  fonts_ = std::make_shared<Fonts>(o.config.resourceDir, engine_->console());
  engine_->display().setMeasurer(fonts_);
  if (!o.windowLater) openWindow();
}

bool App::openWindow(const std::function<void()>& alongside) {
  if (window_) return true;
  // Mesa's GL thread takes the driver's own work on each call (software GL does its vertex work inside
  // them) off the engine's thread, as it does for the offscreen renderer. Set before the thread below
  // starts, as is the size read from the engine, which is that thread's until it ends.
  setenv("mesa_glthread", "true", 0);
  const int width = engine_->screen().pixelWidth(), height = engine_->screen().pixelHeight();
  std::thread beside;
  if (alongside) beside = std::thread(alongside);
  const std::string fault = makeWindow(width, height);
  if (beside.joinable()) beside.join();
  if (!fault.empty()) {
    engine_->console().fault(fault);
    return false;
  }
  // What was built alongside has laid itself out for the size asked for.
  if (alongside) started_ = true;
  syncPixelSize();
  presenter_ = std::make_unique<Presenter>(window_);
  engine_->setRenderer(std::make_unique<GlRenderer>(
      fonts_, engine_->console(),
      presenter_->keepsBackBuffer() ? RenderTarget::Window : RenderTarget::ComposedWindow));
  return true;
}

std::string App::makeWindow(int width, int height) {
  // The events first: their set-up loads libraries of its own (D-Bus), which a load on another thread
  // would hold up. Then the software GL driver loads on a thread while the video connects to the display;
  // the window's context, made after, finds it loaded.
  LibraryPreload driver;
  if (SDL_Init(SDL_INIT_EVENTS) == 0) driver.start(softwareGlDriver(thisMachine()));
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("ERROR: no video: ") + SDL_GetError();
  driver.wait();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // turned clips
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) return std::string("ERROR: no window: ") + SDL_GetError();
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    const std::string why = std::string("ERROR: no GL ES 3 context: ") + SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return why;
  }
  SDL_GL_MakeCurrent(window_, context_);
  SDL_GL_SetSwapInterval(1);
  return "";
}

App::~App() {
  // The renderer gives its GL objects back on the context they were made on; then the driver finishes
  // all of it before the context (and with it the driver's threads) goes, and only then the window.
  if (context_) SDL_GL_MakeCurrent(window_, context_);
  engine_.reset();
  presenter_.reset();
  if (context_) {
    GlContext::finishCurrent();
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
  }
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void App::syncPixelSize() {
  int pw = 0, ph = 0;
  SDL_GL_GetDrawableSize(window_, &pw, &ph);
  Screen& screen = engine_->screen();
  if (pw <= 0 || ph <= 0 || (pw == screen.pixelWidth() && ph == screen.pixelHeight())) return;
  // The game laid itself out for the window it started in: a new shape keeps that layout, scaled to the
  // new window and centred, rather than showing it in a corner beside an empty band.
  if (started_ && !screen.keepsArea()) screen.keepArea(screen.actualWidth(), screen.actualHeight());
  engine_->setPixelSize(pw, ph);
}

void App::toggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    engine_->console().fault(std::string("the window cannot go full screen: ") + SDL_GetError());
  syncPixelSize();
  redraw_ = true;
}

void windowToContent(const Screen& screen, int ww, int wh, int pw, int ph, float wx, float wy, float& cx,
                     float& cy) {
  const float px = wx * static_cast<float>(pw) / static_cast<float>(std::max(1, ww));
  const float py = wy * static_cast<float>(ph) / static_cast<float>(std::max(1, wh));
  screen.toContent(px, py, cx, cy);
}

void App::touchAt(TouchPhase phase, float wx, float wy) {
  int ww = 1, wh = 1, pw = 1, ph = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &pw, &ph);
  float cx = 0, cy = 0;
  windowToContent(engine_->screen(), ww, wh, pw, ph, wx, wy, cx, cy);
  engine_->touch(phase, cx, cy);
}

void App::setSuspended(bool s) {
  if (s == time_.suspended()) return;
  if (s) {
    time_.suspend(clock_->realMs());
    // The engine cancels the touch under way; a button or finger lifted while away must not go on
    // moving it.
    mouseDown_ = false;
    finger_ = -1;
  } else {
    time_.resume(clock_->realMs());
  }
  engine_->systemEvent(s ? SystemEventType::Suspend : SystemEventType::Resume);
}

void App::present() {
  if (auto* r = engine_->renderer()) {
    const FrameDamage d = r->lastDamage();
    if (d.none()) return;
    ++framesShown_;
    presenter_->present(d, engine_->screen().pixelWidth(), engine_->screen().pixelHeight());
    if (shown_) shown_();
  }
}

void App::redraw() {
  redraw_ = false;
  if (auto* r = engine_->renderer()) {
    r->redrawAll();
    r->render(engine_->stage(), engine_->screen(), engine_->config().backgroundColor);
  }
  present();
}

void App::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      engine_->systemEvent(SystemEventType::Exit);
      quit_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouseDown_ = true;
      touchAt(TouchPhase::Began, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      touchAt(TouchPhase::Moved, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      touchAt(TouchPhase::Ended, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // One touch is followed at a time: later fingers are ignored until the first lifts.
      if (e.type == SDL_FINGERDOWN && finger_ < 0) finger_ = static_cast<long long>(e.tfinger.fingerId);
      if (static_cast<long long>(e.tfinger.fingerId) != finger_) break;
      int ww = 1, wh = 1;
      SDL_GetWindowSize(window_, &ww, &wh);
      const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
      touchAt(phase, e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
      if (e.type == SDL_FINGERUP) finger_ = -1;
      break;
    }
    case SDL_KEYDOWN:
      // F11 is the desktop's form of the full-screen mode the game asks for; the game never hears it.
      if (e.key.keysym.sym == SDLK_F11) {
        if (!e.key.repeat) toggleFullScreen();
        break;
      }
      if (!e.key.repeat) engine_->key(keyName(e.key.keysym.sym), KeyPhase::Down);
      break;
    case SDL_KEYUP:
      if (e.key.keysym.sym == SDLK_F11) break;
      engine_->key(keyName(e.key.keysym.sym), KeyPhase::Up);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          setSuspended(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          setSuspended(false);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          syncPixelSize();
          presenter_->sizeChanged();
          redraw_ = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          // The window lost what it showed: the next frame puts all of it back.
          redraw_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      setSuspended(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      setSuspended(false);
      break;
    default:
      break;
  }
}

bool App::step() {
  if (!ok()) return false;
  // Input is handled at this moment's time; after a sleep, the frame-start hooks (the audio clock) catch
  // up first, so what the input starts is timed from now.
  clock_->setFrameTime(time_.gameMs(clock_->realMs()));
  if (idled_) {
    idled_ = false;
    engine_->runFrameStarts();
  }
  // From the first round of events on, the game has laid itself out for the window's shape.
  started_ = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    handle(e);
    input_ = true;
  }
  if (quit_ || engine_->exitRequested()) return false;
  if (time_.suspended()) {
    // Minimised or in the background: no frames and no game time pass; the window only shows the last
    // picture again when uncovered or resized, and the loop sleeps until something happens.
    if (redraw_) redraw();
    if (SDL_WaitEventTimeout(&e, 250)) handle(e);
    return !quit_ && !engine_->exitRequested();
  }
  const double now = time_.gameMs(clock_->realMs());
  clock_->setFrameTime(now);
  const auto due = engine_->nextWorkMs();
  if (input_ || redraw_ || (due && *due <= now + 1)) {
    input_ = false;
    if (redraw_) {
      redraw_ = false;
      if (auto* r = engine_->renderer()) r->redrawAll();
    }
    engine_->runFrame();
    ++framesRun_;
    present();
  }
  wait();
  return !quit_ && !engine_->exitRequested();
}

void App::wait() {
  const double frame = engine_->frameMs();
  const double real = clock_->realMs();
  const auto due = engine_->nextWorkMs();
  const double game = time_.gameMs(real);
  if (due && *due <= game + frame) {
    // Work every frame: paced to the frame rate (the copy to the window does not wait for the display).
    nextFrameMs_ = std::max(nextFrameMs_ + frame, real - frame);
    const double wait = nextFrameMs_ - real;
    if (wait > 1) SDL_Delay(static_cast<Uint32>(wait));
    return;
  }
  // Nothing moves: sleep until the next timer (or, with none, a while; input ends the sleep at once).
  constexpr double kLongest = 1000;
  const double ms = due ? std::min(*due - game, kLongest) : kLongest;
  // The event stays queued for the next step, which handles it at its own time.
  SDL_WaitEventTimeout(nullptr, static_cast<int>(std::max(1.0, ms)));
  idled_ = true;
  nextFrameMs_ = clock_->realMs();
}

int App::run() {
  if (!ok()) return 1;
  nextFrameMs_ = clock_->realMs();
  while (step()) {
  }
  return 0;
}

}  // namespace eng
