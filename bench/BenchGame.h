// What the game's benchmarks share: the build's generated resources and a quiet game on doubles
// (recording audio without its log, settings in memory, recording native services, fake network and
// adverts), and the CPU time of the calling thread.
#pragma once
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/audio/SdlBackend.h"
#include "engine/core/Console.h"
#include "engine/io_TempDir.h"
#include "engine/runtime/Engine.h"
#include "game/Game.h"
#include "game/Scenes/scene-puzzle.h"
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

// Starts the process's peak resident memory (VmHWM) again from what it holds now, so a figure is not the
// peak an earlier benchmark in the same process left.
inline void resetPeakMemory() {
  std::ofstream("/proc/self/clear_refs") << "5";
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
  testing_io::TempDir temp{
      "benchgame-"};  // the game's temporary files (the photos it downloads), gone with it
  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<game::Game> g;
  game::test::Doubles doubles;

  // `realAudio`: the mixer (SDL's dummy device without a sound card) decodes and plays every sound, as the
  // program's does, in place of the recording double.
  explicit BenchGame(int pixelWidth = 960, int pixelHeight = 640, bool realAudio = false) {
    eng::EngineConfig c;
    c.resourceDir = resources();
    if (!temp.path.empty()) c.tempDir = temp.path;
    c.pixelWidth = pixelWidth;
    c.pixelHeight = pixelHeight;
    engine = std::make_unique<eng::Engine>(c);
    eng::Console& console = engine->console();
    console.setQuiet(true);
    game::test::DoublesOptions d;
    d.keepAudioLog = false;
    game::Platform p = game::test::makeDoublesPlatform(*engine, d, &doubles);
    if (realAudio) {
      p.audio = std::make_unique<eng::Audio>(eng::openAudioBackend(console), console);
      doubles.audio = nullptr;
    }
    g = std::make_unique<game::Game>(*engine, std::move(p));
  }

  // Drags every piece of the open puzzle home, as a finger would; false when one cannot be picked up.
  bool solvePuzzle(game::ScenePuzzle& scene) {
    auto board = scene.board();
    for (int guard = 0; board->piecesLeft() > 0 && guard < 200; ++guard) {
      std::shared_ptr<game::PuzzleLayer> piece;
      float cx = 0, cy = 0;
      for (const auto& p : board->pieces()) {
        if (!p->isDraggable()) continue;
        p->localToContent(p->pictureWidth / 2, p->pictureHeight / 2, cx, cy);
        // Whatever takes the touch there first is what the finger picks up.
        for (const auto& hit : engine->stage().hitTest(cx, cy))
          if (hit->hasTouchListeners()) {
            piece = std::dynamic_pointer_cast<game::PuzzleLayer>(hit);
            break;
          }
        if (piece) break;
      }
      if (!piece) return false;
      const float dx = (piece->end_x - piece->x) * board->xScale,
                  dy = (piece->end_y - piece->y) * board->yScale;
      engine->touch(eng::TouchPhase::Began, cx, cy);
      engine->advance(engine->frameMs());
      engine->touch(eng::TouchPhase::Moved, cx + dx, cy + dy);
      engine->touch(eng::TouchPhase::Ended, cx + dx, cy + dy);
    }
    return board->piecesLeft() == 0;
  }
};

// A game made afresh for each iteration while the clock is stopped: the one before it is torn down there
// too (with its temporary folder), not at the end of the timed part, and the last one after the loop.
template <class G>
class EachIteration {
 public:
  G& fresh() {
    game_.reset();
    game_ = std::make_unique<G>();
    return *game_;
  }

 private:
  std::unique_ptr<G> game_;
};

}  // namespace bench
