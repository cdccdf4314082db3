// Renderer benchmarks at 1280 x 720: moving 32 x 32 sprites of one sheet, and a scene of 200 objects from
// 20 pictures. "Cpu" times the engine's own frame (update, transforms, batching, GL calls) and lets the
// rasteriser finish outside the timing; "Frame" times the whole frame on Mesa's software GL.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/Bunnymark.h"
#include "engine/core/Console.h"
#include "engine/render/Fonts.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlRenderer.h"
#include "engine/runtime/Engine.h"

namespace {

using namespace eng;

std::string benchDir() {
  static const std::string dir = [] {
    std::string t = (std::filesystem::temp_directory_path() / "engbench-XXXXXX").string();
    if (!mkdtemp(t.data())) return std::string("/tmp");
    return t;
  }();
  return dir;
}

// A picture of w x h in one hue with a soft round edge, so blending is real.
std::string writePicture(const std::string& name, int w, int h, uint8_t hue) {
  const std::string path = benchDir() + "/" + name;
  if (std::filesystem::exists(path)) return path;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int cx = x % 32 - 16, cy = y % 32 - 16;
      const int d2 = cx * cx + cy * cy;
      auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = static_cast<uint8_t>(hue + x * 2), p[1] = static_cast<uint8_t>(255 - hue),
      p[2] = static_cast<uint8_t>(y * 4);
      p[3] = d2 < 196 ? 255 : d2 < 256 ? 128 : 0;
    }
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return path;
}

struct Scene {
  std::unique_ptr<Engine> engine;
  GlRenderer* gl = nullptr;
  struct Mover {
    std::shared_ptr<Image> img;
    float vx, vy;
  };
  std::vector<Mover> movers;

  Scene() {
    EngineConfig cfg;
    cfg.contentWidth = 1280, cfg.contentHeight = 720;
    cfg.pixelWidth = 1280, cfg.pixelHeight = 720;
    cfg.resourceDir = benchDir();
    cfg.tempDir = benchDir();
    engine = std::make_unique<Engine>(cfg);
    engine->console().setQuiet(true);
    auto fonts = std::make_shared<Fonts>(benchDir(), engine->console());
    engine->display().setMeasurer(fonts);
    auto r = GlRenderer::makeOffscreen(fonts, engine->console());
    gl = r.get();
    engine->setRenderer(std::move(r));
  }

  void addMover(std::shared_ptr<Image> img, int i) {
    img->x = static_cast<float>((i * 37) % 1248 + 16);
    img->y = static_cast<float>((i * 91) % 688 + 16);
    movers.push_back({std::move(img), static_cast<float>(i % 7) - 3.0f, static_cast<float>(i % 5) - 2.0f});
  }

  // The game-side work of a frame: every object moves and bounces off the edges.
  void move() {
    for (auto& m : movers) {
      Image& o = *m.img;
      o.x += m.vx, o.y += m.vy;
      if (o.x < 16 || o.x > 1264) m.vx = -m.vx;
      if (o.y < 16 || o.y > 704) m.vy = -m.vy;
    }
  }
};

std::unique_ptr<Scene> spriteScene(int n) {
  auto s = std::make_unique<Scene>();
  const std::string sheetFile = writePicture("sheet.png", 128, 32, 40);
  auto sheet = std::make_shared<const ImageSheet>(
      sheetFile, 128, 32,
      std::vector<SheetFrame>{{0, 0, 32, 32}, {32, 0, 32, 32}, {64, 0, 32, 32}, {96, 0, 32, 32}}, 128, 32);
  auto layer = s->engine->display().makeGroup(nullptr);
  for (int i = 0; i < n; ++i)
    s->addMover(s->engine->display().makeFrameImage(layer.get(), sheet, 1 + i % 4), i);
  return s;
}

std::unique_ptr<Scene> mixedScene() {
  auto s = std::make_unique<Scene>();
  std::vector<std::string> files;
  for (int p = 0; p < 20; ++p)
    files.push_back(writePicture("pic" + std::to_string(p) + ".png", 64, 64, static_cast<uint8_t>(p * 12)));
  for (int i = 0; i < 200; ++i) {
    auto img = s->engine->display().makeImage(nullptr, "pic" + std::to_string(i % 20) + ".png", 48, 48);
    if (img) s->addMover(img, i);
  }
  return s;
}

// The CPU time this thread has used, in seconds.
double threadCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void runCpu(benchmark::State& state, Scene& s) {
  if (!s.gl) {
    state.SkipWithError("no GL context");
    return;
  }
  double cpu = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = threadCpu();
    s.move();
    s.engine->advance(s.engine->frameMs());
    cpu += threadCpu() - c0;
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    // The rasteriser catches up outside the timing, so the next frame never waits for it.
    s.gl->finish();
  }
  // The issuing thread's own clock: what the frame cost it, waits for the driver's threads left out.
  state.counters["cpu_us"] =
      cpu * 1e6 / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["draws"] = s.gl->lastFrame().drawCalls;
  state.counters["objects"] = s.gl->lastFrame().objectsDrawn;
}

void runFrame(benchmark::State& state, Scene& s) {
  if (!s.gl) {
    state.SkipWithError("no GL context");
    return;
  }
  for (auto _ : state) {
    s.move();
    s.engine->advance(s.engine->frameMs());
    s.gl->finish();
  }
  state.counters["draws"] = s.gl->lastFrame().drawCalls;
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Frames back to back as a loop would run them: the rasteriser works on one frame while the next is built.
// The last frame waits for the rasteriser inside the timed part: the driver takes many frames ahead before
// one has to wait, so a short run timed without that wait counts frames queued, not frames drawn.
void runThroughput(benchmark::State& state, Scene& s) {
  if (!s.gl) {
    state.SkipWithError("no GL context");
    return;
  }
  benchmark::IterationCount done = 0;
  for (auto _ : state) {
    s.move();
    s.engine->advance(s.engine->frameMs());
    if (++done == state.max_iterations) s.gl->finish();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SpritesCpu(benchmark::State& state) {
  auto s = spriteScene(static_cast<int>(state.range(0)));
  runCpu(state, *s);
}
BENCHMARK(BM_SpritesCpu)->Arg(1000)->Arg(10000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SpritesFrame(benchmark::State& state) {
  auto s = spriteScene(static_cast<int>(state.range(0)));
  runFrame(state, *s);
}
BENCHMARK(BM_SpritesFrame)
    ->Arg(1000)
    ->Arg(7500)
    ->Arg(10000)
    ->Arg(50000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_SpritesLoop(benchmark::State& state) {
  auto s = spriteScene(static_cast<int>(state.range(0)));
  runThroughput(state, *s);
}
BENCHMARK(BM_SpritesLoop)->Arg(7500)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

// The frame walk alone, on the CPU without GL: what building the commands of N moving sprites costs.
void BM_SpritesWalk(benchmark::State& state) {
  struct Resources : FrameResources {
    uint32_t white() override { return 1; }
    TexInfo picture(const std::string&, bool) override { return {2, 128, 32, 1}; }
    TexInfo text(const Text&, float) override { return {}; }
    Canvas& canvas(const Snapshot&, int, int) override { return canvas_; }
    Canvas canvas_;
  } res;
  auto s = spriteScene(static_cast<int>(state.range(0)));
  FrameBuilder builder(res);
  FrameCommands frame;
  for (auto _ : state) {
    s->move();
    builder.build(s->engine->stage(), 1, 720, frame);
    benchmark::DoNotOptimize(frame.verts.data());
  }
  state.counters["objects"] = frame.objectsDrawn;
}
BENCHMARK(BM_SpritesWalk)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_MixedSceneCpu(benchmark::State& state) {
  auto s = mixedScene();
  runCpu(state, *s);
}
BENCHMARK(BM_MixedSceneCpu)->UseManualTime()->Unit(benchmark::kMicrosecond);

// `--bunnymark=N [--frames=F] [--report=K] [--no-glthread]`: the sprite scene in a real window instead of
// the benchmarks.
bool bunnymarkMode(int argc, char** argv, int& status) {
  bench::BunnymarkOptions o;
  bool on = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const auto value = [&](const char* name, long& out) {
      const std::string p = std::string(name) + "=";
      if (a.rfind(p, 0) != 0) return false;
      out = std::strtol(a.c_str() + p.size(), nullptr, 10);
      return true;
    };
    long v = 0;
    if (value("--bunnymark", v)) {
      on = true;
      o.sprites = static_cast<int>(std::max(1L, v));
    } else if (value("--frames", v)) {
      o.frames = std::max(0L, v);
    } else if (value("--report", v)) {
      o.report = static_cast<int>(std::max(1L, v));
    } else if (a == "--no-glthread") {
      o.glThread = false;
    }
  }
  if (on) status = bench::runBunnymark(o, benchDir());
  return on;
}

}  // namespace

int main(int argc, char** argv) {
  // Mesa's software rasteriser with eight threads.
  setenv("LP_NUM_THREADS", "8", 0);
  if (int status = 0; bunnymarkMode(argc, argv, status)) {
    std::error_code ec;
    std::filesystem::remove_all(benchDir(), ec);
    return status;
  }
  // The benchmarks draw on SDL's headless video driver.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  GlContext::drain();
  std::error_code ec;
  std::filesystem::remove_all(benchDir(), ec);
  return 0;
}
