// Bounding-box collisions and centre distances; timed waits that block touches and end on every cancel.
#include <gtest/gtest.h>

#include "KitFixture.h"
#include "game/Classes/Util/Collision.h"
#include "game/Classes/Util/Overlay.h"

namespace game {
namespace {

using test::KitFixture;

// Checks box collisions on plain rectangles, then timed waits on a running fixture. Rectangles are
// centred on their position by default, so this helper moves the anchor to the top-left corner and
// x, y, w and h read directly as bounds. The wait tests put a counting button under the blocker,
// start a wait, move the clock or cancel, and then tap to see whether touches get through again.
// They also look at the wait's group and its registry entry, which must both go when it ends.
std::shared_ptr<eng::Rect> box(eng::Engine& e, float x, float y, float w, float h) {
  auto r = e.display().makeRect(nullptr, x, y, w, h);
  r->anchorX = r->anchorY = 0;
  return r;
}

// Bounds are given as xMin, yMin, xMax, yMax, the form in which a collision is easiest to read;
// the test turns them into position and size.
struct BoxCase {
  const char* what;
  eng::Bounds a, b;
  bool collide;
};

TEST(Collision, BoxesOverlapWithEdgesCountingWhicheverComesFirst) {
  eng::Engine e{eng::EngineConfig{}};
  // Pairs on either side of the limit: boxes ending and starting at 10 collide, while a start at
  // 11 does not. The crossing bars overlap although neither has a corner inside the other, which a
  // test of corners alone would miss.
  const BoxCase cases[] = {
      {"share the right edge", {0, 0, 10, 10}, {10, 0, 20, 10}, true},
      {"one unit to the right", {0, 0, 10, 10}, {11, 0, 21, 10}, false},
      {"share the bottom edge", {0, 0, 10, 10}, {0, 10, 10, 20}, true},
      {"one unit below", {0, 0, 10, 10}, {0, 11, 10, 21}, false},
      {"share only a corner", {0, 0, 10, 10}, {10, 10, 20, 20}, true},
      {"inside", {0, 0, 100, 100}, {40, 40, 50, 50}, true},
      {"overlap on x only", {0, 0, 10, 10}, {5, 30, 15, 40}, false},
      {"crossing bars", {0, 40, 100, 50}, {40, 0, 50, 100}, true},
  };
  for (const auto& c : cases) {
    auto a = box(e, c.a.xMin, c.a.yMin, c.a.width(), c.a.height());
    auto b = box(e, c.b.xMin, c.b.yMin, c.b.width(), c.b.height());
    EXPECT_EQ(Collision::hasCollided(a.get(), b.get()), c.collide) << c.what;
    // The answer must not depend on the order of arguments; for the inside case the swap also
    // tests the small box against the one around it.
    EXPECT_EQ(Collision::hasCollided(b.get(), a.get()), c.collide) << c.what << ", other order";
  }
}

TEST(Collision, GroupsUseTheirScreenBoxesAndMissingObjectsAnswerFalse) {
  eng::Engine e{eng::EngineConfig{}};
  auto g = e.display().makeGroup(nullptr);
  g->x = 100;
  g->setScale(2);
  auto inGroup = box(e, 0, 0, 10, 10);
  g->insert(inGroup);  // covers 100..120 on the screen
  // The group maps its local 0..10 to 100 + 0 * 2 and 100 + 10 * 2. A box at 120 just touches that
  // edge and one at 121 misses it; with unscaled local coordinates both would miss.
  auto right = box(e, 120, 0, 5, 5), far = box(e, 121, 0, 5, 5);
  EXPECT_TRUE(Collision::hasCollided(g.get(), right.get()));
  EXPECT_FALSE(Collision::hasCollided(g.get(), far.get()));
  EXPECT_FALSE(Collision::hasCollided(nullptr, right.get()));
  EXPECT_FALSE(Collision::hasCollided(right.get(), nullptr));

  auto a = box(e, 0, 0, 10, 10), b = box(e, 30, 40, 10, 10);
  ASSERT_TRUE(Collision::distanceToCenter(a.get(), b.get()));
  // Centres at (5, 5) and (35, 45) lie 30 and 40 apart, so the distance is 50.
  EXPECT_FLOAT_EQ(*Collision::distanceToCenter(a.get(), b.get()), 50);
  EXPECT_FLOAT_EQ(*Collision::distanceToCenter(a.get(), a.get()), 0);
  // A missing object gives no distance at all, which stays distinct from the 0 of an object
  // measured against itself.
  EXPECT_FALSE(Collision::distanceToCenter(a.get(), nullptr));
  EXPECT_FALSE(Collision::distanceToCenter(nullptr, nullptr));
}

// A button of the scene under the waits, counting the touches and taps that reach it.
struct Target {
  // Fills the whole 480 x 320 content area, so any tap there reaches it unless something above
  // takes it. Both listeners capture this, so a Target must stay at its address for as long as
  // touches can arrive.
  explicit Target(KitFixture& k) {
    rect = k.e().display().makeRect(k.view().get(), 240, 160, 480, 320);
    rect->addTouchListener([this](const eng::TouchEvent& ev) {
      // A tap also delivers its end, so counting only the start keeps one tap at one touch.
      if (ev.phase == eng::TouchPhase::Began) ++touches;
      return true;
    });
    rect->addTapListener([this](const eng::TapEvent&) { return ++taps, true; });
  }
  std::shared_ptr<eng::Rect> rect;
  int touches = 0, taps = 0;
};

TEST(Overlay, ABlockingWaitSwallowsTouchesForItsTimeThenCallsBackAndGoes) {
  KitFixture k;
  Target t(k);
  int called = 0;
  auto w = Overlay::overlayAndWait(k.g(), 1000, [&] { ++called; });
  ASSERT_TRUE(w->gr);
  EXPECT_EQ(w->group->parent(), &k.e().stage()) << "above every scene";
  // A running wait is registered under its id, which is how Overlay::clean can find it.
  EXPECT_EQ(k.g().findState<OverlayState>()->global_overlays.count(w->id), 1u);
  k.f.advance(500);
  k.f.tap(100, 100);
  EXPECT_EQ(t.touches, 0);
  EXPECT_EQ(t.taps, 0);
  // Brackets the end: 500 + 480 = 980 is still too early, and 40 more makes 1020, past the 1000
  // asked for.
  k.f.advance(480);
  EXPECT_EQ(called, 0);
  k.f.advance(40);
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(w->group->isRemoved());
  EXPECT_TRUE(k.g().findState<OverlayState>()->global_overlays.empty());
  k.f.tap(100, 100);
  EXPECT_EQ(t.touches, 1);
  EXPECT_EQ(t.taps, 1);
  // Time enough for a repeated callback, had the timer not been finished.
  k.f.advance(2000);
  EXPECT_EQ(called, 1) << "once";
}

TEST(Overlay, IdsCountTheWaitsOfTheRunAndAWaitWithoutCallbackJustBlocks) {
  KitFixture k;
  Target t(k);
  auto a = Overlay::overlayAndWait(k.g(), 300);
  auto b = Overlay::overlayAndWait(k.g(), 300, nullptr, true);
  // An id is the clock's seconds, a dot and a running number. Both waits start within the same
  // second, so only the number keeps them apart as registry keys.
  const std::string secs = std::to_string(k.e().clock().wallSeconds());
  EXPECT_EQ(a->id, secs + ".1");
  EXPECT_EQ(b->id, secs + ".2");
  EXPECT_FALSE(b->gr) << "a hidden wait has no blocker";
  EXPECT_FALSE(b->group->isVisible);
  // The first wait blocks here; the hidden one beside it has nothing to block with.
  k.f.tap(10, 10);
  EXPECT_EQ(t.touches, 0);
  k.f.advance(340);
  EXPECT_TRUE(a->group->isRemoved());
  EXPECT_TRUE(b->group->isRemoved());
  k.f.tap(10, 10);
  EXPECT_EQ(t.touches, 1);
}

TEST(Overlay, AHiddenWaitLetsTouchesThroughAndStillCallsBack) {
  KitFixture k;
  Target t(k);
  bool called = false;
  Overlay::overlayAndWait(
      k.g(), 200, [&] { called = true; }, true);
  k.f.tap(50, 50);
  EXPECT_EQ(t.taps, 1);
  k.f.advance(240);
  EXPECT_TRUE(called);
}

struct CancelCase {
  const char* what;
  // Gets both the fixture and the wait, because some cancels go through the engine and others
  // through the wait or its group.
  std::function<void(KitFixture&, const std::shared_ptr<Wait>&)> cancel;
};

TEST(Overlay, AWaitEndsOnEveryKindOfCancelWithoutItsCallbackAndItsBlockerGoesWithIt) {
  // Every route must lead to the same cleanup. The tag is overlayTimer followed by the wait's id,
  // so it hits this one wait alone.
  const CancelCase cases[] = {
      {"cancel by tag",
       [](KitFixture& k, const auto& w) { k.e().transitions().cancelTag("overlayTimer" + w->id); }},
      {"cancel by object",
       [](KitFixture& k, const auto& w) { k.e().transitions().cancelObject(w->group.get()); }},
      {"cancel all (a scene exit)", [](KitFixture& k, const auto&) { k.e().transitions().cancelAll(); }},
      {"its group removed", [](KitFixture&, const auto& w) { w->group->removeSelf(); }},
      {"Overlay.clean", [](KitFixture& k, const auto&) { Overlay::clean(k.g()); }},
      {"the wait's clean", [](KitFixture&, const auto& w) { w->clean(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KitFixture k;
    Target t(k);
    int called = 0;
    auto w = Overlay::overlayAndWait(k.g(), 1000, [&] { ++called; });
    // Held on its own, so it can still be asked once the wait has given up its parts.
    auto blocker = w->gr->rect;
    k.f.advance(100);
    c.cancel(k, w);
    // At once, before any frame: the blocker no longer swallows.
    k.f.tap(100, 100);
    EXPECT_EQ(t.touches, 1);
    EXPECT_EQ(t.taps, 1);
    // The blocker must stop taking touches at once, but the checks for removed objects come only
    // after a short step.
    k.f.advance(20);
    EXPECT_TRUE(blocker->isRemoved());
    EXPECT_TRUE(w->group->isRemoved());
    EXPECT_TRUE(k.g().findState<OverlayState>()->global_overlays.empty());
    // Far past the original 1000 ms, so a timer that had merely been detached would still have
    // called back.
    k.f.advance(2000);
    EXPECT_EQ(called, 0);
    w->clean();  // harmless again
  }
}

TEST(Overlay, AWaitWithAnOwnerGoesWithItAndHoldsWhileItIsPaused) {
  KitFixture k;
  Target t(k);
  auto game = k.e().display().makeGroup(k.view().get());
  int called = 0;
  // The last argument is the owner: the wait pauses and disappears together with that group.
  auto w = Overlay::overlayAndWait(
      k.g(), 1000, [&] { ++called; }, false, game);
  k.f.advance(500);
  k.e().pause(game);
  // Twice the wait's whole length, yet none of it counts while the owner is paused. After
  // resuming, 500 + 480 = 980 is still short, and 40 more completes it.
  k.f.advance(2000);
  EXPECT_FALSE(w->hasEnded());
  k.e().resume(game);
  k.f.advance(480);
  EXPECT_EQ(called, 0);
  k.f.advance(40);
  EXPECT_EQ(called, 1);

  auto second = Overlay::overlayAndWait(
      k.g(), 1000, [&] { ++called; }, false, game);
  k.f.advance(100);
  // The owner goes before the second wait is over; the tap straight after shows the blocker is
  // gone without waiting for a frame.
  game->removeSelf();
  k.f.tap(100, 100);
  EXPECT_EQ(t.taps, 1) << "the blocker went with its owner";
  EXPECT_TRUE(second->group->isRemoved());
  k.f.advance(2000);
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(k.g().findState<OverlayState>()->global_overlays.empty());
}

// Clean ends every wait at once: none calls back, none blocks a touch any more, none is left in the
// registry. A second clean, or one with nothing to end, changes nothing: a wait made afterwards runs.
TEST(Overlay, CleanEndsEveryWaitAndAnotherCleanDoesNothing) {
  KitFixture k;
  Target t(k);
  int called = 0;
  std::vector<std::shared_ptr<Wait>> waits;
  // Waits of 500, 1000 and 1500 ms, the middle one hidden, so the clean meets both kinds.
  for (int i = 0; i < 3; ++i)
    waits.push_back(Overlay::overlayAndWait(
        k.g(), 500.0 * (i + 1), [&] { ++called; }, i == 1));
  k.f.tap(100, 100);
  EXPECT_EQ(t.touches, 0) << "blocked before the clean";
  Overlay::clean(k.g());
  for (const auto& w : waits) EXPECT_TRUE(w->group->isRemoved());
  EXPECT_TRUE(k.g().findState<OverlayState>()->global_overlays.empty());
  k.f.tap(100, 100);
  EXPECT_EQ(t.touches, 1) << "no blocker left";
  Overlay::clean(k.g());
  // Longer than the longest wait, so any timer that survived would have called back by now.
  k.f.advance(2000);
  EXPECT_EQ(called, 0);
  auto later = Overlay::overlayAndWait(k.g(), 300, [&] { ++called; });
  k.f.advance(400);
  EXPECT_EQ(called, 1) << "a wait after the cleans runs as any other";
  EXPECT_TRUE(later->group->isRemoved());
}

// The quiz leaves on the back key during a blocking wait; the menu that follows takes touches at once.
class ExitingScene : public eng::Scene {
 public:
  explicit ExitingScene(eng::Engine& e) : e_(e) {}
  // The wait ends by this call. Its blocker sits on the stage above all scenes, so removing the
  // scene's view alone would leave it there.
  void exit() override { e_.transitions().cancelAll(); }

 private:
  eng::Engine& e_;
};

TEST(Overlay, LeavingASceneDuringAWaitLeavesNoBlockerOnTheNextScene) {
  KitFixture k;
  auto& scenes = k.e().scenes();
  scenes.registerScene("quiz", [&k] { return std::make_unique<ExitingScene>(k.e()); });
  scenes.registerScene("menu", [] { return std::make_unique<test::KitScene>(); });
  eng::SceneOptions now;
  now.effect = eng::SceneEffect::None;
  now.timeMs = 0;
  scenes.gotoScene("quiz", now);
  k.f.advance(20);
  bool called = false;
  // No owner is passed, so nothing but the scene's exit ties this wait to the quiz.
  Overlay::overlayAndWait(k.g(), 3000, [&] { called = true; });
  k.f.advance(200);
  scenes.gotoScene("menu", now);  // what the quiz's back handler does
  int taps = 0;
  auto button = k.e().display().makeRect(scenes.scene("menu")->view().get(), 240, 160, 100, 100);
  button->addTapListener([&](const eng::TapEvent&) { return ++taps, true; });
  // Tapped without advancing the clock after the change, so a blocker lasting even one frame
  // longer would be caught.
  k.f.tap(240, 160);
  EXPECT_EQ(taps, 1);
  k.f.advance(4000);
  EXPECT_FALSE(called);
  EXPECT_TRUE(k.g().findState<OverlayState>()->global_overlays.empty());
}

}  // namespace
}  // namespace game
