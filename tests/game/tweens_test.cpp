// The kit's tweens at exact frame times: the curves by name, durations, delays, pause and resume,
// onStart/onFrac/onComplete, cancelling, reverse starts, and objects removed under a running tween.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/runtime/Engine.h"
#include "game/common/comp_easingx.h"
#include "support/TestConsole.h"

namespace {

using game::TweenParams;
using game::TweenPtr;
using game::Tweens;

// Checks tween motion against values worked out by hand, first through the bare curve function and
// then through whole tweens. Most tests build a Fixture, start a tween on a rectangle at x 10 and
// step the module at absolute frame stamps in milliseconds, so elapsed time is known exactly.
// Callbacks write to a shared event list that also records x, which lets one comparison check both
// order and position. The tables run one test body over many curves, timings, properties and
// removals. The later tests let the engine drive the frames, end the module early, or bind tweens
// to a scope that can pause or end them.
const char* const kAllCurves[] = {
    "linear",    "inQuad",    "outQuad",    "inOutQuad",    "inCubic",   "outCubic",   "inOutCubic",
    "inQuart",   "outQuart",  "inOutQuart", "inQuint",      "outQuint",  "inOutQuint", "inExpo",
    "outExpo",   "inOutExpo", "inSine",     "outSine",      "inOutSine", "inCirc",     "outCirc",
    "inOutCirc", "inElastic", "outElastic", "inOutElastic", "inBack",    "outBack",    "inOutBack",
    "inBounce",  "outBounce", "inOutBounce"};

struct CurvePoint {
  const char* name;
  double t;  // of 1000 ms, from 0 by 1
  double value;
};

// GoogleTest finds this overload by argument-dependent lookup and prints its text for the
// parameter in test output, in place of raw bytes.
void PrintTo(const CurvePoint& p, std::ostream* os) {
  *os << p.name << " at " << p.t;
}

class CurveAt : public ::testing::TestWithParam<CurvePoint> {};

TEST_P(CurveAt, GivesThePublishedValue) {
  const CurvePoint& p = GetParam();
  // With a start of 0 and a change of 1 the result is the curve's bare fraction, so outQuad at 500
  // of 1000 gives 1 - 0.5 * 0.5 = 0.75.
  const auto v = Tweens::ease(p.name, p.t, 0, 1, 1000);
  // The assertion stops the test here for an unknown name, because the next line dereferences the
  // optional.
  ASSERT_TRUE(v.has_value()) << p.name;
  EXPECT_NEAR(*v, p.value, 1e-6) << p.name << " at " << p.t;
}

// The last argument builds each test's name, which has to be unique and free of punctuation. The
// time is cut to a whole number, so 1000 / 2.75 becomes outBounce_363, and two rows with one curve
// and the same whole millisecond would clash.
INSTANTIATE_TEST_SUITE_P(
    Curves, CurveAt,
    ::testing::Values(CurvePoint{"linear", 250, 0.25}, CurvePoint{"outQuad", 500, 0.75},
                      CurvePoint{"inCubic", 500, 0.125}, CurvePoint{"outCubic", 500, 0.875},
                      CurvePoint{"inQuart", 500, 0.0625}, CurvePoint{"outQuart", 500, 0.9375},
                      CurvePoint{"inExpo", 500, 0.03125}, CurvePoint{"outExpo", 500, 0.96875},
                      CurvePoint{"inSine", 500, 1 - std::sqrt(0.5)},
                      CurvePoint{"outSine", 500, std::sqrt(0.5)}, CurvePoint{"outCirc", 500, std::sqrt(0.75)},
                      // Back: overshoot 1.70158; the symmetric form passes the middle exactly.
                      CurvePoint{"outBack", 500, 1.0876975}, CurvePoint{"inBack", 500, -0.0876975},
                      CurvePoint{"inOutBack", 500, 0.5},
                      // Bounce: the first arc lands at 1/2.75; the in form mirrors the out form.
                      CurvePoint{"outBounce", 1000 / 2.75, 1.0}, CurvePoint{"outBounce", 500, 0.765625},
                      CurvePoint{"inBounce", 500, 0.234375}, CurvePoint{"inOutBounce", 250, 0.1171875},
                      CurvePoint{"inOutBounce", 750, 0.8828125},
                      // Out elastic swings with a period of 0.6 of the duration: level at 0.15 and 0.45,
                      // a crest of 1 + 2^-3 at 0.3 and a trough of 1 - 2^-6 at 0.6.
                      CurvePoint{"outElastic", 150, 1.0}, CurvePoint{"outElastic", 300, 1.125},
                      CurvePoint{"outElastic", 450, 1.0}, CurvePoint{"outElastic", 600, 0.984375},
                      // In elastic keeps the published 0.3: a crest of 2^-3 at 0.7.
                      CurvePoint{"inElastic", 700, 0.125}, CurvePoint{"inElastic", 625, 0.0},
                      CurvePoint{"inOutElastic", 500, 0.5}),
    [](const auto& info) { return std::string(info.param.name) + "_" + std::to_string(int(info.param.t)); });

TEST(Curves, EveryNameStartsAtTheStartEndsAtTheEndAndHoldsAZeroChange) {
  for (const char* name : kAllCurves) {
    // The times include points just inside both ends, so the formulas are exercised there and not
    // only an exact-end shortcut.
    for (const double t : {1e-9, 100.0, 333.0, 500.0, 777.0, 1000 - 1e-9}) {
      // Exact equality is intended: whatever the curve's factor, overshoot included, multiplied by
      // a change of 0 it has to leave 42 untouched.
      EXPECT_EQ(*Tweens::ease(name, t, 42, 0, 1000), 42) << name << " at " << t;
    }
    // The tolerance leaves room for exponential curves, which do not quite meet their ends: 2^-10
    // of the change of 5 is about 0.005.
    EXPECT_NEAR(*Tweens::ease(name, 1e-6, 10, 5, 1000), 10, 0.01) << name;
    EXPECT_NEAR(*Tweens::ease(name, 1000 - 1e-6, 10, 5, 1000), 15, 0.01) << name;
  }
  // Here an unknown name yields an empty optional, while a tween given such a name runs linearly,
  // as the timing table below shows.
  EXPECT_FALSE(Tweens::ease("outWobble", 10, 0, 1, 100).has_value());
}

// Tweens stepped by hand at chosen frame stamps; the engine's clock stays at 0, where they are made.
struct Fixture {
  // Members are built in this order and destroyed in reverse. The module and the rectangle are
  // both made from the engine, so it has to stay first.
  eng::Engine engine{eng::EngineConfig{}};
  Tweens tweens{engine};
  std::shared_ptr<eng::Rect> obj = engine.display().makeRect(nullptr, 10, 0, 40, 40);
  std::vector<std::string> events;

  Fixture() { engine.console().setQuiet(eng::test::quietConsoles()); }
  // The stamps are absolute times and not steps: {100, 250} means 150 ms pass between the two
  // frames.
  void frames(std::initializer_list<double> stamps) {
    for (const double t : stamps) tweens.step(t);
  }
  // The callback keeps a pointer to this fixture, so the fixture has to outlive the tween. The x
  // it records is cut to a whole number when the callback runs, which shows whether the frame's
  // value was already written.
  game::TweenCallback note(const std::string& what) {
    return
        [this, what](const eng::ObjectPtr& o) { events.push_back(what + "@" + std::to_string(int(o->x))); };
  }
  // Counts only lines equal to the fault prefix plus the missing-object warning, so a result of 0
  // says nothing about other messages.
  int warnings() const {
    const auto& lines = engine.console().lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l == std::string(eng::Console::kFaultPrefix) + Tweens::kMissingWarning;
    }));
  }
};

struct TimingCase {
  const char* name;
  TweenParams params;      // animates x from 10
  std::vector<double> at;  // frame stamps
  double x;                // after the last frame
  bool completed;
};

void PrintTo(const TimingCase& c, std::ostream* os) {
  *os << c.name;
}

class TweenTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(TweenTiming, MovesAndEndsAtTheRightFrame) {
  const TimingCase& c = GetParam();
  Fixture f;
  // The table's parameters are const, so a copy takes the callback that this run needs.
  TweenParams p = c.params;
  bool done = false;
  p.onComplete = [&](const eng::ObjectPtr&) { done = true; };
  f.tweens.to(f.obj, p);
  for (const double t : c.at) f.tweens.step(t);
  EXPECT_NEAR(f.obj->x, c.x, 1e-3);
  EXPECT_EQ(done, c.completed);
}

// Arguments left out stay unset and the tween's own defaults apply; the first table row relies on
// this for the 500 ms duration.
TweenParams xTo(double x, std::optional<double> time = std::nullopt, const char* curve = "",
                std::optional<double> delay = std::nullopt) {
  TweenParams p;
  p.x = x;
  p.time = time;
  p.transition = curve;
  p.delay = delay;
  return p;
}

// Expected positions follow from start 10 and change 100: the first row gives 10 + 100 * 250 / 500
// = 60. With a delay of 1000, frame 1250 is only 250 ms into the motion and gives 60 as well. In
// the last row frame 100 falls exactly on the delay's end and the tween still waits, so even a
// zero duration needs a later frame to finish.
INSTANTIATE_TEST_SUITE_P(
    Frames, TweenTiming,
    ::testing::Values(
        TimingCase{"DefaultTimeIsHalfASecond", xTo(110), {100, 250}, 60, false},
        TimingCase{"OneMsBeforeTheEnd", xTo(110), {250, 499}, 109.8, false},
        TimingCase{"EndsOnTheFrameAtItsDuration", xTo(110), {250, 500}, 110, true},
        TimingCase{"UnknownCurveIsLinear", xTo(110, 1000, "outWobble"), {500}, 60, false},
        TimingCase{"OutQuadAtHalfTime", xTo(110, 1000, "outQuad"), {500}, 85, false},
        TimingCase{"OutBackOvershoots", xTo(110, 1000, "outBack"), {500}, 10 + 108.76975, false},
        TimingCase{"OutBounceSecondArc", xTo(110, 1000, "outBounce"), {500}, 10 + 76.5625, false},
        TimingCase{"OutElasticCrest", xTo(110, 1000, "outElastic"), {300}, 10 + 112.5, false},
        TimingCase{"OutElasticLevelAtAQuarterPeriod", xTo(110, 1000, "outElastic"), {150}, 110, false},
        TimingCase{"DelayHoldsTheStart", xTo(110, 500, "", 1000), {500, 1000}, 10, false},
        TimingCase{"DelayThenRuns", xTo(110, 500, "", 1000), {500, 1250}, 60, false},
        TimingCase{"LongFrameLandsExactlyOnTheEnd", xTo(110.3), {16, 60000}, 110.3, true},
        TimingCase{"ZeroDurationEndsOnTheFirstFrame", xTo(110, 0), {1}, 110, true},
        TimingCase{"ZeroDurationWaitsForItsDelay", xTo(110, 0, "", 100), {50, 100}, 10, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Tweens, OnStartFiresOnTheFirstFrameEvenDuringTheDelay) {
  Fixture f;
  TweenParams p = xTo(110, 500, "", 1000);
  p.onStart = f.note("start");
  f.tweens.to(f.obj, p);
  f.frames({16});
  EXPECT_EQ(f.events, std::vector<std::string>{"start@10"});
  // The second stamp lies past the delay and the duration together, 1500 ms, so neither the start
  // of the motion nor its end may repeat the call.
  f.frames({33, 1600});
  EXPECT_EQ(f.events.size(), 1u);
}

TEST(Tweens, PauseForTwoSecondsEndsTwoSecondsLater) {
  Fixture f;
  bool done = false;
  TweenParams p = xTo(110, 500);
  p.onComplete = [&](const eng::ObjectPtr&) { done = true; };
  const TweenPtr tw = f.tweens.to(f.obj, p);
  f.frames({100, 250});
  f.tweens.pause(tw);
  f.frames({500, 1000, 2250});
  EXPECT_NEAR(f.obj->x, 60, 1e-3);
  f.tweens.resume(tw);
  // Time counts on from the last paused frame at 2250: 250 ms before the pause plus 150 now make
  // 400 of 500, so x is 10 + 80 = 90. The last 100 ms end it at 2500.
  f.frames({2400});
  EXPECT_NEAR(f.obj->x, 90, 1e-3);
  EXPECT_FALSE(done);
  f.frames({2500});
  EXPECT_TRUE(done);
}

TEST(Tweens, PausedBeforeItsFirstFrameStartsOnlyAfterResume) {
  Fixture f;
  TweenParams p = xTo(110);
  p.onStart = f.note("start");
  const TweenPtr tw = f.tweens.to(f.obj, p);
  // A pause withholds even onStart, unlike a delay, during which the first frame already calls it.
  f.tweens.pause(tw);
  f.frames({100, 200});
  EXPECT_TRUE(f.events.empty());
  f.tweens.resume(tw);
  f.frames({300});
  EXPECT_EQ(f.events, std::vector<std::string>{"start@10"});
  EXPECT_NEAR(f.obj->x, 30, 1e-3);  // only the 100 ms since the last frame count
}

TEST(Tweens, FractionFiresOnceBeforeTheFramesValues) {
  Fixture f;
  TweenParams p = xTo(110, 500);
  p.onFrac = game::TweenFrac{0.5, f.note("half")};
  p.onComplete = f.note("done");
  f.tweens.to(f.obj, p);
  // The fraction is 0.4 at 200 and 0.6 at 300, so the callback runs in the frame at 300. It still
  // reads 50, the x written at 200, because it runs before that frame writes 70.
  f.frames({100, 200, 300, 400, 500});
  EXPECT_EQ(f.events, (std::vector<std::string>{"half@50", "done@110"}));
}

TEST(Tweens, FractionSkippedByALongFrameFiresAtTheEndBeforeComplete) {
  Fixture f;
  TweenParams p = xTo(110, 500);
  p.onFrac = game::TweenFrac{0.5, f.note("half")};
  p.onComplete = f.note("done");
  f.tweens.to(f.obj, p);
  // The frame at 900 is past the end, so the final value is written first and both callbacks read
  // 110. This differs from a fraction crossed in mid-flight, where the callback sees the previous
  // frame's value.
  f.frames({100, 900});
  EXPECT_EQ(f.events, (std::vector<std::string>{"half@110", "done@110"}));
}

TEST(Tweens, FractionAboveOneNeverFires) {
  Fixture f;
  TweenParams p = xTo(110, 500);
  p.onFrac = game::TweenFrac{1.5, f.note("late")};
  f.tweens.to(f.obj, p);
  // Even the catch-up on the ending frame skips a fraction above 1, and the tween still finishes
  // and leaves the list.
  f.frames({100, 400, 700});
  EXPECT_TRUE(f.events.empty());
  EXPECT_EQ(f.tweens.activeCount(), 0u);
}

TEST(Tweens, ElasticSpringBackAlongYKeepsXSteady) {
  Fixture f;
  f.obj->y = 80;
  TweenParams p;
  // The target equals the starting x, so the change is 0 and every frame has to give exactly 10
  // while y swings.
  p.x = 10;
  p.y = 0;
  p.time = 600;
  p.transition = "outElastic";
  f.tweens.to(f.obj, p);
  bool crossed = false;
  for (double t = 16; t < 700; t += 16) {
    f.tweens.step(t);
    EXPECT_EQ(f.obj->x, 10) << t;
    // The crest of 1.125 at 0.3 of the duration puts y near 80 - 80 * 1.125 = -10 at about 180 ms.
    crossed = crossed || f.obj->y < 0;
  }
  EXPECT_TRUE(crossed);  // it swung past its target on the way
  EXPECT_EQ(f.obj->y, 0);
}

TEST(Tweens, OutElasticSwingsFewerTimesThanInElastic) {
  // Counts changes of direction over 1 ms steps, staying off both ends.
  auto swings = [](const char* name) {
    int turns = 0;
    double prev = *Tweens::ease(name, 1, 0, 1, 1000), dir = 0;
    for (double t = 2; t < 1000; t += 1) {
      const double v = *Tweens::ease(name, t, 0, 1, 1000);
      const double d = v - prev;
      if (d * dir < 0) ++turns;
      // Flat steps keep the last real direction, so a turn that passes through a level stretch is
      // still counted.
      if (d != 0) dir = d;
      prev = v;
    }
    return turns;
  };
  EXPECT_LT(swings("outElastic"), swings("inElastic"));
}

struct PropCase {
  const char* name;
  TweenParams params;
  // A plain function pointer, which a lambda without captures converts to, lets one test body read
  // whichever property the row is about.
  double (*read)(const eng::Rect&);
  double half;  // after 250 of 500 ms, linear
  double end;
};

void PrintTo(const PropCase& c, std::ostream* os) {
  *os << c.name;
}

class TweenProperty : public ::testing::TestWithParam<PropCase> {};

TEST_P(TweenProperty, FollowsTheCurveAndEndsExactly) {
  const PropCase& c = GetParam();
  Fixture f;
  // Gives the mask rows something to move; without a mask their reads would dereference an empty
  // optional.
  f.obj->mask = eng::Mask{};
  TweenParams p = c.params;
  p.time = 500;
  f.tweens.to(f.obj, p);
  f.frames({250});
  EXPECT_NEAR(c.read(*f.obj), c.half, 1e-4);
  f.frames({500});
  // The end is compared exactly, unlike the halfway point: the last frame has to land on the
  // target itself and leave no rounding behind.
  EXPECT_EQ(c.read(*f.obj), c.end);
}

// Each row builds parameters with a single target set, so the other properties are not animated.
// The halfway values follow from the starting state: width goes from 40 to 80 and passes 60, and
// mask scale goes from 1 to 3 and passes 2.
INSTANTIATE_TEST_SUITE_P(
    Props, TweenProperty,
    ::testing::Values(PropCase{"y",
                               [] {
                                 TweenParams p;
                                 p.y = 50;
                                 return p;
                               }(),
                               [](const eng::Rect& o) -> double { return o.y; }, 25, 50},
                      PropCase{"width",
                               [] {
                                 TweenParams p;
                                 p.width = 80;
                                 return p;
                               }(),
                               [](const eng::Rect& o) -> double { return o.width(); }, 60, 80},
                      PropCase{"height",
                               [] {
                                 TweenParams p;
                                 // Zero is a real target and not the same as unset, so the height
                                 // shrinks from 40 through 20 to 0.
                                 p.height = 0;
                                 return p;
                               }(),
                               [](const eng::Rect& o) -> double { return o.height(); }, 20, 0},
                      PropCase{"xScale",
                               [] {
                                 TweenParams p;
                                 p.xScale = 2;
                                 return p;
                               }(),
                               [](const eng::Rect& o) -> double { return o.xScale; }, 1.5, 2},
                      PropCase{"yScale",
                               [] {
                                 TweenParams p;
                                 p.yScale = 0;
                                 return p;
                               }(),
                               [](const eng::Rect& o) -> double { return o.yScale; }, 0.5, 0},
                      PropCase{"alpha",
                               [] {
                                 TweenParams p;
                                 p.alpha = 0;
                                 return p;
                               }(),
                               [](const eng::Rect& o) -> double { return o.alpha; }, 0.5, 0},
                      PropCase{"rotation",
                               [] {
                                 TweenParams p;
                                 p.rotation = 90;
                                 return p;
                               }(),
                               [](const eng::Rect& o) -> double { return o.rotation; }, 45, 90},
                      PropCase{"maskX",
                               [] {
                                 TweenParams p;
                                 p.maskX = 20;
                                 return p;
                               }(),
                               [](const eng::Rect& o) -> double { return o.mask->x; }, 10, 20},
                      PropCase{"maskScaleY",
                               [] {
                                 TweenParams p;
                                 p.maskScaleY = 3;
                                 return p;
                               }(),
                               [](const eng::Rect& o) -> double { return o.mask->yScale; }, 2, 3},
                      PropCase{"maskRotation",
                               [] {
                                 TweenParams p;
                                 p.maskRotation = -30;
                                 return p;
                               }(),
                               [](const eng::Rect& o) -> double { return o.mask->rotation; }, -15, -30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Tweens, MaskPropertiesOfAnObjectWithoutAMaskAreLeftAlone) {
  Fixture f;
  TweenParams p = xTo(110);
  p.maskX = 50;
  f.tweens.to(f.obj, p);
  f.frames({250, 500});
  // The tween must not create a mask in order to animate it, and the missing one does not hold up
  // x.
  EXPECT_FALSE(f.obj->mask.has_value());
  EXPECT_EQ(f.obj->x, 110);
}

TEST(Tweens, DeltaMovesByTheGivenAmounts) {
  Fixture f;
  TweenParams p;
  p.x = 30;
  p.rotation = -90;
  // With delta the values are offsets from the state at the start: x ends at 10 + 30 = 40 and
  // rotation at 0 - 90.
  p.delta = true;
  f.tweens.to(f.obj, p);
  f.frames({500});
  EXPECT_EQ(f.obj->x, 40);
  EXPECT_EQ(f.obj->rotation, -90);
}

TEST(Tweens, OtherMovesOfAnAnimatedPropertyAreOverridden) {
  Fixture f;
  f.tweens.to(f.obj, xTo(110));
  f.frames({100});
  // Positions are worked out from the start value and the elapsed time, not added to the current
  // one, so this write is lost at the next frame. The y written next survives because the tween
  // does not name it.
  f.obj->x = 500;
  f.obj->y = 7;
  f.frames({250});
  EXPECT_NEAR(f.obj->x, 60, 1e-3);
  EXPECT_EQ(f.obj->y, 7);
}

struct RemovalCase {
  const char* name;
  bool removeParent;  // the object's group goes instead of the object
  bool timerOnly;     // a tween without properties
};

void PrintTo(const RemovalCase& c, std::ostream* os) {
  *os << c.name;
}

class RemovedObject : public ::testing::TestWithParam<RemovalCase> {};

// A tween belongs to its object: the removal ends it at once, silently, with nothing left listed.
TEST_P(RemovedObject, EndsSilentlyAtTheRemovalAndNeverCompletes) {
  const RemovalCase& c = GetParam();
  Fixture f;
  auto parent = f.engine.display().makeGroup();
  auto child = f.engine.display().makeRect(parent.get(), 10, 0, 10, 10);
  // Without properties the tween is a pure timer that would still complete after the default 500
  // ms, so the frames below would expose one left running.
  TweenParams p = c.timerOnly ? TweenParams{} : xTo(110);
  p.onComplete = f.note("done");
  p.onFrac = game::TweenFrac{0.9, f.note("frac")};
  f.tweens.to(child, p);
  f.frames({100});
  if (c.removeParent) {
    parent->removeSelf();
  } else {
    child->removeSelf();
  }
  // Checked before any further frame, so it is the removal that takes the tween off the list and
  // not the next step.
  EXPECT_EQ(f.tweens.activeCount(), 0u);
  f.frames({200, 300, 600, 900});
  EXPECT_TRUE(f.events.empty());
  EXPECT_EQ(f.warnings(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RemovedObject,
                         ::testing::Values(RemovalCase{"Object", false, false},
                                           RemovalCase{"Group", true, false},
                                           RemovalCase{"TimerOnGroup", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Tweens, OnStartNeverReceivesARemovedObject) {
  Fixture f;
  TweenParams p = xTo(110);
  p.onStart = f.note("start");
  f.tweens.to(f.obj, p);
  // The removal comes after the tween was made and before its first frame, so it ends the tween
  // silently, with no onStart and no warning.
  f.obj->removeSelf();
  f.frames({16});
  EXPECT_TRUE(f.events.empty());
  EXPECT_EQ(f.warnings(), 0);
}

TEST(Tweens, ATweenMadeOnAnObjectAlreadyRemovedSaysSoOnItsFirstFrame) {
  Fixture f;
  f.obj->removeSelf();
  TweenParams p = xTo(110);
  p.onComplete = f.note("done");
  // The object is gone before the tween exists, so no later removal can end it. The first frame
  // finds this out, warns once and drops the tween, which is why the frame at 600 adds no second
  // warning.
  f.tweens.to(f.obj, p);
  f.frames({16, 600});
  EXPECT_TRUE(f.events.empty());
  EXPECT_EQ(f.warnings(), 1);
  EXPECT_EQ(f.tweens.activeCount(), 0u);
}

TEST(Tweens, ObjectRemovedByOnStartEndsTheTween) {
  Fixture f;
  TweenParams p = xTo(110);
  // The object goes in the middle of the tween's own step, so the step has to notice after the
  // callback and end there without a warning.
  p.onStart = [](const eng::ObjectPtr& o) { o->removeSelf(); };
  p.onComplete = f.note("done");
  f.tweens.to(f.obj, p);
  f.frames({16, 600});
  EXPECT_TRUE(f.events.empty());
  EXPECT_EQ(f.warnings(), 0);
}

TEST(Tweens, PausedTweenOfARemovedObjectWaitsForResume) {
  Fixture f;
  const TweenPtr tw = f.tweens.to(f.obj, xTo(110));
  f.tweens.pause(tw);
  f.obj->removeSelf();
  f.frames({100, 200});
  // A paused tween is the exception to ending at the removal: it stays listed until a frame after
  // its resume finds the object gone, and then it warns once.
  EXPECT_EQ(f.tweens.activeCount(), 1u);
  EXPECT_EQ(f.warnings(), 0);
  f.tweens.resume(tw);
  f.frames({300});
  EXPECT_EQ(f.tweens.activeCount(), 0u);
  EXPECT_EQ(f.warnings(), 1);
}

TEST(Tweens, FromJumpsToTheGivenValueAndComesBack) {
  Fixture f;
  TweenParams p = xTo(100);
  p.alpha = 0;
  // The jump happens inside this call, before any frame. The parameters are also written to: they
  // are swapped for the former values, which become the targets, so a caller reusing the record
  // gets the way back. Halfway, x is (100 + 10) / 2 = 55.
  f.tweens.from(f.obj, p);
  EXPECT_EQ(f.obj->x, 100);
  EXPECT_EQ(f.obj->alpha, 0);
  EXPECT_EQ(p.x, 10);  // the caller's record now holds the former value
  EXPECT_EQ(p.alpha, 1);
  f.frames({250});
  EXPECT_NEAR(f.obj->x, 55, 1e-3);
  f.frames({500});
  EXPECT_EQ(f.obj->x, 10);
  EXPECT_EQ(f.obj->alpha, 1);
}

TEST(Tweens, FromWithDeltaOffsetsThenReturns) {
  Fixture f;
  TweenParams p = xTo(50);
  p.delta = true;
  f.tweens.from(f.obj, p);
  // The offset is applied at once, 10 + 50 = 60, and the record then holds the opposite offset
  // that leads back to 10.
  EXPECT_EQ(f.obj->x, 60);
  EXPECT_EQ(p.x, -50);
  f.frames({500});
  EXPECT_EQ(f.obj->x, 10);
}

TEST(Tweens, CancelStopsWhereItStandsWithoutCallbacks) {
  Fixture f;
  TweenParams p = xTo(110);
  p.onComplete = f.note("done");
  p.onFrac = game::TweenFrac{0.9, f.note("frac")};
  const TweenPtr tw = f.tweens.to(f.obj, p);
  f.frames({250});
  f.tweens.cancel(tw);
  f.tweens.cancel(tw);  // a second time finds nothing
  f.frames({400, 600});
  EXPECT_NEAR(f.obj->x, 60, 1e-3);
  EXPECT_TRUE(f.events.empty());
  EXPECT_FALSE(tw->isListed());
  f.tweens.pause(tw);  // an ended tween passed back changes nothing
  f.tweens.resume(tw);
  EXPECT_EQ(f.tweens.activeCount(), 0u);
}

TEST(Tweens, CancelAllLeavesEveryObjectWhereItStands) {
  Fixture f;
  std::vector<std::shared_ptr<eng::Rect>> objs;
  for (int i = 0; i < 3; ++i) {
    objs.push_back(f.engine.display().makeRect(nullptr, 0, 0, 10, 10));
    TweenParams p;
    p.y = 100.0 * (i + 1);
    p.onComplete = f.note("done");
    f.tweens.to(objs.back(), p);
  }
  f.frames({250});
  f.tweens.cancelAll();
  f.frames({600});
  EXPECT_EQ(f.tweens.activeCount(), 0u);
  // The targets are 100, 200 and 300 from 0, so half the time leaves them at 50, 100 and 150.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(objs[i]->y, 50.0 * (i + 1), 1e-3);
  EXPECT_TRUE(f.events.empty());
  // Cancelling all of them leaves the module usable, so a new tween is listed as usual.
  f.tweens.to(f.obj, xTo(110));
  EXPECT_EQ(f.tweens.activeCount(), 1u);
}

TEST(Tweens, PauseAllAndResumeAll) {
  Fixture f;
  auto other = f.engine.display().makeRect(nullptr, 0, 0, 10, 10);
  f.tweens.to(f.obj, xTo(110));
  TweenParams p;
  p.y = 100;
  f.tweens.to(other, p);
  f.frames({100});
  f.tweens.pauseAll();
  f.frames({1000});
  f.tweens.resumeAll();
  // Both ran 100 ms before the pause and 150 ms after the frame at 1000, which makes 250 of 500
  // ms, the halfway point.
  f.frames({1150});
  EXPECT_NEAR(f.obj->x, 60, 1e-3);
  EXPECT_NEAR(other->y, 50, 1e-3);
}

TEST(Tweens, CallbacksMayStartAndCancelTweens) {
  Fixture f;
  TweenPtr second;
  // Captured by reference because the handle is assigned only after the callback has been built;
  // by the time a frame completes the tween it is set.
  TweenPtr first;
  TweenParams p = xTo(110, 100);
  p.onComplete = [&](const eng::ObjectPtr& o) {
    f.tweens.cancel(first);  // its own, while completing: harmless
    TweenParams q;
    q.y = 100;
    q.time = 100;
    q.onStart = f.note("second-start");
    second = f.tweens.to(o, q);
  };
  first = f.tweens.to(f.obj, p);
  f.frames({100});
  EXPECT_TRUE(f.events.empty());  // a tween made during a frame waits for the next one
  EXPECT_EQ(f.tweens.activeCount(), 1u);
  // The second tween counts from the frame at 100 in which it was made, so its 100 ms are over at
  // 200.
  f.frames({150, 200});
  EXPECT_EQ(f.events, std::vector<std::string>{"second-start@110"});
  EXPECT_EQ(f.obj->y, 100);
}

TEST(Tweens, RunByTheEnginesFramesAndIgnoringItsTransitionCancels) {
  eng::Engine engine{eng::EngineConfig{}};
  Tweens tweens(engine);
  auto obj = engine.display().makeRect(nullptr, 0, 0, 10, 10);
  bool done = false;
  TweenParams p;
  p.x = 100;
  p.time = 1000;
  p.onComplete = [&](const eng::ObjectPtr&) { done = true; };
  tweens.to(obj, p);
  engine.advance(500);
  // The engine's own transitions are a separate list, and clearing it must not touch these tweens.
  engine.transitions().cancelAll();  // a scene exit
  EXPECT_NEAR(obj->x, 50, 1e-3);
  engine.advance(499);
  EXPECT_FALSE(done);
  engine.advance(1);
  EXPECT_TRUE(done);
  EXPECT_EQ(obj->x, 100);
}

TEST(Tweens, ModuleGoneBeforeItsTweensIsHarmless) {
  eng::Engine engine{eng::EngineConfig{}};
  auto obj = engine.display().makeRect(nullptr, 0, 0, 10, 10);
  TweenPtr kept;
  {
    Tweens tweens(engine);
    TweenParams p = xTo(100);
    // A callback holding its own tween: the module must still let both go.
    p.onComplete = [&kept](const eng::ObjectPtr&) { kept.reset(); };
    kept = tweens.to(obj, p);
    // This callback owns the first tween, so a tween is held from inside the module as well as by
    // the handle outside the block.
    p.onComplete = [keep = kept](const eng::ObjectPtr&) {};
    tweens.to(obj, p);
  }
  // The frames go on after the module is destroyed, so it must have left nothing in the engine
  // that still steps its tweens; x stays at 0.
  engine.advance(600);
  EXPECT_EQ(obj->x, 0);
}

TEST(ScopedTweens, HoldStillWhileTheirScopeIsPausedAndEndLaterByAsMuch) {
  Fixture f;
  eng::Scope scope{f.engine};
  auto beside = f.engine.display().makeRect(nullptr, 10, 0, 40, 40);
  TweenParams p = xTo(110, 500);
  p.onComplete = f.note("scoped");
  f.tweens.to(scope, f.obj, p);
  // The same record is reused with another callback, and each tween keeps the one it was given.
  p.onComplete = f.note("beside");
  f.tweens.to(beside, p);
  f.frames({0, 100});
  scope.pause();
  f.frames({600, 1100});
  EXPECT_EQ(f.events, std::vector<std::string>{"beside@110"});
  EXPECT_NEAR(f.obj->x, 30, 1e-3);
  scope.resume();
  // The scoped tween had run 100 ms and stood still from 100 to 1100. Now it has 100 + 300 = 400
  // of 500 ms, so x is 90, and it ends at 1500, 1000 ms after it would have without the pause.
  f.frames({1400});
  EXPECT_NEAR(f.obj->x, 90, 1e-3);
  f.frames({1500});
  EXPECT_EQ(f.events, (std::vector<std::string>{"beside@110", "scoped@110"}));
}

// The scope ends from another tween's callback in the middle of a round: its tweens later in that round
// neither move nor call back, nothing of them stays listed, and nothing is said.
TEST(ScopedTweens, EndWithTheirScopeEvenInTheMiddleOfARound) {
  Fixture f;
  // Held by pointer so that the test can destroy the scope while tweens are still running.
  auto scope = std::make_unique<eng::Scope>(f.engine);
  TweenParams ender = xTo(50, 200);
  ender.onFrac = game::TweenFrac{0.5, [&](const eng::ObjectPtr&) { scope->end(); }};
  // Made first so that its callback ends the scope before the round at 100 reaches the two scoped
  // tweens.
  f.tweens.to(f.engine.display().makeRect(nullptr, 0, 0, 4, 4), ender);
  auto a = f.engine.display().makeRect(nullptr, 10, 0, 4, 4);
  auto b = f.engine.display().makeRect(nullptr, 10, 0, 4, 4);
  for (const auto& o : {a, b}) {
    TweenParams p = xTo(110, 200);
    p.onFrac = game::TweenFrac{0.5, f.note("frac")};
    p.onComplete = f.note("done");
    f.tweens.to(*scope, o, p);
  }
  f.frames({0, 50});
  EXPECT_NEAR(a->x, 35, 1e-3);
  f.frames({100});
  EXPECT_TRUE(scope->ended());
  // The value from 50 ms, 10 + 100 * 50 / 200 = 35; a step in this round would have made it 60.
  EXPECT_NEAR(a->x, 35, 1e-3) << "stepped after its scope ended in the same round";
  EXPECT_EQ(f.tweens.activeCount(), 1u);
  // A tween given to an ended scope is inert; destroying the scope afterwards is harmless.
  EXPECT_FALSE(f.tweens.to(*scope, a, xTo(0))->isListed());
  // The ending callback refers to this pointer, but its fraction has already fired, so the frames
  // below do not call it again.
  scope.reset();
  f.frames({200, 400});
  EXPECT_TRUE(f.events.empty());
  EXPECT_EQ(f.tweens.activeCount(), 0u);
  EXPECT_NEAR(b->x, 35, 1e-3);
  EXPECT_EQ(f.warnings(), 0);
}

TEST(ScopedTweens, AModuleGoneBeforeTheScopeLeavesTheScopeNothingToRun) {
  eng::Engine engine{eng::EngineConfig{}};
  eng::Scope scope{engine};
  auto obj = engine.display().makeRect(nullptr, 0, 0, 10, 10);
  {
    Tweens tweens(engine);
    tweens.to(scope, obj, xTo(100, 1000));
    engine.advance(100);
  }
  // The scope outlives the module that ran its tweens, so these calls have to find nothing left to
  // reach.
  scope.pause();
  scope.resume();
  scope.end();
  engine.advance(2000);
  EXPECT_LT(obj->x, 100);
}

TEST(Tweens, NoObjectGivesAnInertTween) {
  Fixture f;
  // Even without an object a usable handle comes back, so callers can pass it on to cancel without
  // testing it first.
  const TweenPtr tw = f.tweens.to(nullptr, xTo(10));
  EXPECT_FALSE(tw->isListed());
  f.tweens.cancel(tw);
  f.frames({100});
  EXPECT_EQ(f.tweens.activeCount(), 0u);
}

}  // namespace
