// The performance meter: its corner layout, the refresh every so many frames, the frame-rate rules (cap,
// multiples of 30, round modes, a zero interval), the memory units and untrusted formats.
#include <gtest/gtest.h>

#include "KitFixture.h"
#include "engine/core/Console.h"
#include "game/Game.h"
#include "game/common/comp_performance_watch.h"

namespace game {
namespace {

using test::KitFixture;

struct Meter : KitFixture {
  std::shared_ptr<PerformanceWatch> make(PerformanceOptions o = {}) {
    // The fixed sources stand in for the real heap and texture figures: 5,000,000 bytes of memory
    // and 12,345,678 bytes of textures, so the expected texts can be worked out exactly.
    return comp_performance_watch::create(g(), o, {[] { return 5000000.0; }, [] { return 12345678.0; }});
  }
  // One frame `ms` after the last, however long or short: the engine's own clock, stepped by hand.
  void frameAfter(double ms) {
    // The reference cast throws if the engine runs on any other kind of clock. Stepping it
    // directly gives a frame interval of exactly ms, including 0, which the fixture's advance is
    // not used for.
    auto& clock = const_cast<eng::VirtualClock&>(dynamic_cast<const eng::VirtualClock&>(e().clock()));
    clock.advance(ms);
    e().runFrame();
  }
};

TEST(PerformanceMeter, SitsInTheTopLeftCornerWithThreeLinesOnAClearBackground) {
  Meter k;
  auto m = k.make();
  const auto& s = k.e().screen();
  const float bw = 0.2f * s.contentWidth();
  const auto b = m->background->contentBounds();
  EXPECT_FLOAT_EQ(b.xMin, 0);
  EXPECT_FLOAT_EQ(b.yMin, 0);
  EXPECT_FLOAT_EQ(b.width(), bw);
  EXPECT_FLOAT_EQ(b.height(), 0.055f * s.contentHeight());
  EXPECT_FLOAT_EQ(m->background->cornerRadius, 0.06f * s.contentWidth() / 4);
  EXPECT_FLOAT_EQ(m->background->fill.a, 0);
  // These are the texts before the first refresh. Memory and texture figures carry no unit yet, so
  // later checks can tell a refreshed zero from an untouched line.
  EXPECT_EQ(m->fpsText->text(), "FPS: 60.00");
  EXPECT_EQ(m->memText->text(), "MEM: 0.00");
  EXPECT_EQ(m->texText->text(), "TEX: 0.00");
  for (const auto* t : {m->fpsText.get(), m->memText.get(), m->texText.get()}) {
    EXPECT_EQ(t->style().font, "Courier New Bold");
    EXPECT_FLOAT_EQ(t->style().size, 0.075f * bw);
    EXPECT_FLOAT_EQ(t->contentBounds().xMin, 0.1f * bw);
    EXPECT_FLOAT_EQ(t->fill.r, 0);
  }
  EXPECT_FLOAT_EQ(m->fpsText->contentBounds().yMin, 0);
  // Each line starts three quarters of a text height below the one above, so their boxes overlap
  // by a quarter.
  EXPECT_FLOAT_EQ(m->memText->y, m->fpsText->y + 0.75f * m->fpsText->height());
  EXPECT_FLOAT_EQ(m->texText->y, m->memText->y + 0.75f * m->memText->height());
}

TEST(PerformanceMeter, WithTheDefaultsTheFiguresChangeOnEveryTwentiethFrameOnly) {
  Meter k;
  auto m = k.make();
  k.f.advance(19 * k.e().frameMs());
  EXPECT_EQ(m->memText->text(), "MEM: 0.00");
  EXPECT_EQ(m->texText->text(), "TEX: 0.00");
  k.f.advance(k.e().frameMs() / 2);  // the 20th frame, half a frame after the 19th
  // 5,000,000 / 1024 = 4882.81 Kb, and the Mb figure divides that by 1000 and not by 1024, giving
  // 4.88 instead of 4.77. The texture figure uses plain millions: 12.3.
  EXPECT_EQ(m->memText->text(), "MEM: 4.88 Mb");
  EXPECT_EQ(m->texText->text(), "TEX: 12.3 MB");
  EXPECT_EQ(m->fpsText->text(), "FPS: 60.00") << "120 a second, capped";
  // Changing the live meter's options takes effect at the next refresh, without building a new
  // meter.
  m->options.memory.useMB = false;
  m->options.memory.countDelay = 1;
  k.f.advance(k.e().frameMs());
  EXPECT_EQ(m->memText->text(), "MEM: 4882.81 Kb");
}

// One frame interval with the rate options in force, and the exact text expected after that frame.
struct RateCase {
  const char* what;
  double intervalMs;  // 0: two frames at one instant
  bool multipleOf30, ignoreUnder30, capAt60;
  const char* roundMode;
  const char* shown;
};

TEST(PerformanceMeter, TheFrameRateOfTheLastIntervalFollowsTheCapAndTheMultipleOf30) {
  // Rounding works on the rate divided by 30: 44 gives 1.47 and goes to 30, while 46 gives 1.53
  // and goes to 60. An unknown mode leaves the rate as it is. A zero interval has no finite rate,
  // so it shows the cap, or keeps the initial 60.00 when uncapped.
  const RateCase cases[] = {
      {"44 as it is", 1000.0 / 44, false, true, true, "nearest", "FPS: 44.00"},
      {"75 capped", 1000.0 / 75, false, true, true, "nearest", "FPS: 60.00"},
      {"75 uncapped", 1000.0 / 75, false, true, false, "nearest", "FPS: 75.00"},
      {"no time between two frames, capped", 0, false, true, true, "nearest", "FPS: 60.00"},
      {"no time between two frames, uncapped: the last figure stays", 0, false, true, false, "nearest",
       "FPS: 60.00"},
      {"44 to the nearest 30", 1000.0 / 44, true, true, true, "nearest", "FPS: 30.00"},
      {"46 to the nearest 30", 1000.0 / 46, true, true, true, "nearest", "FPS: 60.00"},
      {"25 stays under 30", 1000.0 / 25, true, true, true, "nearest", "FPS: 25.00"},
      {"25 to the nearest 30 when asked", 1000.0 / 25, true, false, true, "nearest", "FPS: 30.00"},
      {"59 down", 1000.0 / 59, true, true, true, "down", "FPS: 30.00"},
      {"31 up", 1000.0 / 31, true, true, true, "up", "FPS: 60.00"},
      {"44 with another mode", 1000.0 / 44, true, true, true, "sideways", "FPS: 44.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Meter k;
    PerformanceOptions o;
    // Refreshing on every frame lets a single frame of the chosen length decide the figure.
    o.fps.countDelay = 1;
    o.fps.multipleOf30 = c.multipleOf30;
    o.fps.ignoreMultipleUnder30 = c.ignoreUnder30;
    o.fps.capAt60 = c.capAt60;
    o.fps.roundMode = c.roundMode;
    auto m = k.make(o);
    k.frameAfter(c.intervalMs);
    EXPECT_EQ(m->fpsText->text(), c.shown);
  }
}

TEST(PerformanceMeter, TheRoundModeIsReadOnceAndTheOtherOptionsAtEveryUpdate) {
  Meter k;
  PerformanceOptions o;
  o.fps.countDelay = 1;
  o.fps.multipleOf30 = true;
  auto m = k.make(o);
  // Rounding 44 up would show 60, so the 30 seen below proves that the mode was taken when the
  // meter was made.
  m->options.fps.roundMode = "up";
  k.frameAfter(1000.0 / 44);
  EXPECT_EQ(m->fpsText->text(), "FPS: 30.00") << "still to the nearest";
  m->options.fps.multipleOf30 = false;
  m->options.fps.string = "%.1f";
  k.frameAfter(1000.0 / 44);
  EXPECT_EQ(m->fpsText->text(), "FPS: 44.0");
}

TEST(PerformanceMeter, AFormatThatIsNotOneNumberFallsBackToTheDefaultWithALine) {
  Meter k;
  PerformanceOptions o;
  o.fps.countDelay = 1;
  o.memory.countDelay = 1;
  o.fps.string = "%s%s%n";
  // This format asks for two values while only one is supplied, so it must be refused although its
  // first part is valid.
  o.memory.string = "%.2f %d";
  k.e().console().clear();
  auto m = k.make(o);
  k.frameAfter(1000.0 / 50);
  EXPECT_EQ(m->fpsText->text(), "FPS: 50.00");
  EXPECT_EQ(m->memText->text(), "MEM: 4.88 Mb");
  EXPECT_TRUE(k.e().console().contains("%s%s%n"));
  // A width, a precision and an escaped percent sign still make one number, so this format is
  // accepted: 3.1 padded with zeros to five characters, then the sign.
  EXPECT_EQ(comp_performance_watch::formatFigure(k.e().console(), "%05.1f%%", 3.14159, "%.2f"), "003.1%");
}

TEST(PerformanceMeter, StaysInFrontOfItsParentAndStopsWhenRemoved) {
  Meter k;
  auto m = k.make();
  // Made after the meter on the same stage, this rectangle lies above it until the next frame
  // brings the meter back to the front.
  auto later = k.e().display().makeRect(nullptr, 0, 0, 10, 10);
  k.f.advance(k.e().frameMs());
  EXPECT_EQ(k.e().stage().children().back(), m);
  m->removeSelf();
  k.f.advance(40 * k.e().frameMs());
  // Only one frame ran before the removal, so the twentieth was never reached and the starting
  // text stays, however many frames follow.
  EXPECT_EQ(m->memText->text(), "MEM: 0.00");
  EXPECT_GT(comp_performance_watch::heapInUseBytes(), 0) << "a real measure of the heap";

  // The game's own sources: the heap in use, and the renderer's textures (none drawn headless).
  PerformanceOptions o;
  // This delay governs the texture line as well, which is why one frame is enough to refresh both
  // texts below.
  o.memory.countDelay = 1;
  auto real = comp_performance_watch::create(k.g(), o);
  k.f.advance(k.e().frameMs());
  EXPECT_NE(real->memText->text(), "MEM: 0.00 Mb");
  EXPECT_EQ(real->texText->text(), "TEX: 0.0 MB");
}

}  // namespace
}  // namespace game
