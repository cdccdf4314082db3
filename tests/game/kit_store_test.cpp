// The kit's state on the game: one value per type, made from what the type takes, gone newest first
// while the game's engine still stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Game.h"
#include "support/GameFixture.h"

namespace game::test {
namespace {

std::vector<std::string> gone;

struct ByGame {
  explicit ByGame(Game& g) : engine(g.engine) {}
  ~ByGame() { gone.push_back("game, frame " + std::to_string(engine.frameCount())); }
  eng::Engine& engine;
};
struct ByEngine {
  explicit ByEngine(eng::Engine& e) : engine(e) {}
  ~ByEngine() { gone.push_back("engine"); }
  eng::Engine& engine;
};
struct Plain {
  ~Plain() { gone.push_back("plain"); }
  int n = 0;
};

TEST(KitStore, OneValuePerTypeMadeFromWhatItTakesAndGoneNewestFirst) {
  gone.clear();
  {
    GameFixture f;
    Game& g = *f.g;
    EXPECT_EQ(g.findState<Plain>(), nullptr);
    ByGame& a = g.state<ByGame>();
    EXPECT_EQ(&a, &g.state<ByGame>());
    EXPECT_EQ(&a.engine, f.engine.get());
    EXPECT_EQ(&g.state<ByEngine>().engine, f.engine.get());
    g.state<Plain>().n = 3;
    EXPECT_EQ(g.findState<Plain>()->n, 3);

    // A replaced value goes at once; null drops it, and the next use makes a fresh one.
    g.setState<Plain>(nullptr);
    EXPECT_EQ(gone, std::vector<std::string>{"plain"});
    EXPECT_EQ(g.state<Plain>().n, 0);
    f.advance(100);
    gone.clear();
  }
  EXPECT_EQ(gone, (std::vector<std::string>{"plain", "engine", "game, frame 6"}));
}

}  // namespace
}  // namespace game::test
