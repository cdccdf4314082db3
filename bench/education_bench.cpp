// The quiz's busiest frames, without the render: a 2 x 5 board rising in under the silhouette row while the
// clock's pie is rebuilt, and the frame that builds a new question (goal: under 1 ms of CPU a frame on top
// of rendering).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "bench/BenchGame.h"
#include "game/Classes/Games/Education/Board.h"
#include "game/Classes/Games/Education/Education.h"
#include "game/Classes/Games/Education/ImageQuestion.h"
#include "game/Classes/Games/Education/Timer.h"
#include "game/config.h"
#include "game/main.h"

namespace {

class PlainScene : public eng::Scene {};

struct Quiz : bench::BenchGame {
  std::shared_ptr<game::Education> game;

  Quiz() : bench::BenchGame(960, 640) {
    engine->scenes().registerScene("bench", [] { return std::make_unique<PlainScene>(); });
    game::config(*g);
    game::main(*g);
    engine->random().seed(20270101);
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::None;
    engine->scenes().gotoScene("bench", o);
    engine->advance(20);
    g->store().save(game::Education::kModeKey, 1);
    game = game::Education::construct(*g);
    engine->scenes().scene("bench")->view()->insert(game);
    // Fourteen right answers bring the boards of two rows of five.
    while (game->ladderStep() < 6 && !game->isTimeUp()) answer();
    waitForBoard();
  }
  static float cx(const eng::DisplayObject& o) {
    const auto b = o.contentBounds();
    return (b.xMin + b.xMax) / 2;
  }
  static float cy(const eng::DisplayObject& o) {
    const auto b = o.contentBounds();
    return (b.yMin + b.yMax) / 2;
  }
  bool waitForBoard() {
    for (int i = 0; i < 200; ++i) {
      if (game->board() && game->question() && game->question()->getTarget()->isVisible) {
        const auto& last = game->board()->tiles().back();
        if (last->alpha == 1 && last->y == last->oy) return true;
      }
      engine->advance(engine->frameMs());
    }
    return false;
  }
  void answer() {
    if (!waitForBoard()) return;
    const auto& target = *game->question()->getTarget();
    for (const auto& t : game->board()->tiles())
      if (t->name.name == game->question()->name.name) {
        engine->touch(eng::TouchPhase::Began, cx(*t), cy(*t));
        engine->touch(eng::TouchPhase::Moved, cx(target), cy(target));
        engine->touch(eng::TouchPhase::Ended, cx(target), cy(target));
        return;
      }
  }
  bool ready() const { return game && game->board() && game->board()->tiles().size() == 10; }
};

// A frame while the ten tiles rise in one after another, the pie drawn anew in it.
void BM_QuizBoardRisingFrameWithThePieRebuilt(benchmark::State& state) {
  Quiz q;
  if (!q.ready()) {
    state.SkipWithError("no board of 2 x 5 (resources?)");
    return;
  }
  constexpr int kRiseFrames = 60;  // 10 tiles 50 ms apart, each rising for 500 ms
  // The clock is turned by hand in every frame; its own tick would end the quiz after 90 s.
  q.game->pause();
  int frame = 0;
  double worst = 0;
  float p = 1;
  for (auto _ : state) {
    if (frame % kRiseFrames == 0) {
      state.PauseTiming();
      q.game->board()->show(0);
      state.ResumeTiming();
    }
    const double t0 = bench::threadCpuMs();
    q.game->clock()->setTimeProgress(p);
    q.engine->advance(q.engine->frameMs());
    worst = std::max(worst, bench::threadCpuMs() - t0);
    p = p > 0.02f ? p - 0.011f : 1;
    ++frame;
  }
  state.counters["tiles"] = static_cast<double>(q.game->board()->tiles().size());
  state.counters["worstFrameUs"] = worst * 1000;
}
BENCHMARK(BM_QuizBoardRisingFrameWithThePieRebuilt)->Unit(benchmark::kMicrosecond);

// The frame in which the next question is built: ten tiles with their drags, the row with its silhouette
// canvas, and their motions set going.
void BM_QuizNewQuestionFrame(benchmark::State& state) {
  Quiz q;
  if (!q.ready()) {
    state.SkipWithError("no board of 2 x 5 (resources?)");
    return;
  }
  int built = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The clock held while the answer is given, so the quiz never runs out.
    q.game->pause();
    q.answer();
    const auto old = q.game->board();
    for (int i = 0; i < 200 && q.game->board(); ++i) q.engine->advance(q.engine->frameMs());
    state.ResumeTiming();
    q.engine->advance(q.engine->frameMs());
    state.PauseTiming();
    built += q.game->board() && q.game->board() != old;
    q.game->resume();
    state.ResumeTiming();
  }
  state.counters["questionsBuilt"] = built;
}
BENCHMARK(BM_QuizNewQuestionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
