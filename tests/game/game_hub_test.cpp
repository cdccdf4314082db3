// The game's hub: the kit's state on it, one value per type, made from what the type takes and gone newest
// first while the game's engine still stands; and a platform short of a service, which the game says.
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

TEST(GamePlatform, AMissingServiceIsSaidAndStoodInFor) {
  eng::Engine e{eng::EngineConfig{}};
  e.console().setQuiet(eng::test::quietConsoles());
  Game g(e, Platform{});
  const auto faults = e.console().faults();
  ASSERT_EQ(faults.size(), 3u);
  EXPECT_NE(faults[0].find("no audio service"), std::string::npos);
  EXPECT_NE(faults[1].find("no settings store"), std::string::npos);
  EXPECT_NE(faults[2].find("no native services"), std::string::npos);
  // The stand-ins work: the store keeps values for the run, nothing opens, an exit still ends the game.
  EXPECT_TRUE(g.store().save("sound", "off"));
  EXPECT_EQ(g.store().get("sound"), eng::Value("off"));
  EXPECT_FALSE(g.native().openURL("https://example.org/"));
  g.native().requestExit();
  EXPECT_TRUE(e.exitRequested());
}

}  // namespace
}  // namespace game::test
