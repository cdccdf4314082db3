// Easing at exact times, transitions and their cancellation, timers shorter than a frame.
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"

namespace eng {
namespace {

TEST(Easing, ValuesAtExactTimes) {
  struct Case {
    Easing e;
    double t, expected;
  };
  // The Out curves mirror the In ones as 1 - in(1 - t): OutQuart at 0.5 is 1 - 0.0625 = 0.9375.
  // OutExpo at 1.0 has its own row because the bare formula 1 - 2^-10 gives about 0.99902, which
  // the 1e-6 tolerance rejects, so the end has to land on 1.
  const Case cases[] = {
      {Easing::Linear, 0.25, 0.25},
      {Easing::InQuad, 0.5, 0.25},
      {Easing::OutQuad, 0.5, 0.75},
      {Easing::InQuart, 0.5, 0.0625},
      {Easing::OutQuart, 0.5, 0.9375},
      {Easing::InExpo, 0.5, 0.03125},
      {Easing::OutExpo, 0.5, 0.96875},
      {Easing::InSine, 0.5, 1 - std::sqrt(0.5)},
      {Easing::OutSine, 0.5, std::sqrt(0.5)},
      {Easing::OutCirc, 0.5, std::sqrt(0.75)},
      {Easing::InBack, 0.5, -0.0876975},
      {Easing::OutBack, 0.5, 1.0876975},
      {Easing::OutExpo, 1.0, 1.0},
      {Easing::InBack, 0.0, 0.0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(ease(c.e, c.t), c.expected, 1e-6) << static_cast<int>(c.e) << " at " << c.t;
  EXPECT_EQ(easingByName("outExpo"), Easing::OutExpo);
  EXPECT_EQ(easingByName("outBounce"), Easing::OutBounce);
  // An unknown name yields an empty optional rather than a fallback curve, so callers have to
  // check before using the result.
  EXPECT_FALSE(easingByName("outWobble").has_value());
}

struct Fixture {
  // Has to stay above rect: members are initialised in declaration order, and rect is made through
  // this engine's display.
  Engine engine{EngineConfig{}};
  std::shared_ptr<Rect> rect = engine.display().makeRect(nullptr, 0, 0, 10, 10);
};

TEST(Transitions, MoveWithDelayAndStartAfterTheDelay) {
  Fixture f;
  bool started = false, done = false;
  TransitionSpec s;
  s.x = 100;
  s.timeMs = 1000;
  s.delayMs = 500;
  s.onStart = [&] { started = true; };
  s.onComplete = [&] { done = true; };
  f.engine.to(f.rect, s);
  f.engine.advance(400);
  EXPECT_FALSE(started);
  EXPECT_FLOAT_EQ(f.rect->x, 0);
  // The clock is now at 600 ms, so with the 500 ms delay taken off, 100 of 1000 ms have run and x
  // is near 100 * 0.1 = 10. That also pins the default easing as close to linear here.
  f.engine.advance(200);  // 100 ms into the motion
  EXPECT_TRUE(started);
  EXPECT_NEAR(f.rect->x, 10, 1.0);
  f.engine.advance(1000);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(f.rect->x, 100);
}

// The value is written inside to(), but onComplete is held back until a frame runs, so code
// following the to() call runs before its own completion callback.
TEST(Transitions, ZeroTimeLandsAtOnceAndCompletesOnTheNextFrame) {
  Fixture f;
  bool done = false;
  TransitionSpec s;
  s.x = 42;
  s.timeMs = 0;
  s.onComplete = [&] { done = true; };
  f.engine.to(f.rect, s);
  EXPECT_FLOAT_EQ(f.rect->x, 42);
  EXPECT_FALSE(done);
  f.engine.runFrame();
  EXPECT_TRUE(done);
}

TEST(Transitions, CancelByHandleTagObjectAndAllKeepsValuesAndTimers) {
  enum Way { Handle, Tag, Object, All };
  for (Way way : {Handle, Tag, Object, All}) {
    Fixture f;
    // The control object: its motion has no tag and a different target, so cancelling by handle,
    // tag or object must leave it running, and only All may stop it.
    auto other = f.engine.display().makeRect(nullptr, 0, 0, 5, 5);
    bool done = false, otherDone = false;
    int timerFired = 0;
    TransitionSpec s;
    s.x = 100;
    s.timeMs = 1000;
    s.tag = "overlayTimer1";
    s.onComplete = [&] { done = true; };
    const auto h = f.engine.to(f.rect, s);
    TransitionSpec o;
    o.y = 50;
    o.timeMs = 1000;
    o.onComplete = [&] { otherDone = true; };
    f.engine.to(other, o);
    // Due at 700 ms, after the cancel at 500 ms, so it can fire only if cancelling transitions
    // leaves the timers alone.
    f.engine.after(700, [&](int) { ++timerFired; });
    f.engine.advance(500);
    const float xAtCancel = f.rect->x;
    switch (way) {
      case Handle:
        f.engine.transitions().cancel(h);
        break;
      case Tag:
        f.engine.transitions().cancelTag("overlayTimer1");
        break;
      case Object:
        f.engine.transitions().cancelObject(f.rect.get());
        break;
      case All:
        f.engine.transitions().cancelAll();
        break;
    }
    // Takes the clock to 1500 ms, past the 1000 ms end of both motions; a cancelled one that was
    // still alive would have moved x and called onComplete by now.
    f.engine.advance(1000);
    EXPECT_FALSE(done) << way;
    EXPECT_FLOAT_EQ(f.rect->x, xAtCancel) << way;
    EXPECT_EQ(otherDone, way != All) << way;
    EXPECT_EQ(timerFired, 1) << "timers survive a cancel of transitions, way " << way;
  }
}

TEST(Transitions, RemovedTargetEndsSilently) {
  Fixture f;
  bool done = false;
  TransitionSpec s;
  s.alpha = 0;
  s.onComplete = [&] { done = true; };
  f.engine.to(f.rect, s);
  f.engine.advance(100);
  // The fixture still holds a shared_ptr to the rect, so it is removal from the display that ends
  // the transition, not destruction of the object. The count of 0 below shows that the entry is
  // dropped, not just silenced.
  f.rect->removeSelf();
  f.engine.advance(1000);
  EXPECT_FALSE(done);
  EXPECT_EQ(f.engine.transitions().activeCount(), 0u);
}

TEST(Transitions, WaitPauseAndResumeByTag) {
  Fixture f;
  int done = 0;
  f.engine.wait(
      1000, [&] { ++done; }, "clockTimer");
  f.engine.advance(500);
  // A wait is kept among the transitions, so its tag works here. Pause and resume are both given
  // the current time, and the 2000 ms between them must not count: 500 + 400 = 900 ms is still
  // short of 1000, and 200 more passes it.
  f.engine.transitions().pauseTag("clockTimer", f.engine.nowMs());
  f.engine.advance(2000);
  EXPECT_EQ(done, 0);
  f.engine.transitions().resumeTag("clockTimer", f.engine.nowMs());
  f.engine.advance(400);
  EXPECT_EQ(done, 0);
  f.engine.advance(200);
  EXPECT_EQ(done, 1);
}

TEST(Transitions, CallbacksMayStartAndCancelTransitions) {
  Fixture f;
  std::vector<int> order;
  TransitionSpec a;
  a.x = 10;
  a.timeMs = 100;
  TransitionHandle second = 0;
  a.onComplete = [&] {
    order.push_back(1);
    TransitionSpec b;
    b.x = 20;
    b.timeMs = 100;
    b.onComplete = [&] { order.push_back(2); };
    // Starts a transition from inside another's completion, while the engine is still stepping.
    // The first ends at about 100 ms and this one at about 200, so the cancel at 150 ms catches it
    // midway and 2 is never logged.
    second = f.engine.to(f.rect, b);
  };
  f.engine.to(f.rect, a);
  f.engine.advance(150);
  EXPECT_EQ(order, (std::vector<int>{1}));
  f.engine.transitions().cancel(second);
  f.engine.advance(500);
  EXPECT_EQ(order, (std::vector<int>{1}));
}

TEST(Timers, IterationsShorterThanAFrameAllFireInTheirFrame) {
  struct Case {
    double period;
    int iterations;
    double after;
    int expected;
  };
  // Due steps are counted by time, not by frame: 200 / 10 = 20 firings, where one per frame would
  // give 12. A step due exactly at the end counts, the iteration limit caps the total, and 0
  // iterations means no limit.
  const Case cases[] = {
      {10, 40, 200, 20},  // 12 frames of 16.7 ms: every 10 ms step due by then
      {10, 40, 400, 40},  // all forty, and no more
      {5, 20, 50, 10},   {500, 1, 499, 0}, {500, 1, 501, 1}, {100, 0, 1000, 10},  // forever
  };
  for (const auto& c : cases) {
    Engine e{EngineConfig{}};
    int fired = 0;
    e.after(
        c.period, [&](int) { ++fired; }, c.iterations);
    e.advance(c.after);
    EXPECT_EQ(fired, c.expected) << c.period << " x " << c.iterations << " after " << c.after;
  }
}

TEST(Timers, CancelFromInsideStopsTheRest) {
  Engine e{EngineConfig{}};
  int fired = 0;
  // Declared ahead of the call because the callback captures it by reference; it is read only when
  // the timer fires, after the assignment.
  TimerHandle h = 0;
  h = e.after(
      5,
      [&](int n) {
        ++fired;
        // Firings are numbered from 1. With a 5 ms period the third falls at 15 ms, inside the
        // first frame, so the timer is cancelled while its own callback runs. All 20 would
        // otherwise be done by 100 ms.
        if (n == 3) e.timers().cancel(h);
      },
      20);
  e.advance(200);
  EXPECT_EQ(fired, 3);
}

TEST(FrameListeners, RunInOrderAndMayRemoveThemselves) {
  Engine e{EngineConfig{}};
  std::vector<std::string> log;
  ListenerId a = 0;
  a = e.addFrameListener([&](const FrameEvent&) {
    log.push_back("a");
    e.removeFrameListener(a);
  });
  e.addFrameListener(
      [&](const FrameEvent& fe) { log.push_back("b@" + std::to_string(static_cast<int>(fe.timeMs))); });
  // Exactly two frames, at 16.67 and 33.33 ms, which the integer cast in the second listener
  // truncates to 16 and 33.
  e.advance(1000.0 / 60 * 2);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b@16", "b@33"}));
}

// A frame calls the listeners it began with that are still there when their turn comes: one removed by an
// earlier one is not called, one added waits for the next frame, and one that removes itself keeps what
// it holds to the end of its call. A few listeners and more than a frame keeps at hand alike.
TEST(FrameListeners, AFrameCallsThoseItBeganWithThatAreStillThere) {
  for (const int n : {3, 40}) {
    SCOPED_TRACE(n);
    Engine e{EngineConfig{}};
    std::vector<std::string> log, expected;
    std::vector<ListenerId> ids(static_cast<size_t>(n));
    bool added = false;
    for (int i = 0; i < n; ++i) {
      const std::string name = "#" + std::to_string(i);
      // The name is captured by value so that it lives in the closure itself; reading it after the
      // listener has removed itself checks that the closure outlives the removal.
      ids[static_cast<size_t>(i)] = e.addFrameListener([&, i, name](const FrameEvent&) {
        if (i == 0 && !added) {
          added = true;
          // Listener 1 goes before its first turn, so it never logs. The ids are all filled in by
          // then, since no frame runs until the loop has ended.
          e.removeFrameListener(ids[1]);
          e.addFrameListener([&](const FrameEvent&) { log.push_back("late"); });
        }
        if (i == n - 1) e.removeFrameListener(ids[static_cast<size_t>(i)]);
        log.push_back(name);  // after its own removal, for the last one
      });
    }
    e.advance(1000.0 / 60 * 2);
    for (int frame = 0; frame < 2; ++frame) {
      // For n = 3 this builds #0, #2 for the first frame and #0, late for the second: the last
      // listener logs once and is gone, and the late one comes after those added before it.
      for (int i = 0; i < n - (frame == 0 ? 0 : 1); ++i)
        if (i != 1) expected.push_back("#" + std::to_string(i));
      if (frame == 1) expected.push_back("late");
    }
    EXPECT_EQ(log, expected);
  }
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

TEST(Keys, NewestListenerFirstUntilOneHandles) {
  Engine e{EngineConfig{}};
  std::vector<std::string> log;
  // The comma expression logs first and then returns true, meaning handled, which stops the key
  // from going to older listeners.
  e.addKeyListener([&](const KeyEvent& k) { return log.push_back("stack:" + k.keyName), true; });
  // Handles only "back". For "volumeUp" it logs and returns false, so the key passes on to the
  // older listener, which is why both names appear in the log for it.
  const auto card = e.addKeyListener(
      [&](const KeyEvent& k) { return log.push_back("card:" + k.keyName), k.keyName == "back"; });
  EXPECT_TRUE(e.key("back"));
  EXPECT_TRUE(e.key("volumeUp"));
  e.removeKeyListener(card);
  EXPECT_TRUE(e.key("back"));
  EXPECT_EQ(log, (std::vector<std::string>{"card:back", "card:volumeUp", "stack:volumeUp", "stack:back"}));
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

TEST(Timers, ABoundTimerStopsOnceItsObjectHasBeenRemoved) {
  Engine e{EngineConfig{}};
  auto g = e.display().makeGroup();
  int fired = 0;
  e.afterWhile(
      g, 10, [&](int) { ++fired; }, 40);
  e.advance(100);
  // Some of the 40 firings are still to come at this point, as 100 ms covers about 10 of them, so
  // an unchanged count later means the removal stopped the timer. The test still holds g, so being
  // removed is enough.
  const int before = fired;
  g->removeSelf();
  e.advance(1000);
  EXPECT_EQ(fired, before);
  EXPECT_EQ(e.timers().activeCount(), 0u);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// When a frame next has work with no input meanwhile: the loop sleeps until then.
TEST(NextWork, TimersWaitsMotionsAndHooksSayWhenTheNextFrameIsDue) {
  Fixture f;
  Engine& e = f.engine;
  e.advance(100);
  const double t0 = e.nowMs();
  EXPECT_FALSE(e.nextWorkMs()) << "nothing runs";

  const auto wait = e.wait(500, [] {});
  ASSERT_TRUE(e.nextWorkMs());
  EXPECT_DOUBLE_EQ(*e.nextWorkMs(), t0 + 500) << "a wait only has its end";
  // The start time is passed in explicitly, so the timer is due at t0 + 200, ahead of the wait at
  // t0 + 500.
  const auto timer = e.timers().after(
      200, [] {}, t0);
  EXPECT_DOUBLE_EQ(*e.nextWorkMs(), t0 + 200) << "the sooner of the two";
  e.timers().pause(timer, t0);
  EXPECT_DOUBLE_EQ(*e.nextWorkMs(), t0 + 500) << "a paused timer waits for its resume";
  e.transitions().cancel(wait);

  TransitionSpec s;
  s.x = 100;
  s.timeMs = 300;
  s.delayMs = 250;
  e.to(f.rect, s);
  EXPECT_DOUBLE_EQ(*e.nextWorkMs(), t0 + 250) << "a delayed motion wakes the loop at its start";
  // 300 ms is 50 past the delay, so the motion is running; a due time at or before now means that
  // a frame is wanted at once.
  e.advance(300);
  EXPECT_LE(*e.nextWorkMs(), e.nowMs()) << "a motion under way moves its object every frame";
  // 700 ms in total, beyond the motion's end at 250 + 300 = 550.
  e.advance(400);
  EXPECT_FALSE(e.nextWorkMs()) << "the motion over, only the paused timer is left";
  EXPECT_FLOAT_EQ(f.rect->x, 100);

  // A hook given no busy rule works every frame; one that says it has nothing does not wake the loop.
  bool busy = false;
  // The second callback is the busy rule. It is consulted when nextWorkMs() is asked, so flipping
  // the flag changes the answer with no frame in between.
  const auto quiet = e.addFrameListener([](const FrameEvent&) {},
                                        [&busy]() -> std::optional<double> {
                                          if (!busy) return std::nullopt;
                                          return Engine::kEveryFrame;
                                        });
  EXPECT_FALSE(e.nextWorkMs());
  busy = true;
  EXPECT_LE(*e.nextWorkMs(), e.nowMs());
  e.removeFrameListener(quiet);
  const auto always = e.addStep([](double) {});
  EXPECT_LE(*e.nextWorkMs(), e.nowMs());
  e.removeHook(always);
  EXPECT_FALSE(e.nextWorkMs());

  // A motion whose object went: the next step ends it.
  auto gone = e.display().makeRect(nullptr, 0, 0, 5, 5);
  // The spec is reused with its x and 300 ms duration; only the delay changes.
  s.delayMs = 1000;
  e.to(gone, s);
  EXPECT_DOUBLE_EQ(*e.nextWorkMs(), e.nowMs() + 1000);
  // Removal brings the due time forward from 1000 ms ahead to now, so that the loop wakes to drop
  // the dead motion instead of sleeping through its delay.
  gone->removeSelf();
  EXPECT_LE(*e.nextWorkMs(), e.nowMs());
}

}  // namespace
}  // namespace eng
