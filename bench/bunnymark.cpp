// The sprite scene the peers are measured with, in a real window through the engine: N sprites of one
// 32 x 32 disc picture moving at up to 240 pixels a second each way and bouncing off the edges of a
// 1280 x 720 window, vsync off, frames back to back. The window is made as the desktop program makes it
// (GL ES 3 with a stencil, Mesa's GL thread) and frames are shown by the desktop's presenter.
//
// Every `report` frames it prints one line, flushed at once, so a program outside can count frames and
// read the threads' clocks between two lines:
//   bunnymark sprites=N frames=F cpu_ms=C wall_ms=W
// where C is the issuing (main) thread's own CPU time since the first frame and W the wall time. It runs
// until `--frames` are drawn or the window closes; a SIGTERM or SIGINT ends it as closing the window does,
// so its folder of pictures is removed on the way out.
#include "bench/Bunnymark.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <stdlib.h>
#include <time.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/app/Presenter.h"
#include "engine/core/Clock.h"
#include "engine/core/Console.h"
#include "engine/render/Fonts.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlRenderer.h"
#include "engine/runtime/Engine.h"

namespace eng::bench {

namespace {

constexpr int kW = 1280, kH = 720, kSize = 32;

volatile std::sig_atomic_t stopAsked = 0;
void askStop(int) {
  stopAsked = 1;
}

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// A white disc with a one-pixel soft edge, tinted per sprite by nothing: the peers draw it as it is.
bool writeDisc(const std::string& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!s) return false;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - kSize / 2.0f,
                  dy = static_cast<float>(y) + 0.5f - kSize / 2.0f;
      const float edge = kSize / 2.0f - SDL_sqrtf(dx * dx + dy * dy);
      const float a = edge >= 1 ? 1.0f : edge <= 0 ? 0.0f : edge;
      auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = 250, p[1] = 170, p[2] = 60;
      p[3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
    }
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace

int runBunnymark(const BunnymarkOptions& o, const std::string& dir) {
  // Set before SDL starts, which then leaves them be: a stop asked for while the window is being made
  // is noticed at the first frame.
  std::signal(SIGTERM, askStop);
  std::signal(SIGINT, askStop);
  const std::string disc = dir + "/disc.png";
  if (!writeDisc(disc)) {
    std::fprintf(stderr, "bunnymark: cannot write the disc picture in %s\n", dir.c_str());
    return 1;
  }
  EngineConfig cfg;
  cfg.contentWidth = kW, cfg.contentHeight = kH;
  cfg.pixelWidth = kW, cfg.pixelHeight = kH;
  cfg.resourceDir = dir;
  cfg.tempDir = dir;
  auto clockOwned = std::make_unique<SystemClock>();
  SystemClock* clock = clockOwned.get();
  auto engine = std::make_unique<Engine>(cfg, std::move(clockOwned));
  Console& console = engine->console();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "bunnymark: no video: %s\n", SDL_GetError());
    return 1;
  }
  // As the desktop program's window.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  setenv("mesa_glthread", o.glThread ? "true" : "false", 1);
  SDL_Window* window = SDL_CreateWindow("bunnymark", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kW, kH,
                                        SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "bunnymark: no window or GL ES 3 context: %s\n", SDL_GetError());
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }
  SDL_GL_MakeCurrent(window, context);
  SDL_GL_SetSwapInterval(0);
  {
    Presenter presenter(window);
    auto fonts = std::make_shared<Fonts>(dir, console);
    engine->display().setMeasurer(fonts);
    auto renderer = std::make_unique<GlRenderer>(
        fonts, console, presenter.keepsBackBuffer() ? RenderTarget::Window : RenderTarget::ComposedWindow);
    GlRenderer* gl = renderer.get();
    engine->setRenderer(std::move(renderer));

    auto sheet = std::make_shared<const ImageSheet>(
        disc, kSize, kSize, std::vector<SheetFrame>{{0, 0, kSize, kSize}}, kSize, kSize);
    auto layer = engine->display().makeGroup(nullptr);
    // As the peers' script: the scene keeps each sprite's place and speed in arrays of its own and hands
    // the places to the sprites each frame.
    struct Mover {
      std::shared_ptr<Image> img;
      float x, y, vx, vy;
    };
    std::vector<Mover> movers;
    movers.reserve(static_cast<size_t>(o.sprites));
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> px(kSize / 2.0f, kW - kSize / 2.0f),
        py(kSize / 2.0f, kH - kSize / 2.0f), v(-240, 240);
    for (int i = 0; i < o.sprites; ++i) {
      auto img = engine->display().makeFrameImage(layer.get(), sheet, 1);
      img->x = px(rng), img->y = py(rng);
      const float vx = v(rng), vy = v(rng);
      const float x = img->x, y = img->y;
      movers.push_back({std::move(img), x, y, vx, vy});
    }

    const double startReal = clock->realMs();
    double lastReal = startReal, startCpu = threadCpuMs(), startWall = startReal;
    for (long frame = 0; o.frames <= 0 || frame < o.frames;) {
      SDL_Event e;
      bool quit = stopAsked != 0;
      while (SDL_PollEvent(&e))
        if (e.type == SDL_QUIT) quit = true;
      if (quit) break;
      const double now = clock->realMs();
      const float dt = static_cast<float>(std::min(50.0, now - lastReal) / 1000.0);
      lastReal = now;
      constexpr float lo = kSize / 2.0f, hiX = kW - kSize / 2.0f, hiY = kH - kSize / 2.0f;
      for (Mover& m : movers) {
        m.x += m.vx * dt, m.y += m.vy * dt;
        if (m.x < lo) m.x = lo, m.vx = -m.vx;
        if (m.x > hiX) m.x = hiX, m.vx = -m.vx;
        if (m.y < lo) m.y = lo, m.vy = -m.vy;
        if (m.y > hiY) m.y = hiY, m.vy = -m.vy;
        m.img->x = m.x, m.img->y = m.y;
      }
      clock->setFrameTime(now - startReal);
      engine->runFrame();
      presenter.present(gl->lastDamage(), kW, kH);
      ++frame;
      if (frame == 1) {
        // The first frame reads the picture and sizes the buffers: counting starts after it.
        startCpu = threadCpuMs(), startWall = clock->realMs();
        std::printf("bunnymark sprites=%d frames=0 cpu_ms=0 wall_ms=0 shown=%s\n", o.sprites,
                    presenter.keepsBackBuffer() ? "kept" : "swapped");
        std::fflush(stdout);
      } else if ((frame - 1) % o.report == 0) {
        const FrameStats st = gl->lastFrame();
        std::printf("bunnymark sprites=%d frames=%ld cpu_ms=%.3f wall_ms=%.3f draws=%d objects=%d\n",
                    o.sprites, frame - 1, threadCpuMs() - startCpu, clock->realMs() - startWall, st.drawCalls,
                    st.objectsDrawn);
        std::fflush(stdout);
      }
    }
    engine.reset();
  }
  GlContext::finishCurrent();
  SDL_GL_MakeCurrent(window, nullptr);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace eng::bench
