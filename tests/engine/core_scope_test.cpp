// Lifetimes and pauses: the removal signal, scopes ended anywhere in a frame, scene visits, named waits
// bound to a group, and subtrees paused while the rest runs.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Scope.h"

namespace eng {
namespace {

// Drives an Engine by advance(), touches and keys, and records through captured counters, logs and
// times which deferred callbacks ran. The first tests remove objects or end a Scope and then keep
// the engine running, so a callback that outlived its owner would show up in those records. The
// scene and named-wait tests do the same with a scene's visit and with a group as the owner. The
// pause tests compare finishing times: work paused for a while must finish later by exactly that
// while. They run on 20 ms frames, which makes the expected times exact.
TEST(RemovalSignal, EverySignalOfTheSubtreeRunsOnceAfterTheWholeSubtreeIsMarked) {
  Engine e{EngineConfig{}};
  auto outer = e.display().makeGroup();
  auto inner = e.display().makeGroup(outer.get());
  auto leaf = e.display().makeRect(inner.get(), 0, 0, 4, 4);
  auto sibling = e.display().makeRect(outer.get(), 0, 0, 4, 4);
  auto other = e.display().makeRect(nullptr, 0, 0, 4, 4);
  std::vector<std::string> ran;
  // The leaf's signal finds its whole tree removed already, and may remove more.
  leaf->onRemoved([&] {
    ran.push_back("leaf");
    EXPECT_TRUE(outer->isRemoved() && inner->isRemoved() && sibling->isRemoved());
    // Removing an unrelated object from inside a signal must work while the first removal is still
    // under way. That is how "other" gets into the log although nothing outside this callback
    // removes it.
    other->removeSelf();
  });
  // A signal taken off while the removal is under way, before its turn, does not run.
  const ListenerId late = inner->onRemoved([&] { ran.push_back("taken off"); });
  outer->onRemoved([&] {
    ran.push_back("outer");
    // This relies on the outer group's signal running before the inner group's. In the opposite
    // order "taken off" would already be in the log and the comparison below would fail.
    inner->removeListener(late);
  });
  other->onRemoved([&] { ran.push_back("other"); });
  const ListenerId dropped = sibling->onRemoved([&] { ran.push_back("dropped"); });
  sibling->removeListener(dropped);

  outer->removeSelf();
  // A second removal of the same object must not send the signals again, or "outer" and "leaf"
  // would stand twice in the log.
  outer->removeSelf();
  // Sorting leaves the order of the signals out of the comparison, so only which ones ran, and how
  // often, is checked.
  std::sort(ran.begin(), ran.end());
  EXPECT_EQ(ran, (std::vector<std::string>{"leaf", "other", "outer"}));
  EXPECT_TRUE(other->isRemoved());
  // An object already removed takes no new signal: the id is 0 and the callback is not kept.
  EXPECT_EQ(leaf->onRemoved([&] { ran.push_back("late"); }), 0u);
}

// Where in a frame the scope is ended, by something that does not belong to it.
enum class EndAt { BetweenFrames, FrameStart, Timer, Transition, FrameListener, CompletionPump, Touch, Key };

struct EndCase {
  const char* name;
  EndAt at;
};

// GoogleTest finds this function by argument-dependent lookup and prints the case's name on a
// failure instead of the raw bytes of the struct. It must therefore stay in the namespace of
// EndCase.
void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.name;
}

class ScopeEnd : public ::testing::TestWithParam<EndCase> {};

// Everything made through the scope is due in the frame at 100 ms; the scope ends at one point of that
// frame. Whatever runs after that point would be a fault; afterwards nothing of it is left in the engine.
TEST_P(ScopeEnd, NothingMadeThroughItRunsAfterItsEnd) {
  const EndCase& c = GetParam();
  Engine e{EngineConfig{}};
  auto scope = std::make_unique<Scope>(e);
  // The reference serves for calls after the end but dies with scope.reset() further down, so
  // nothing may use it past that point. The callbacks go through the pointer instead, which is
  // null by then.
  Scope& s = *scope;
  auto target = e.display().makeRect(nullptr, 50, 50, 20, 20);
  auto holder = e.display().makeGroup();
  auto ender = e.display().makeRect(nullptr, 200, 200, 20, 20);
  int afterEnd = 0;
  int ran = 0;
  // Every callback given to the scope leads here. A run counts as late if the scope has ended or
  // has been destroyed, so one counter covers both stages.
  auto probe = [&] {
    ++ran;
    if (!scope || scope->ended()) ++afterEnd;
  };
  // Frame hooks call this again on each frame from 100 ms on, also after the scope is destroyed,
  // hence the null check. Repeated calls also check that ending twice does no harm.
  auto finish = [&] {
    if (scope) scope->end();
  };
  // The enders are made before the scope's work, so within a kind they come first.
  std::vector<ListenerId> hooks;
  switch (c.at) {
    case EndAt::FrameStart:
      hooks.push_back(e.addFrameStart([&](double now) {
        if (now >= 100) finish();
      }));
      break;
    case EndAt::Timer:
      e.after(100, [&](int) { finish(); });
      break;
    case EndAt::Transition:
      e.wait(100, finish);
      break;
    case EndAt::FrameListener:
      e.addFrameListener([&](const FrameEvent& f) {
        if (f.timeMs >= 100) finish();
      });
      break;
    case EndAt::CompletionPump:
      hooks.push_back(e.addCompletionPump([&](double now) {
        if (now >= 100) finish();
      }));
      break;
    case EndAt::Touch:
      // The comma expression ends the scope first and then answers true for the touch.
      ender->addTouchListener([&](const TouchEvent&) { return finish(), true; });
      break;
    case EndAt::Key:
      e.addKeyListener([&](const KeyEvent&) { return finish(), true; });
      break;
    case EndAt::BetweenFrames:
      break;
  }

  TransitionSpec move;
  move.x = 90;
  move.timeMs = 100;
  // The start callback is a probe too, so the transition can report both in the first 50 ms and at
  // its completion.
  move.onStart = probe;
  move.onComplete = probe;
  s.to(target, move);
  s.wait(100, probe);
  s.waitOn(holder, 100, probe, "named");
  s.after(100, [&](int) { probe(); });
  s.afterOn(
      holder, 50, [&](int) { probe(); }, 0);
  s.onFrame([&](const FrameEvent&) { probe(); });
  s.onKey([&](const KeyEvent&) { return probe(), false; });
  s.onSystem([&](const SystemEvent&) { probe(); });
  s.listen(target, "onPing", [&](const Event&) { return probe(), false; });
  s.onTouch(target, [&](const TouchEvent&) { return probe(), false; });
  s.onRemoved(holder, probe);
  // The scope does not own the caller of a guarded callback; it only makes the wrapped function do
  // nothing once it has ended. The pump below calls it in every frame, even after scope.reset(),
  // so the wrapper must stay callable when its scope is gone.
  auto later = s.guard([&](int) { probe(); });
  // A completion of some service that comes later in the frame than everything else.
  hooks.push_back(e.addCompletionPump([&](double) { later(1); }));
  int cancelled = 0;
  // Stands for a foreign handle that the scope can only cancel. The count is reached through a
  // pointer, so it stays right even if the handle itself is copied.
  struct Handle {
    int* count;
    void cancel() const { ++*count; }
  };
  s.own(Handle{&cancelled});

  e.advance(50);
  const int before = ran;
  // Without this check the test would also pass if the scope's work never ran at all.
  EXPECT_GT(before, 0);
  // The three cases without a hook act here, at 50 ms, before the frame in which the 100 ms work
  // is due. The other cases end the scope during the next advance, which goes from 50 to 150 ms.
  if (c.at == EndAt::BetweenFrames) finish();
  if (c.at == EndAt::Touch) {
    e.touch(TouchPhase::Began, 200, 200);
    e.touch(TouchPhase::Ended, 200, 200);
  }
  if (c.at == EndAt::Key) e.key("back");
  e.advance(100);
  // Stops the test if the chosen ender never fired, since all later checks presume an ended scope.
  ASSERT_TRUE(s.ended());
  // After the end: input, events, removals and a scope destroyed at last reach nothing of it.
  e.touch(TouchPhase::Began, 50, 50);
  e.touch(TouchPhase::Ended, 50, 50);
  target->dispatchEvent("onPing");
  e.key("back");
  e.systemEvent(SystemEventType::Resume);
  holder->removeSelf();
  // An ended scope refuses new work: the id is 0, and the 500 ms that follow would expose a wait
  // that was started anyway.
  EXPECT_EQ(s.wait(10, probe), 0u);
  e.advance(500);
  scope.reset();
  e.advance(100);
  EXPECT_EQ(afterEnd, 0);
  // The owned handle is cancelled exactly once, although the scope was first ended and later
  // destroyed.
  EXPECT_EQ(cancelled, 1);
  // By now the ender's own wait or timer has finished as well, so anything still counted would be
  // left over from the scope.
  EXPECT_EQ(e.transitions().activeCount(), 0u);
  EXPECT_EQ(e.timers().activeCount(), 0u);
  for (ListenerId h : hooks) e.removeHook(h);
}

// The last argument turns each case's name into the test's suffix, so the names may hold only
// letters, digits and underscores and must differ from each other.
INSTANTIATE_TEST_SUITE_P(Points, ScopeEnd,
                         ::testing::Values(EndCase{"BetweenFrames", EndAt::BetweenFrames},
                                           EndCase{"FrameStart", EndAt::FrameStart},
                                           EndCase{"Timer", EndAt::Timer},
                                           EndCase{"Transition", EndAt::Transition},
                                           EndCase{"FrameListener", EndAt::FrameListener},
                                           EndCase{"CompletionPump", EndAt::CompletionPump},
                                           EndCase{"Touch", EndAt::Touch}, EndCase{"Key", EndAt::Key}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Scope, EndsWithItsObjectAndRunsItsCleanUpsOnceAndTransitionsOnCancel) {
  Engine e{EngineConfig{}};
  auto group = e.display().makeGroup();
  Scope s{e};
  // The scope now ends when the group is removed, and no call to end() is needed for that.
  s.endWith(group);
  int cleanups = 0, cancels = 0, done = 0;
  s.atEnd([&] { ++cleanups; });
  const uint64_t dropped = s.atEnd([&] { ++cleanups; });
  // A clean-up can be withdrawn by its id, so of the two registered only the first runs and the
  // count stays at 1.
  s.dropAtEnd(dropped);
  TransitionSpec spec;
  spec.timeMs = 1000;
  spec.alpha = 0;
  spec.onCancel = [&] { ++cancels; };
  spec.onComplete = [&] { ++done; };
  s.to(e.display().makeRect(nullptr, 0, 0, 4, 4), spec);
  e.advance(100);
  // At 100 of 1000 ms the transition is still running, so the end of the scope has to cancel it:
  // onCancel runs once and onComplete never does.
  group->removeSelf();
  EXPECT_TRUE(s.ended());
  s.end();
  e.advance(2000);
  EXPECT_EQ(cleanups, 1);
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(done, 0);
  // A clean-up given to an ended scope runs at once.
  s.atEnd([&] { ++cleanups; });
  EXPECT_EQ(cleanups, 2);
}

// The scope still holds a wait and a frame listener when the engine is destroyed. Ending it and
// asking it for another wait must then not reach into the dead engine.
TEST(Scope, OutlivingItsEngineIsHarmless) {
  auto e = std::make_unique<Engine>(EngineConfig{});
  Scope s{*e};
  s.wait(100, [] {});
  s.onFrame([](const FrameEvent&) {});
  e.reset();
  s.end();
  EXPECT_EQ(s.wait(10, [] {}), 0u);
}

// Ties its work to visit(), the scope of the current showing, and logs what happens to it. On exit
// that scope must have ended already, so a wait asked for there is refused with id 0.
class Visit : public Scene {
 public:
  explicit Visit(std::vector<std::string>& log) : log_(log) {}
  void create(const Value&) override {
    visit().wait(1000, [this] { log_.push_back("create's wait"); });
  }
  void enter(const Value&) override {
    visit().onFrame([this](const FrameEvent&) { ++frames; });
  }
  void exit() override {
    log_.push_back(visit().ended() ? "exit after the end" : "exit before the end");
    EXPECT_EQ(visit().wait(0, [this] { log_.push_back("wait made in exit"); }), 0u);
  }
  int frames = 0;

 private:
  std::vector<std::string>& log_;
};

TEST(Scope, ASceneVisitEndsBeforeItsExitAndTheNextVisitHasAFreshOne) {
  Engine e{EngineConfig{}};
  std::vector<std::string> log;
  for (const char* n : {"a", "b"})
    e.scenes().registerScene(n, [&log] { return std::make_unique<Visit>(log); });
  e.scenes().gotoScene("a");
  e.advance(100);
  e.scenes().gotoScene("b");
  e.advance(2000);
  // Scene "a" is left after 100 ms, so its 1000 ms wait is dropped and only its exit is logged.
  // The wait in the log belongs to "b", which stays long enough for it to fire.
  EXPECT_EQ(log, (std::vector<std::string>{"exit after the end", "create's wait"}));
  auto* a = static_cast<Visit*>(e.scenes().scene("a"));
  // Taken after "a" was left; the count must stand still for the next 500 ms, which proves that
  // the frame listener went with the visit.
  const int framesOfFirstVisit = a->frames;
  e.advance(500);
  EXPECT_EQ(a->frames, framesOfFirstVisit);
  // Back to "a", not purged: a new visit whose frame listener runs again.
  e.scenes().gotoScene("a");
  e.advance(100);
  EXPECT_FALSE(a->visit().ended());
  EXPECT_GT(a->frames, framesOfFirstVisit);
  // An overlay's visit ends when it is hidden.
  e.scenes().showOverlay("b");
  // The reference is taken before hiding, so the check reads the very visit that was on show.
  Scope& overlayVisit = e.scenes().scene("b")->visit();
  e.scenes().hideOverlay(false);
  EXPECT_TRUE(overlayVisit.ended());
}

TEST(NamedWaits, AWaitOnAGroupIsCancelledByItsNameThereOnlyAndGoesWithItsGroup) {
  Engine e{EngineConfig{}};
  auto pony = e.display().makeGroup();
  auto other = e.display().makeGroup();
  std::vector<std::string> fired;
  int cancels = 0;
  e.waitOn(
      pony, 100, [&] { fired.push_back("pony"); }, "ponyTimer");
  e.waitOn(
      other, 100, [&] { fired.push_back("other"); }, "ponyTimer");
  e.waitOn(
      pony, 100, [&] { fired.push_back("throttle"); }, "throttle");
  // Both the group and the name must match. The wait of the same name on the other group and the
  // differently named one on this group still fire.
  e.cancelWait(pony.get(), "ponyTimer");
  e.advance(200);
  EXPECT_EQ(fired, (std::vector<std::string>{"other", "throttle"}));
  // A wait written out as a transition with a delay and no duration, so that its onCancel can be
  // counted. Removing the group before the 100 ms are over must cancel it, not complete it.
  TransitionSpec s;
  s.delayMs = 100;
  s.timeMs = 0;
  s.onComplete = [&] { fired.push_back("late"); };
  s.onCancel = [&] { ++cancels; };
  s.tag = "ponyTimer";
  e.to(pony, s);
  pony->removeSelf();
  e.advance(200);
  EXPECT_EQ(fired.size(), 2u);
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(e.transitions().activeCount(), 0u);
}

// Frames of 20 ms fall on whole milliseconds, so times compare exactly.
EngineConfig exactFrames() {
  EngineConfig c;
  c.fps = 50;
  return c;
}

// Paused at 400 ms, the timer has 600 of its 1000 ms left. It is resumed at 2400 ms and therefore
// fires at 3000 ms.
TEST(Pause, TimersPauseByHandleAndCountNoTimeWhilePaused) {
  Engine e{exactFrames()};
  double firedAt = -1;
  const TimerHandle h = e.after(1000, [&](int) { firedAt = e.nowMs(); });
  e.advance(400);
  e.timers().pause(h, e.nowMs());
  EXPECT_TRUE(e.timers().isPaused(h));
  e.advance(2000);
  EXPECT_LT(firedAt, 0);
  e.timers().resume(h, e.nowMs());
  e.advance(1000);
  EXPECT_NEAR(firedAt, 3000, 1e-6);
}

// One of each kind of timed work, under `root`; each notes when it ends.
struct Work {
  Engine& e;
  std::map<std::string, double> ended;
  std::shared_ptr<Sprite> sprite;
  BodyPtr body;

  Work(Engine& engine, Physics& physics, const GroupPtr& root) : e(engine) {
    auto mover = e.display().makeRect(root.get(), 0, 0, 10, 10);
    TransitionSpec t;
    t.x = 100;
    t.timeMs = 1000;
    t.onComplete = note("transition");
    e.to(mover, t);
    e.waitOn(root, 1500, note("wait"), "gameTimer");
    e.afterWhile(root, 2000, [this](int) { note("timer")(); });
    auto sheet = std::make_shared<ImageSheet>("sheet.png", 40, 10,
                                              std::vector<SheetFrame>(4, SheetFrame{0, 0, 10, 10}), 40, 10);
    sprite = e.display().makeSprite(root.get(), sheet, {SpriteSequence{"run", {1, 2, 3, 4}, 1000, 2}});
    sprite->addSpriteListener([this](const SpriteEvent& ev) {
      if (ev.phase == SpritePhase::Ended) note("sprite")();
    });
    sprite->play(e.nowMs());
    auto ball = e.display().makeRect(root.get(), 0, 100, 10, 10);
    physics.start();
    physics.setGravity(0, 0);
    body = physics.addBody(ball, BodySpec{});
    body->setLinearVelocity(100, 0);  // crosses x 250 at 2.5 s
    // A moving body has no end of its own, so the first frame that finds it at x 250 or beyond
    // counts as its end. This listener is added to the engine itself, not to the group.
    e.addFrameListener([this, ball](const FrameEvent&) {
      if (ball->x >= 250 && !ended.count("body")) note("body")();
    });
  }
  // Returns a callback that stores the current engine time under the given name. Since emplace
  // keeps an existing entry, only the first end of each kind counts.
  std::function<void()> note(const std::string& what) {
    return [this, what] { ended.emplace(what, e.nowMs()); };
  }
};

// The same 10.5 s are run twice, once with the group paused from 500 to 5500 ms. The transition,
// for example, ends at 1000 ms in the plain run and at 6000 ms in the paused one. The dialog's
// fade starts at 500 ms outside the group and ends at 1500 ms in both. The body may be off by one
// 20 ms frame, because it is only looked at once per frame.
TEST(Pause, APausedSubtreeEndsAllItsWorkAsLateAsItWasPausedWhileTheRestRunsOn) {
  auto run = [](bool pause) {
    Engine e{exactFrames()};
    Physics physics{e};
    auto game = e.display().makeGroup();
    auto dialog = e.display().makeRect(nullptr, 0, 0, 10, 10);
    Work work{e, physics, game};
    double dialogDone = -1;
    e.advance(500);
    if (pause) e.pause(game);
    TransitionSpec fade;
    fade.alpha = 0;
    fade.timeMs = 1000;
    fade.onComplete = [&] { dialogDone = e.nowMs(); };
    e.to(dialog, fade);
    e.advance(5000);
    if (pause) e.resume(game);
    e.advance(5000);
    work.ended["dialog"] = dialogDone;
    return work.ended;
  };
  const auto plain = run(false);
  const auto paused = run(true);
  // Five kinds of work and the dialog make six entries; work that never ended would be missing
  // from the map.
  ASSERT_EQ(plain.size(), 6u);
  ASSERT_EQ(paused.size(), 6u);
  for (const auto& [what, at] : plain) {
    SCOPED_TRACE(what);
    if (what == "dialog")
      EXPECT_NEAR(paused.at(what), at, 1e-6);
    else
      EXPECT_NEAR(paused.at(what), at + 5000, what == "body" ? 20 : 1e-6);
  }
}

// The object lies under no paused group, so it is the scope alone that holds the work back. At the
// pause 200 of 1000 ms are used up; resumed at 3200 ms, the remaining 800 ms end at 4000 ms.
TEST(Pause, AScopePausesItsOwnWorkWhereverItIsAimed) {
  Engine e{exactFrames()};
  Scope s{e};
  auto obj = e.display().makeRect(nullptr, 0, 0, 4, 4);
  double waited = -1, moved = -1;
  int frames = 0;
  s.wait(1000, [&] { waited = e.nowMs(); });
  TransitionSpec t;
  t.x = 10;
  t.timeMs = 1000;
  t.onComplete = [&] { moved = e.nowMs(); };
  s.to(obj, t);
  s.onFrame([&](const FrameEvent&) { ++frames; });
  e.advance(200);
  s.pause();
  const int framesAtPause = frames;
  e.advance(3000);
  EXPECT_EQ(frames, framesAtPause);
  s.resume();
  e.advance(2000);
  EXPECT_NEAR(waited, 4000, 1e-6);
  EXPECT_NEAR(moved, 4000, 1e-6);
}

}  // namespace
}  // namespace eng
