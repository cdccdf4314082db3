// The washing game and its scene, played with real touches: the four phases in their order with the gaps
// between them, the finale's timeline, loops that stop however a drag ends, the scene's routes with and
// without an advert due, and leaving at any moment.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WashingRoad.h"
#include "engine/core/Console.h"
#include "game/Classes/Games/Cleaning/Rain.h"
#include "game/Classes/Games/Cleaning/Sponge.h"
#include "game/Classes/Games/Cleaning/Sun.h"
#include "game/Classes/Games/Cleaning/Wind.h"
#include "game/Classes/Games/CompletedDialog.h"
#include "game/Classes/Games/PauseDialog.h"
#include "game/common/comp_backbutton.h"

namespace game::test {
namespace {

using cleaning::Cleaning;

std::vector<double> playsOf(const WashingRoad& r, const std::string& stem) {
  return r.f.audioLog->playTimesOf(stem);
}

TEST(WashingGame, FourPhasesInOrderAndNoToolToTakeBetweenThem) {
  WashingRoad r;
  r.open("Giraffe");
  ASSERT_TRUE(r.scene());
  EXPECT_EQ(r.scene()->animal(), "Giraffe");
  const char* icons[] = {"bar-blow", "bar-sponge", "bar-rain", "bar-sun"};
  for (int phase = 1; phase <= 4; ++phase) {
    SCOPED_TRACE(phase);
    Cleaning& game = r.game();
    ASSERT_EQ(game.phase(), phase);
    auto tool = game.tool();
    ASSERT_TRUE(tool);
    const bool kinds[] = {
        !!dynamic_cast<cleaning::Wind*>(tool.get()), !!dynamic_cast<cleaning::Sponge*>(tool.get()),
        !!dynamic_cast<cleaning::Rain*>(tool.get()), !!dynamic_cast<cleaning::Sun*>(tool.get())};
    EXPECT_TRUE(kinds[phase - 1]) << "blower, sponge, hose, sun";
    EXPECT_EQ(game.bar()->iconFrame(), icons[phase - 1]);
    // At 80 % of the width, standing on the bottom edge; the hose 100 above it, its hose hanging down.
    EXPECT_FLOAT_EQ(tool->x, 0.8f * r.W());
    const float lifts[] = {108.84f, 88, 68 + 100, 194};
    EXPECT_NEAR(tool->y, r.H() - lifts[phase - 1], 0.01f);
    r.f.advance(cleaning::Tool::kTouchDelayMs + 50);
    EXPECT_FLOAT_EQ(game.bar()->clip()->width(), 0) << "each tool's icon from an empty fill";

    ASSERT_TRUE(r.washPhase());
    EXPECT_TRUE(tool->isDragging()) << "the phase is over but the finger keeps the tool";
    r.f.advance(1000);
    EXPECT_EQ(game.tool(), tool);
    EXPECT_EQ(r.loopsPlaying(), 1) << "its loop goes on while it is held";
    r.letGo();
    const double t0 = r.now();
    EXPECT_EQ(r.loopsPlaying(), 0) << "no loop after a phase";
    EXPECT_FALSE(tool->acceptsTouches());
    if (phase == 4) break;
    // 700 ms leaving, 2000 ms waiting, 700 ms until the new tool takes touches.
    r.f.advance(cleaning::Cleaning::kDepartMs);
    EXPECT_TRUE(tool->isRemoved());
    EXPECT_FALSE(game.tool());
    r.f.advance(cleaning::Cleaning::kBetweenMs + 2 * r.e().frameMs());
    ASSERT_TRUE(game.tool());
    EXPECT_FALSE(r.grab()) << "not yet";
    r.f.advance(t0 + 3400 - r.now() - 20);
    EXPECT_FALSE(r.grab());
    r.f.advance(40);
    EXPECT_TRUE(r.grab());
    r.letGo();
  }

  // From the sun's last release: "vanish" at once, the cry 0.7 s later, ten bursts from 4.9 s to 6.7 s and
  // "onGameEnd" {3} at 9.2 s, then the completed dialog with three stars.
  const double t0 = r.now();
  int ends = 0;
  double endAt = 0, score = 0;
  r.game().addEventListener(Cleaning::kGameEnd, [&](const eng::Event& e) {
    ++ends;
    endAt = r.now();
    score = e["score"].asNumber();
    return false;
  });
  r.f.advance(9200 - 2 * r.e().frameMs());
  EXPECT_EQ(ends, 0);
  EXPECT_FALSE(r.scene()->gameOver());
  r.f.advance(4 * r.e().frameMs());
  EXPECT_EQ(ends, 1);
  EXPECT_NEAR(endAt - t0, 9200, 2 * r.e().frameMs());
  EXPECT_EQ(score, 3);
  const auto vanish = playsOf(r, "vanish"), cry = playsOf(r, "giraffe"), pops = playsOf(r, "fireworks-pop");
  ASSERT_FALSE(vanish.empty());
  EXPECT_NEAR(vanish.back() - t0, 0, r.e().frameMs());
  ASSERT_FALSE(cry.empty());
  EXPECT_NEAR(cry.back() - t0, 700, 2 * r.e().frameMs());
  ASSERT_EQ(pops.size(), 10u);
  EXPECT_NEAR(pops.front() - t0, 4901, 3 * r.e().frameMs());
  EXPECT_NEAR(pops.back() - t0, 6701, 3 * r.e().frameMs());
  ASSERT_TRUE(r.scene()->gameOver());
  EXPECT_EQ(r.scene()->gameOver()->stars(), 3);

  // The game's own bubble pop replaces the global one for the rest of the run.
  r.g().sound_controls->play_effect("bubble-pop");
  ASSERT_FALSE(r.f.audioLog->calls("play").empty());
  EXPECT_NE(r.f.audioLog->calls("play").back().file.find("Games/Cleaning/Sounds/bubble-pop.mp3"),
            std::string::npos);
}

// However a drag ends, the loop stops: a cancelled touch, and the back key while the hose is held.
TEST(WashingGame, TheLoopStopsHoweverTheDragEnds) {
  WashingRoad r;
  r.open("Yak");
  r.f.advance(800);
  ASSERT_TRUE(r.grab());
  EXPECT_EQ(r.loopsPlaying(), 1);
  r.moveTo(r.fx - 40, r.fy - 40);
  r.e().touch(eng::TouchPhase::Cancelled, r.fx, r.fy);
  EXPECT_EQ(r.loopsPlaying(), 0);
  // Handled as a release: the auto-removal stops too.
  const int left = r.pony().remaining(cleaning::Dirt::Leaves);
  r.f.advance(6000);
  EXPECT_EQ(r.pony().remaining(cleaning::Dirt::Leaves), left);

  ASSERT_TRUE(r.washPhase());
  r.letGo();
  r.toNextTool();
  ASSERT_TRUE(r.washPhase());
  r.letGo();
  r.toNextTool();
  ASSERT_TRUE(r.grab());
  EXPECT_TRUE(dynamic_cast<cleaning::Rain*>(r.game().tool().get()));
  EXPECT_EQ(r.loopsPlaying(), 1);
  EXPECT_TRUE(r.f.back());
  EXPECT_EQ(r.loopsPlaying(), 0) << "leaving, the hose goes quiet at once";
  r.moveTo(r.fx - 50, r.fy);
  r.letGo();
  r.f.advance(600);
  EXPECT_EQ(r.current(), "Scenes.scene-menu");
  EXPECT_EQ(r.loopsPlaying(), 0);
}

// The game removed with everything going at once (the hose held and spraying, foam falling, drops
// dripping, waits pending): nothing of it runs on, and its loop stops.
TEST(WashingGame, RemovedMidHoseNothingOfItRunsOn) {
  WashingRoad r;
  r.open("Squirrel");
  r.f.advance(800);
  for (int phase = 1; phase <= 2; ++phase) {
    ASSERT_TRUE(r.washPhase());
    r.letGo();
    r.toNextTool();
  }
  ASSERT_TRUE(r.grab());
  r.moveTo(r.fx - 150, r.fy - 80);
  r.f.advance(700);
  ASSERT_GT(r.e().transitions().activeCount(), 50u);
  EXPECT_EQ(r.loopsPlaying(), 1);
  auto game = r.scene()->game();
  game->removeSelf();
  EXPECT_EQ(r.loopsPlaying(), 0);
  r.frames(2);
  EXPECT_EQ(r.e().transitions().activeCount(), 0u) << "every transition and wait went with its object";
  r.moveTo(r.fx + 30, r.fy);
  r.letGo();
  r.f.advance(10000);
  EXPECT_EQ(r.e().transitions().activeCount(), 0u);
  EXPECT_FALSE(r.scene()->gameOver());
}

// Left during the finale: no "onGameEnd" follows and no dialog shows, then or later.
TEST(WashingScene, LeavingDuringTheFinaleShowsNoDialogLater) {
  WashingRoad r;
  r.open("Hedgehog");
  r.f.advance(800);
  for (int phase = 1; phase <= 4; ++phase) {
    ASSERT_TRUE(r.washPhase());
    r.letGo();
    if (phase < 4) r.toNextTool();
  }
  int ends = 0;
  auto game = r.scene()->game();
  game->addEventListener(Cleaning::kGameEnd, [&](const eng::Event&) { return ++ends, false; });
  r.f.advance(5500);
  EXPECT_EQ(game->stage(), Cleaning::Stage::Finale);
  EXPECT_TRUE(r.f.back());
  r.f.advance(8000);
  EXPECT_EQ(r.current(), "Scenes.scene-menu");
  EXPECT_EQ(ends, 0);
  EXPECT_FALSE(r.e().scenes().exists(SceneWashing::kName));
}

TEST(WashingScene, OpenedWithoutAnAnimalItWashesTheZebra) {
  WashingRoad r;
  r.open();
  EXPECT_EQ(r.scene()->animal(), "Zebra");
  EXPECT_EQ(r.pony().animal(), "Zebra");
  WashingRoad other;
  other.open("Octopus");
  EXPECT_EQ(other.scene()->animal(), "Zebra");
  EXPECT_TRUE(other.e().console().contains("FAULT: Washing: no spots for 'Octopus'"));
  // The back button sits in the top-left corner.
  const auto b = WashingRoad::box(*r.scene()->backButton());
  EXPECT_FLOAT_EQ(b.xMin, 10);
  EXPECT_FLOAT_EQ(b.yMin, 10);
  EXPECT_FLOAT_EQ(b.width(), 36.5f);
}

// The ways out, with an advert due and without.
TEST(WashingScene, RoutesWithAndWithoutAnAdvertDue) {
  enum Control { BackButton, BackKey, Replay, Home };
  const struct {
    Control control;
    bool advert;
    const char* via;     // the scene (or overlay) the control opens first
    bool overlay;        // opened as an overlay at once
    const char* target;  // where the child ends up
    bool advertShown;
  } cases[] = {
      {BackButton, false, "Scenes.scene-menu", false, "Scenes.scene-menu", false},
      {BackButton, true, "transition-helper-ADS", true, "Scenes.scene-menu", true},
      {BackKey, false, "Scenes.scene-menu", false, "Scenes.scene-menu", false},
      {BackKey, true, "Scenes.scene-menu", false, "Scenes.scene-menu", false},
      {Replay, false, "transition-helper", false, SceneWashing::kName, false},
      {Replay, true, "transition-helper-ADS", false, SceneWashing::kName, true},
      {Home, false, "Scenes.scene-menu", false, "Scenes.scene-menu", false},
      {Home, true, "transition-helper-ADS", false, "Scenes.scene-menu", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.control) + (c.advert ? " with an advert due" : ""));
    WashingRoad r;
    r.open("Elephant");
    if (c.control == Replay || c.control == Home) {
      r.game().dispatchEvent(Cleaning::kGameEnd, eng::Value::object({{"score", 3}}));
      r.f.advance(3000);
    }
    r.f.plugin->ready["AMI"] = c.advert;
    switch (c.control) {
      case BackButton:
        r.f.tapOn(*r.scene()->backButton());
        break;
      case BackKey:
        EXPECT_TRUE(r.f.back());
        break;
      case Replay:
      case Home: {
        const auto b = r.scene()->gameOver()->button(c.control == Replay ? "Replay" : "Home");
        ASSERT_TRUE(b);
        r.f.tapOn(*b);
        break;
      }
    }
    r.frames(1);
    EXPECT_TRUE(r.scene()->leaving());
    // A second way out changes nothing.
    r.f.back();
    if (c.overlay) {
      EXPECT_EQ(r.e().scenes().overlayName(), c.via) << "over the game at once";
    } else {
      r.f.advance(450);
      if (std::string(c.via) != c.target) {
        EXPECT_EQ(r.current(), c.via);
      }
    }
    // The advert, when one shows, hands the app back with a resume.
    r.f.advance(1000);
    r.e().systemEvent(eng::SystemEventType::Resume);
    r.f.advance(3000);
    EXPECT_EQ(r.current(), c.target);
    EXPECT_EQ(!r.f.plugin->shown.empty(), c.advertShown);
    if (std::string(c.target) == SceneWashing::kName) {
      ASSERT_TRUE(r.scene());
      EXPECT_EQ(r.scene()->animal(), "Elephant") << "the same animal again";
      EXPECT_EQ(r.game().phase(), 1);
      EXPECT_EQ(r.pony().remaining(cleaning::Dirt::Leaves), 15) << "washed afresh";
      EXPECT_FALSE(r.scene()->gameOver());
    }
  }
}

// Home without an advert slides the menu up from the bottom edge.
TEST(WashingScene, HomeSlidesTheMenuUp) {
  WashingRoad r;
  r.open("Deer");
  r.game().dispatchEvent(Cleaning::kGameEnd, eng::Value::object({{"score", 3}}));
  r.f.advance(3000);
  const auto home = r.scene()->gameOver()->button("Home");
  r.f.tapOn(*home);
  r.f.advance(200);
  ASSERT_TRUE(r.menu());
  EXPECT_GT(r.menu()->view()->y, 0);
  EXPECT_LT(r.menu()->view()->y, r.H());
}

// The pause routine that no control calls: one dialog at a time; Resume takes it away and the game goes
// on; Home leaves as the end dialog's Home does.
TEST(WashingScene, ThePauseRoutine) {
  WashingRoad r;
  r.open("Rhinoceros");
  r.scene()->pause();
  auto first = r.scene()->pauseDialog();
  ASSERT_TRUE(first);
  r.scene()->pause();
  EXPECT_EQ(r.scene()->pauseDialog(), first);
  r.f.advance(1200);
  const auto resume = first->button("Resume");
  r.f.tapOn(*resume);
  EXPECT_TRUE(first->isRemoved());
  EXPECT_FALSE(r.scene()->pauseDialog());
  EXPECT_FALSE(r.scene()->leaving());
  r.scene()->pause();
  r.f.advance(1200);
  const auto home = r.scene()->pauseDialog()->button("Home");
  r.f.tapOn(*home);
  r.f.advance(600);
  EXPECT_EQ(r.current(), "Scenes.scene-menu");
}

}  // namespace
}  // namespace game::test
