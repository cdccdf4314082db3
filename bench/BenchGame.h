// What the game's benchmarks share: the build's generated resources and a quiet game on doubles
// (recording audio without its log, settings in memory, recording native services, fake network and
// adverts), and the CPU time of the calling thread.
#pragma once
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Console.h"
#include "engine/runtime/Engine.h"
#include "game/Game.h"
#include "support/Doubles.h"

namespace bench {

// The resources beside the bench folder; GAME_RES names another tree.
inline std::string resources() {
  if (const char* env = std::getenv("GAME_RES")) return env;
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("res") : (exe.parent_path().parent_path() / "res").string();
}

// CPU time of this thread, so other work on the machine does not count against a frame.
inline double threadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Frames timed one by one in this thread's CPU time: the worst and the mean.
struct FrameTimes {
  double worstMs = 0, totalMs = 0;
  long frames = 0;
  // Runs one frame of the engine and counts its cost.
  void frame(eng::Engine& engine) {
    const double t0 = threadCpuMs();
    engine.advance(engine.frameMs());
    const double ms = threadCpuMs() - t0;
    worstMs = std::max(worstMs, ms);
    totalMs += ms;
    ++frames;
  }
  double meanMs() const { return frames ? totalMs / static_cast<double>(frames) : 0; }
};

// The game made but not started: callers register scenes, then run config and main.
struct BenchGame {
  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<game::Game> g;

  explicit BenchGame(int pixelWidth = 960, int pixelHeight = 640) {
    eng::EngineConfig c;
    c.resourceDir = resources();
    c.pixelWidth = pixelWidth;
    c.pixelHeight = pixelHeight;
    engine = std::make_unique<eng::Engine>(c);
    eng::Console& console = engine->console();
    console.setQuiet(true);
    game::test::DoublesOptions d;
    d.keepAudioLog = false;
    g = std::make_unique<game::Game>(*engine, game::test::makeDoublesPlatform(*engine, d));
  }
};

}  // namespace bench
