// The quiz's clock, its pie sectors and its progress bar: what they show for a value, and when.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "EducationFixture.h"
#include "engine/display/Shapes.h"
#include "game/Classes/Games/Education/ProgressIndicator.h"
#include "game/Classes/Games/Education/Timer.h"
#include "game/Classes/Games/Education/tamselLib.h"

namespace game {
namespace {

using test::QuizFixture;

// The outer vertices of a sector, in degrees clockwise from straight up, and their distance from the
// centre vertex; the centre vertex itself in the pie group's units.
struct Sector {
  float cx = 0, cy = 0;
  std::vector<float> angles, reach;
};
// The cast is unchecked, so the caller must pass an `eng::Polygon`. The points are flat x, y pairs
// with the centre first; adding the polygon's own position turns that centre into its parent's
// units.
Sector sectorOf(const eng::DisplayObject& o) {
  const auto& p = static_cast<const eng::Polygon&>(o);
  const auto& pts = p.points();
  Sector s;
  s.cx = p.x + pts[0];
  s.cy = p.y + pts[1];
  // Far below any real angle, so the first vertex is never unwrapped.
  float last = -1e9f;
  // Starts at 2 to skip the centre pair.
  for (size_t i = 2; i + 1 < pts.size(); i += 2) {
    const float dx = pts[i] - pts[0], dy = pts[i + 1] - pts[1];
    // With y growing downwards `atan2` already runs clockwise, but from the right; adding 90 moves
    // zero to straight up. A vertex straight above gives -90 + 90 = 0, one straight left 180 + 90
    // = 270, and one up and left -135 + 90 = -45, which the unwrapping makes 315.
    float a = static_cast<float>(std::atan2(dy, dx) * 180 / std::numbers::pi) + 90;
    while (a < last - 1e-3f) a += 360;  // unwrapped, so a sector past half a turn keeps growing
    s.angles.push_back(a);
    s.reach.push_back(std::hypot(dx, dy));
    last = a;
  }
  return s;
}

// Percentages are on a scale of 0 to 100 and go in unchecked, so a test can pass zero, negative or
// whole-disc entries. The radius of 50 is what the reach of 100 in the sector test is measured
// against.
tamselLib::PieChart chartOf(std::vector<float> percentages) {
  tamselLib::PieChart c;
  c.radius = 50;
  for (float p : percentages) c.values.push_back({p, {1, 0, 0}});
  return c;
}

TEST(EduPie, SectorsStartStraightUpRunClockwiseAndKeepTheirCentreOnTheOrigin) {
  QuizFixture k;
  // Up to and including half a turn a sector has three outer vertices, and past it six, so 180 and
  // 181 stand on either side of the change.
  const struct {
    float sweep;
    size_t outer;
  } cases[] = {{10, 3}, {90, 3}, {180, 3}, {181, 6}, {359.64f, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sweep);
    // One percent is 3.6 degrees, so a sweep of 90 is passed as 25 % and 359.64 as 99.9 %.
    auto pie = tamselLib::createPieChart(k.g(), chartOf({c.sweep / 3.6f}));
    ASSERT_EQ(pie->childCount(), 1u);
    const auto& poly = static_cast<const eng::Polygon&>(*pie->childAt(0));
    const Sector s = sectorOf(poly);
    EXPECT_NEAR(s.cx, 0, 1e-3);
    EXPECT_NEAR(s.cy, 0, 1e-3);
    // Fatal on a mismatch, because `front()` and `back()` below need a vertex to read.
    ASSERT_EQ(s.angles.size(), c.outer);
    EXPECT_NEAR(s.angles.front(), 0, 1e-2) << "straight up";
    EXPECT_NEAR(s.angles.back(), c.sweep, 1e-2);
    for (size_t i = 1; i < s.angles.size(); ++i) EXPECT_GT(s.angles[i], s.angles[i - 1]) << "clockwise";
    for (const float r : s.reach) EXPECT_NEAR(r, 100, 1e-2) << "twice the radius";
    // The mask rounds the coarse polygon off into a disc.
    ASSERT_TRUE(pie->mask);
    EXPECT_NE(pie->mask->file.find("Education/mask.jpg"), std::string::npos);
    EXPECT_FLOAT_EQ(pie->mask->xScale, 0.45f);
    EXPECT_FLOAT_EQ(pie->mask->yScale, 0.45f);
    EXPECT_FLOAT_EQ(poly.stroke.width, 2);
    EXPECT_NE(poly.stroke.textureFile.find("Education/brush.png"), std::string::npos);
    EXPECT_FLOAT_EQ(poly.fill.r, 1);
    EXPECT_FLOAT_EQ(poly.fill.g, 0);
  }
}

TEST(EduPie, EntriesFollowOneAnotherAndTheGivenChartIsLeftAsItWas) {
  QuizFixture k;
  const auto chart = chartOf({30, 50});
  auto pie = tamselLib::createPieChart(k.g(), chart);
  ASSERT_EQ(pie->childCount(), 2u);
  const Sector second = sectorOf(*pie->childAt(1));
  // 30 % is 108 degrees, where the first sector ends; 50 % adds 180, so the second ends at 288.
  EXPECT_NEAR(second.angles.front(), 108, 1e-2);
  EXPECT_NEAR(second.angles.back(), 288, 1e-2);

  // Nothing and less than nothing draw no sector; a whole 100 % stops a hair short of the full disc.
  auto given = chartOf({0, 100, -5});
  auto full = tamselLib::createPieChart(k.g(), given);
  // Of the three entries only the 100 leaves a child, so the sector checked next is at index 0
  // although its entry is at index 1.
  ASSERT_EQ(full->childCount(), 1u);
  EXPECT_NEAR(sectorOf(*full->childAt(0)).angles.back(), 359.64, 1e-2);
  // The skipped entries and the unshortened 100 must still be in the caller's chart.
  ASSERT_EQ(given.values.size(), 3u);
  EXPECT_EQ(given.values[0].percentage, 0);
  EXPECT_EQ(given.values[1].percentage, 100);
  EXPECT_EQ(given.values[2].percentage, -5);
}

TEST(EduClock, TheSectorRunsFromTwelveOClockToTheHand) {
  QuizFixture k;
  auto clock = Timer::construct(k.g());
  k.view()->insert(clock);
  ASSERT_TRUE(clock->pie()) << "full from the start";
  const struct {
    float p;
    float hand;
    std::optional<float> sweep;
  } cases[] = {{1, 360, 359.64f}, {0.5f, 180, 180.f}, {0.25f, 90, 90.f}, {0, 0, std::nullopt}};
  // One clock serves all the cases, so each call replaces the pie that the last one left.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.p);
    // A copy of the handle, so the old pie can still be asked about after the clock has taken a
    // new one.
    const auto before = clock->pie();
    clock->setTimeProgress(c.p);
    EXPECT_TRUE(before->isRemoved()) << "one pie at a time";
    // Compared modulo a full turn, since 360 and 0 point the same way.
    EXPECT_FLOAT_EQ(std::fmod(clock->hand()->rotation, 360), std::fmod(c.hand, 360));
    const auto& pie = clock->pie();
    ASSERT_TRUE(pie);
    EXPECT_FLOAT_EQ(pie->x, 0);
    EXPECT_FLOAT_EQ(pie->y, 0);
    EXPECT_FLOAT_EQ(pie->xScale, 0.5f);
    EXPECT_FLOAT_EQ(pie->alpha, 0.5f);
    EXPECT_EQ(clock->childAt(clock->childCount() - 1), clock->hand()) << "the hand in front";
    // At zero the pie group still exists but is empty, so there is no child 0 to measure.
    if (!c.sweep) {
      EXPECT_EQ(pie->childCount(), 0u) << "no sector at all";
      continue;
    }
    ASSERT_EQ(pie->childCount(), 1u);
    EXPECT_NEAR(sectorOf(*pie->childAt(0)).angles.back(), *c.sweep, 1e-2);
  }
  // The hand turns about the clock's centre.
  EXPECT_FLOAT_EQ(clock->hand()->anchorY, 0.9f);
  EXPECT_FLOAT_EQ(clock->hand()->x, 0);
  EXPECT_FLOAT_EQ(clock->face()->x, 0);
}

TEST(EduBar, SetPCMovesTheFillAndTheIconToTheValueAtMostFull) {
  QuizFixture k;
  auto bar = ProgressIndicator::construct(k.g());
  k.view()->insert(bar);
  ASSERT_TRUE(bar->base());
  const float W = bar->baseWidth();
  EXPECT_FLOAT_EQ(W, 296);
  EXPECT_FLOAT_EQ(bar->base()->fill.r, 0.75f) << "tinted grey";
  EXPECT_FLOAT_EQ(bar->fill()->width(), 100) << "before the first value";
  EXPECT_FLOAT_EQ(bar->fill()->x, 1.5f);
  EXPECT_FLOAT_EQ(bar->fill()->y, 1);
  bar->setIcon("bar-position");
  const auto ib = bar->icon()->contentBounds(), fb = bar->fill()->contentBounds();
  EXPECT_NEAR(ib.xMax, fb.xMax, 1e-3) << "the icon rides on the head of the fill";
  EXPECT_NEAR(ib.yMin, bar->base()->contentBounds().yMin - 4, 1e-3);
  EXPECT_FLOAT_EQ(bar->endMark()->x, W);
  EXPECT_FLOAT_EQ(bar->endMark()->y, -1);

  // The cases run in order on one bar, each starting from the last one's width. The 1 after 1.4
  // and the -0.3 after 0 therefore ask for no movement at all.
  const struct {
    float given, shown;
  } cases[] = {{0.5f, 0.5f}, {1.4f, 1}, {1, 1}, {0, 0}, {-0.3f, 0}, {0.35f, 0.35f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    const float before = bar->fill()->width();
    bar->setPC(c.given);
    k.f.advance(50);
    // The exact comparison relies on a finished move landing precisely on its value. In the first
    // case the fill goes from 100 to 148 and must still be on its way after 50 ms.
    if (before != W * c.shown) {
      EXPECT_GT(std::abs(bar->fill()->width() - W * c.shown), 0.01f) << "over 100 ms";
    }
    k.f.advance(100);
    EXPECT_FLOAT_EQ(bar->fill()->width(), W * c.shown);
    EXPECT_FLOAT_EQ(bar->icon()->x, W * c.shown);
    // Long enough for the pulse that a full bar sets off to end before the next value.
    k.f.advance(1200);
  }
  bar->hide();
  k.f.advance(650);
  EXPECT_FLOAT_EQ(bar->alpha, 0);
}

TEST(EduBar, TheIconPulsesTheFirstTimeTheBarIsFullAfterEachSetIcon) {
  QuizFixture k;
  auto bar = ProgressIndicator::construct(k.g());
  k.view()->insert(bar);
  bar->setIcon("bar-position");
  // Steps frame by frame and keeps the largest scale seen, because the pulse rises and falls again
  // and a single reading could miss its top.
  auto peakOf = [&](double ms) {
    float peak = 0;
    for (double t = 0; t < ms; t += k.e().frameMs()) {
      k.f.advance(k.e().frameMs());
      peak = std::max(peak, bar->icon()->xScale);
    }
    return peak;
  };
  bar->setPC(1);
  EXPECT_FLOAT_EQ(bar->icon()->xScale, 1);
  // Stops 10 ms short of the pulse's delay, so the icon must still be at rest.
  k.f.advance(190);
  EXPECT_FLOAT_EQ(bar->icon()->xScale, 1) << "after 200 ms";
  EXPECT_NEAR(peakOf(500), 2, 0.01) << "twice its size";
  // A new value during the pulse moves the icon but does not cut the pulse short.
  bar->setPC(1.4f);
  // About 1290 ms after the bar was filled; the pulse has to be over by now despite the value set
  // in the middle of it.
  k.f.advance(600);
  EXPECT_FLOAT_EQ(bar->icon()->xScale, 1);
  EXPECT_TRUE(bar->isFull());
  bar->setPC(1);
  EXPECT_FLOAT_EQ(peakOf(1200), 1) << "once per icon";
  bar->setIcon("bar-position");
  // Setting an icon clears the full state though the value has not changed, and that lets the next
  // `setPC(1)` pulse again.
  EXPECT_FALSE(bar->isFull());
  bar->setPC(1);
  EXPECT_NEAR(peakOf(1200), 2, 0.01) << "a new icon pulses again";
}

TEST(EduBar, MarkersStandAtTheirFractionsAboveTheIconWhichStaysInFront) {
  QuizFixture k;
  auto bar = ProgressIndicator::construct(k.g());
  k.view()->insert(bar);
  // Emptied first, so the one fault counted below can only come from the early marker.
  k.e().console().clear();
  bar->setAdditionalMarker("progress-star", 0.5f);
  EXPECT_EQ(k.e().console().faults().size(), 1u) << "a marker before the icon is said";
  bar->setIcon("bar-position");
  for (const float f : {0.35f, 0.65f, 1.f}) bar->setAdditionalMarker("progress-star", f);
  // The early marker is reported but still added, which makes four with the three from the loop.
  ASSERT_EQ(bar->markers().size(), 4u);
  // Starts at 1 because marker 0 was placed before there was an icon to stand above; the 0 in the
  // array only keeps the indices aligned.
  for (size_t i = 1; i < 4; ++i) {
    const float f = std::array{0.f, 0.35f, 0.65f, 1.f}[i];
    EXPECT_FLOAT_EQ(bar->markers()[i]->x, f * bar->baseWidth());
    EXPECT_FLOAT_EQ(bar->markers()[i]->y, bar->icon()->y - 16);
  }
  // The last child is drawn in front, so markers added after the icon must not end up behind it in
  // the list.
  EXPECT_EQ(bar->childAt(bar->childCount() - 1), bar->icon());
}

}  // namespace
}  // namespace game
