// The four washing tools as one table: their pictures and sensors, the touch delay, the hold up and left of
// the finger, the throttled moves, the loop sound however a drag ends, the held animations and the bursts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "game/Classes/Games/Cleaning/Cleaning.h"
#include "game/Classes/Games/Cleaning/Rain.h"
#include "game/Classes/Games/Cleaning/Sponge.h"
#include "game/Classes/Games/Cleaning/Sun.h"
#include "game/Classes/Games/Cleaning/Wind.h"
#include "game/Game.h"
#include "game/common/comp_sound-control.h"

namespace game {
namespace {

using cleaning::Tool;

struct ToolKit : test::KitFixture {
  ToolKit() : KitFixture(test::GameFixture::defaultRes()) {
    e().random().seed(99);
    g().sound_controls->prepare_effect_local(cleaning::Cleaning::effects());
  }
  template <class T>
  std::shared_ptr<T> add(std::shared_ptr<T> tool) {
    view()->insert(tool);
    tool->x = 300;
    tool->y = 200;
    for (const char* name : {Tool::kPicked, Tool::kMoved, Tool::kReleased})
      tool->addEventListener(name, [this, name](const eng::Event&) {
        heard.emplace_back(name);
        heardAt.push_back(now());
        return false;
      });
    return tool;
  }
  size_t count(const std::string& name) const {
    return static_cast<size_t>(std::count(heard.begin(), heard.end(), name));
  }
  bool loopPlays(const std::string& file) const {
    for (int ch = SoundControls::kFirstLoopChannel; ch <= SoundControls::kLastLoopChannel; ++ch)
      if (f.audioLog->isPlaying(ch) && f.audioLog->fileOn(ch).find(file) != std::string::npos) return true;
    return false;
  }
  int loopsPlaying() const {
    int n = 0;
    for (int ch = SoundControls::kFirstLoopChannel; ch <= SoundControls::kLastLoopChannel; ++ch)
      n += f.audioLog->isPlaying(ch);
    return n;
  }
  std::vector<std::string> heard;
  std::vector<double> heardAt;
};

struct ToolCase {
  const char* name;
  std::function<std::shared_ptr<Tool>(Game&)> make;
  const char* loopFile;
  double window;
  size_t movedIn2s;  // "onMoved" of a drag moving every frame for 2 s
  std::vector<float> bases;
  eng::Bounds sensor;  // around the tool's origin
  bool sensorShows;
};

const std::vector<ToolCase>& toolCases() {
  static const std::vector<ToolCase> cases = {
      {"blower",
       [](Game& g) { return std::shared_ptr<Tool>(cleaning::Wind::construct(g)); },
       "wind.wav",
       500,
       4,
       {1.2f, 1.2f},
       {-180, -55, -30, -5},
       false},
      {"sponge",
       [](Game& g) { return std::shared_ptr<Tool>(cleaning::Sponge::construct(g)); },
       "sponge-loop.mp3",
       500,
       4,
       {1},
       {-25, -20, 15, 20},
       false},
      {"hose",
       [](Game& g) { return std::shared_ptr<Tool>(cleaning::Rain::construct(g)); },
       "rain.wav",
       200,
       10,
       {1, 1},
       {-250, 10, -150, 110},
       false},
      {"sun",
       [](Game& g) { return std::shared_ptr<Tool>(cleaning::Sun::construct(g)); },
       "sun.wav",
       500,
       4,
       {1},
       {-45.5f, -38, 45.5f, 38},
       true},
  };
  return cases;
}

TEST(WashingTools, PicturesSensorsTouchDelayHoldThrottleAndLoop) {
  for (const ToolCase& c : toolCases()) {
    SCOPED_TRACE(c.name);
    ToolKit k;
    auto tool = k.add(c.make(k.g()));
    auto& e = k.e();
    ASSERT_EQ(tool->pieces().size(), c.bases.size());
    for (size_t i = 0; i < c.bases.size(); ++i) {
      ASSERT_TRUE(tool->pieces()[i].image);
      EXPECT_FLOAT_EQ(tool->pieces()[i].base, c.bases[i]);
      EXPECT_FLOAT_EQ(tool->pieces()[i].image->xScale, c.bases[i]);
    }
    ASSERT_TRUE(tool->sensor());
    const auto sb = tool->sensor()->contentBounds();
    EXPECT_NEAR(sb.xMin - tool->x, c.sensor.xMin, 0.01f);
    EXPECT_NEAR(sb.xMax - tool->x, c.sensor.xMax, 0.01f);
    EXPECT_NEAR(sb.yMin - tool->y, c.sensor.yMin, 0.01f);
    EXPECT_NEAR(sb.yMax - tool->y, c.sensor.yMax, 0.01f);
    EXPECT_EQ(tool->sensor()->isVisible, c.sensorShows);
    const auto& effects = cleaning::Cleaning::effects();
    ASSERT_TRUE(effects.count(tool->loopName()));
    EXPECT_EQ(std::filesystem::path(effects.at(tool->loopName())).filename(), c.loopFile);
    EXPECT_DOUBLE_EQ(tool->window(), c.window);

    // Untouchable while it bursts in.
    const auto [px, py] = test::centreOf(*tool->pieces()[0].image);
    k.f.advance(Tool::kTouchDelayMs - 50);
    e.touch(eng::TouchPhase::Began, px, py);
    EXPECT_FALSE(tool->isDragging());
    e.touch(eng::TouchPhase::Ended, px, py);
    EXPECT_TRUE(k.heard.empty());
    k.f.advance(100);

    // Held still: "picked" and the loop, but no move.
    e.touch(eng::TouchPhase::Began, px, py);
    ASSERT_TRUE(tool->isDragging());
    EXPECT_EQ(k.heard, std::vector<std::string>{Tool::kPicked});
    EXPECT_TRUE(k.loopPlays(c.loopFile));
    k.f.advance(2000);
    EXPECT_EQ(k.count(Tool::kMoved), 0u);

    // Moved: 20 units up and left of where the finger took it, reported at the first move and then at
    // most once a window.
    const float x0 = tool->x, y0 = tool->y;
    e.touch(eng::TouchPhase::Moved, px + 30, py + 10);
    EXPECT_FLOAT_EQ(tool->x, x0 + 30 - 20);
    EXPECT_FLOAT_EQ(tool->y, y0 + 10 - 20);
    EXPECT_EQ(k.count(Tool::kMoved), 1u);
    const double start = k.now();
    for (int i = 0; k.now() - start < 2000 - k.e().frameMs(); ++i) {
      k.f.advance(k.e().frameMs());
      e.touch(eng::TouchPhase::Moved, px + 30 + static_cast<float>(i % 7), py + 10);
    }
    EXPECT_EQ(k.count(Tool::kMoved), c.movedIn2s);

    // Let go: still, silent, "released".
    e.touch(eng::TouchPhase::Ended, px + 30, py + 10);
    EXPECT_FALSE(tool->isDragging());
    EXPECT_EQ(k.heard.back(), Tool::kReleased);
    EXPECT_EQ(k.loopsPlaying(), 0);

    // A touch the system cancels ends the drag the same way.
    for (const auto& piece : tool->pieces()) piece.image->setScale(0.3f);
    const auto [qx, qy] = test::centreOf(*tool->pieces()[0].image);
    e.touch(eng::TouchPhase::Began, qx, qy);
    ASSERT_TRUE(tool->isDragging());
    for (const auto& piece : tool->pieces()) {
      EXPECT_FLOAT_EQ(piece.image->xScale, piece.base) << "back at its base scale at every pick";
      EXPECT_FLOAT_EQ(piece.image->alpha, 1);
    }
    EXPECT_EQ(k.loopsPlaying(), 1);
    e.touch(eng::TouchPhase::Cancelled, qx, qy);
    EXPECT_EQ(k.count(Tool::kReleased), 2u);
    EXPECT_EQ(k.loopsPlaying(), 0);

    // Sounds off: no loop, and letting go stops nothing.
    k.g().sound_controls->disable_sounds();
    k.f.audioLog->clearLog();
    e.touch(eng::TouchPhase::Began, qx, qy);
    EXPECT_FALSE(tool->loopChannel());
    e.touch(eng::TouchPhase::Ended, qx, qy);
    EXPECT_TRUE(k.f.audioLog->calls("play").empty());
    EXPECT_TRUE(k.f.audioLog->calls("stop").empty());
    k.g().sound_controls->enable_sounds();

    // Held and then removed with the screen: the loop goes with it.
    e.touch(eng::TouchPhase::Began, qx, qy);
    EXPECT_EQ(k.loopsPlaying(), 1);
    tool->removeSelf();
    EXPECT_EQ(k.loopsPlaying(), 0);
    e.touch(eng::TouchPhase::Ended, qx, qy);
  }
}

// The hose can be taken anywhere along its length, far below the nozzle.
TEST(WashingTools, TheHoseIsTakenAlongItsLength) {
  ToolKit k;
  auto rain = k.add(cleaning::Rain::construct(k.g()));
  EXPECT_FLOAT_EQ(rain->getHeight(), 68);
  EXPECT_NEAR(rain->hose()->contentBounds().height(), 1.25f * k.e().screen().actualHeight(), 0.01f);
  EXPECT_NEAR(rain->grip()->contentBounds().yMin - rain->y, -60, 0.01f);
  k.f.advance(Tool::kTouchDelayMs + 50);
  k.e().touch(eng::TouchPhase::Began, rain->x + 11, rain->y + 100);
  EXPECT_TRUE(rain->isDragging());
}

TEST(WashingTools, TheSpongeBlowsFourBubblesWithEachReportedMoveAndNoneBetween) {
  ToolKit k;
  auto sponge = k.add(cleaning::Sponge::construct(k.g()));
  k.f.advance(Tool::kTouchDelayMs + 50);
  const auto [px, py] = test::centreOf(*sponge->pieces()[0].image);
  k.e().touch(eng::TouchPhase::Began, px, py);
  const size_t before = k.view()->childCount();
  k.f.audioLog->clearLog();
  for (int i = 1; i <= 12; ++i) {
    k.f.advance(k.e().frameMs());
    k.e().touch(eng::TouchPhase::Moved, px + static_cast<float>(i), py);
  }
  EXPECT_EQ(k.count(Tool::kMoved), 1u);
  EXPECT_EQ(k.view()->childCount(), before + 4);
  EXPECT_EQ(k.view()->childAt(k.view()->childCount() - 1), sponge) << "the sponge comes back to the front";
  k.f.advance(500);
  EXPECT_EQ(k.countPlayed("bubble-pop"), 4u) << "one pop as each bubble shows, 150 ms apart";
  k.f.advance(3000);
  EXPECT_EQ(k.view()->childCount(), before) << "the bubbles rise and go";
}

// What the tools do while held, and what stays after they are let go.
TEST(WashingTools, HeldAnimationsAndWhatTheyLeaveAfterTheRelease) {
  ToolKit k;
  auto wind = k.add(cleaning::Wind::construct(k.g()));
  auto rain = k.add(cleaning::Rain::construct(k.g()));
  rain->x = 200;
  auto sun = k.add(cleaning::Sun::construct(k.g()));
  sun->x = 100;
  k.f.advance(Tool::kTouchDelayMs + 50);
  auto hold = [&](Tool& t, double ms) {
    const auto [px, py] = test::centreOf(*t.pieces()[0].image);
    k.e().touch(eng::TouchPhase::Began, px, py);
    k.f.advance(ms);
    k.e().touch(eng::TouchPhase::Ended, px, py);
  };
  // The blower's propeller spins and its stream blows puffs; let go, the stream goes out and the
  // propeller stops where it is.
  const size_t children = k.view()->childCount();
  hold(*wind, 250);
  EXPECT_GT(k.view()->childCount(), children) << "puffs";
  EXPECT_FLOAT_EQ(wind->stream()->alpha, 0);
  const float turned = wind->propeller()->rotation;
  EXPECT_GT(turned, 0);
  k.f.advance(100);
  EXPECT_FLOAT_EQ(wind->propeller()->rotation, turned);
  k.f.advance(1200);
  EXPECT_EQ(k.view()->childCount(), children);

  // The hose sprays drops to the lower left, and those in flight finish after the release.
  hold(*rain, 320);
  const size_t drops = k.view()->childCount() - children;
  EXPECT_GE(drops, 16u) << "eight at the start and eight at the turn";
  k.f.advance(400);
  EXPECT_LE(k.view()->childCount() - children, drops);
  k.f.advance(1500);
  EXPECT_EQ(k.view()->childCount(), children);

  // The sun's glow flares with its pulse and fades out once the sun is let go.
  const auto [sx, sy] = test::centreOf(*sun->disc());
  k.e().touch(eng::TouchPhase::Began, sx, sy);
  k.f.advance(250);
  EXPECT_GT(sun->glow()->alpha, 0.3f);
  EXPECT_LT(sun->glow()->xScale, sun->glowBase());
  k.e().touch(eng::TouchPhase::Ended, sx, sy);
  k.f.advance(320);
  EXPECT_FLOAT_EQ(sun->glow()->alpha, 0);
  EXPECT_FLOAT_EQ(sun->glow()->xScale, sun->glowBase());
}

// In: from nothing to its base in 400 ms, then one pass of the burst (500 ms), hidden although the sequence
// repeats. Out: swollen and faded in 400 ms, a burst, and the main pictures hidden.
TEST(WashingTools, BurstInAndOutWithOnePassOfTheBurst) {
  for (const ToolCase& c : toolCases()) {
    SCOPED_TRACE(c.name);
    ToolKit k;
    auto tool = k.add(c.make(k.g()));
    const bool whole = std::string(c.name) == "sun";
    const auto& main = tool->pieces()[0];
    tool->explodeIn();
    if (whole) {
      EXPECT_FLOAT_EQ(tool->xScale, 0.001f);
      EXPECT_FLOAT_EQ(tool->alpha, 0);
    } else {
      EXPECT_FLOAT_EQ(main.image->xScale, main.base * 0.001f);
      EXPECT_FLOAT_EQ(main.image->alpha, 0);
    }
    EXPECT_FALSE(tool->lastBurst());
    k.f.advance(Tool::kBurstMs + k.e().frameMs());
    EXPECT_FLOAT_EQ(whole ? tool->xScale : main.image->xScale, whole ? 1 : main.base);
    auto burst = tool->lastBurst();
    ASSERT_TRUE(burst);
    EXPECT_TRUE(burst->isVisible);
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_FLOAT_EQ(burst->xScale, 1.5f);
    if (whole) {
      EXPECT_EQ(burst->parent(), tool->parent()) << "the sun bursts in its parent";
      EXPECT_FLOAT_EQ(burst->x, tool->x);
      EXPECT_NEAR(burst->fill.g, 180.f / 255, 1e-3);
      EXPECT_FLOAT_EQ(burst->fill.b, 0);
    } else {
      EXPECT_EQ(burst->parent(), tool.get());
    }
    k.f.advance(480);
    EXPECT_TRUE(burst->isVisible);
    k.f.advance(40);
    EXPECT_FALSE(burst->isVisible) << "one pass of seven frames";
    EXPECT_FALSE(burst->isRemoved());

    tool->explodeOut();
    k.f.advance(Tool::kBurstMs + k.e().frameMs());
    EXPECT_NE(tool->lastBurst(), burst);
    ASSERT_TRUE(tool->lastBurst());
    EXPECT_TRUE(tool->lastBurst()->isVisible);
    if (whole) {
      EXPECT_FALSE(tool->isVisible);
      EXPECT_FLOAT_EQ(tool->xScale, 1.2f);
    } else {
      for (const auto& p : tool->pieces()) {
        EXPECT_FLOAT_EQ(p.image->alpha, 0);
        EXPECT_FLOAT_EQ(p.image->xScale, p.base * 1.2f);
        EXPECT_EQ(p.image->isVisible, !p.hideAfterOut);
      }
    }
    if (std::string(c.name) == "hose") {
      auto rain = std::dynamic_pointer_cast<cleaning::Rain>(tool);
      EXPECT_FLOAT_EQ(rain->hose()->x, 16);
      EXPECT_TRUE(rain->hose()->isVisible);
      EXPECT_FALSE(rain->nozzle()->isVisible);
    }
  }
}

}  // namespace
}  // namespace game
