// Hit-testing, propagation and focus of touches, and taps.
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"

namespace eng {
namespace {

// One engine of its own for each test, with its display at hand and one log that the listeners
// share, so a test reads the whole order of delivery off a single list. An entry is the listener's
// name and the number of the phase: 0 began, 1 moved, 2 ended, and 3 for a touch cut short by a
// suspend. The listeners hold this struct's address, so it must stay in place while touches are
// sent.
struct Tree {
  Engine engine{EngineConfig{}};
  // Taken from the engine above and so declared after it: members are initialised in the order of
  // their declaration.
  Display& d = engine.display();
  std::vector<std::string> log;

  // A listener that records its name and the phase, and answers `stop`.
  void listen(const ObjectPtr& o, const std::string& name, bool stop) {
    // Name and answer are copied into the listener, since it runs long after this call has
    // returned.
    o->addTouchListener([this, name, stop](const TouchEvent& e) {
      log.push_back(name + ":" + std::to_string(static_cast<int>(e.phase)));
      return stop;
    });
  }
  // Press and release at one point with no engine time between them. A listener that takes both
  // logs two entries, so tests of exact entries send the phases themselves.
  void tapAt(float x, float y) {
    engine.touch(TouchPhase::Began, x, y);
    engine.touch(TouchPhase::Ended, x, y);
  }
};

// Visibility is asked of the object and its ancestors, alpha of the object alone, and
// isHitTestable lifts both for the object but not for a hidden ancestor.
TEST(Input, DeliveryFollowsVisibilityAlphaAndHitTestability) {
  struct Case {
    const char* what;
    bool visible;
    float alpha;
    bool hitTestable;
    bool parentVisible;
    bool reached;
  };
  const Case cases[] = {
      {"plain", true, 1, false, true, true},
      {"alpha 0 takes nothing", true, 0, false, true, false},
      {"alpha 0.01 counts as visible", true, 0.01f, false, true, true},
      {"alpha 0 but hit-testable", true, 0, true, true, true},
      {"hidden", false, 1, false, true, false},
      {"hidden but hit-testable", false, 1, true, true, true},
      {"hidden ancestor blocks", true, 1, false, false, false},
      {"hidden ancestor blocks the hit-testable too", true, 1, true, false, false},
  };
  for (const auto& c : cases) {
    Tree t;
    auto g = t.d.makeGroup();
    g->isVisible = c.parentVisible;
    auto r = t.d.makeRect(g.get(), 100, 100, 50, 50);
    r->isVisible = c.visible;
    r->alpha = c.alpha;
    r->isHitTestable = c.hitTestable;
    t.listen(r, "r", true);
    // A rect is placed by its centre, so this one covers 75 to 125 both ways and 110, 90 is inside
    // it.
    t.tapAt(110, 90);
    EXPECT_EQ(!t.log.empty(), c.reached) << c.what;
  }
}

// Unlike a hidden group, a group with alpha 0 still lets touches through: its alpha is not carried
// down to the children when they are tested.
TEST(Input, GroupAlphaDoesNotBlockChildren) {
  Tree t;
  auto g = t.d.makeGroup();
  g->alpha = 0;
  auto r = t.d.makeRect(g.get(), 100, 100, 50, 50);
  t.listen(r, "r", true);
  t.tapAt(100, 100);
  EXPECT_FALSE(t.log.empty());
}

// All the objects cover 100, 100 and every listener answers false, so the event runs through the
// whole stack. Later siblings lie in front, and strip hears it right after its child slide, before
// surface beneath them.
TEST(Input, PropagatesFrontToBackAndGroupsAfterTheirChildren) {
  Tree t;
  auto surface = t.d.makeRect(nullptr, 100, 100, 200, 200);  // lower sibling
  auto strip = t.d.makeGroup();
  auto slide = t.d.makeRect(strip.get(), 100, 100, 100, 100);
  auto front = t.d.makeRect(nullptr, 100, 100, 20, 20);
  t.listen(surface, "surface", false);
  t.listen(strip, "strip", false);
  t.listen(slide, "slide", false);
  t.listen(front, "front", false);
  t.engine.touch(TouchPhase::Began, 100, 100);
  EXPECT_EQ(t.log, (std::vector<std::string>{"front:0", "slide:0", "strip:0", "surface:0"}));

  // A listener answering true stops the event there.
  Tree u;
  auto low = u.d.makeRect(nullptr, 10, 10, 20, 20);
  // Made second at the same place, so it is in front and asked first; its true keeps the event
  // from low.
  auto high = u.d.makeRect(nullptr, 10, 10, 20, 20);
  u.listen(low, "low", false);
  u.listen(high, "high", true);
  u.engine.touch(TouchPhase::Began, 10, 10);
  EXPECT_EQ(u.log, (std::vector<std::string>{"high:0"}));
}

TEST(Input, ListenerThatRemovesItsOwnObjectLetsTheTouchGoOn) {
  Tree t;
  auto below = t.d.makeRect(nullptr, 50, 50, 40, 40);
  auto balloon = t.d.makeRect(nullptr, 50, 50, 40, 40);
  t.listen(below, "below", false);
  // The listener captures by reference, and balloon itself is empty by the time of the touch, so
  // it finds its object through this instead.
  std::weak_ptr<Rect> weakBalloon = balloon;
  balloon->addTouchListener([&](const TouchEvent&) {
    t.log.push_back("balloon");
    if (auto b = weakBalloon.lock()) b->removeSelf();
    return false;
  });
  // With the test's own reference gone, the object can be freed once the listener has taken it off
  // the display; the expired check below relies on it.
  balloon.reset();
  t.engine.touch(TouchPhase::Began, 50, 50);
  EXPECT_EQ(t.log, (std::vector<std::string>{"balloon", "below:0"}));
  EXPECT_TRUE(weakBalloon.expired());
  t.log.clear();
  // The release is hit-tested afresh, so it goes to what now lies at the point.
  t.engine.touch(TouchPhase::Ended, 50, 50);
  EXPECT_EQ(t.log, (std::vector<std::string>{"below:2"}));
}

// The piece covers 40 to 60 and takes the focus while its Began is being delivered. The move to
// 200 is far outside it and still arrives.
TEST(Input, FocusTakesEveryLaterEventUntilReleased) {
  Tree t;
  auto piece = t.d.makeRect(nullptr, 50, 50, 20, 20);
  auto other = t.d.makeRect(nullptr, 300, 200, 50, 50);
  t.listen(other, "other", true);
  piece->addTouchListener([&](const TouchEvent& e) {
    t.log.push_back("piece:" + std::to_string(static_cast<int>(e.phase)));
    if (e.phase == TouchPhase::Began) t.engine.input().setFocus(piece);
    // Releasing counts from the next event on: the move to 300 is not handed on to other, although
    // other covers that point.
    if (e.phase == TouchPhase::Moved && e.x > 250) t.engine.input().clearFocus();
    return true;
  });
  t.engine.touch(TouchPhase::Began, 50, 50);
  t.engine.touch(TouchPhase::Moved, 200, 150);  // off the piece, still delivered to it
  t.engine.touch(TouchPhase::Moved, 300, 200);  // releases the focus during this move
  t.engine.touch(TouchPhase::Ended, 300, 200);  // now hit-tested normally
  EXPECT_EQ(t.log, (std::vector<std::string>{"piece:0", "piece:1", "piece:1", "other:2"}));
}

// The focus does not keep a removed object in play: the touch goes to b, found by its position.
TEST(Input, FocusOnARemovedObjectFallsBackToHitTesting) {
  Tree t;
  auto a = t.d.makeRect(nullptr, 50, 50, 20, 20);
  auto b = t.d.makeRect(nullptr, 200, 200, 20, 20);
  t.listen(b, "b", true);
  t.engine.input().setFocus(a);
  a->removeSelf();
  t.engine.touch(TouchPhase::Began, 200, 200);
  EXPECT_EQ(t.log, (std::vector<std::string>{"b:0"}));
}

// The last argument tells the fingers apart. Every point here lies inside the rect, so it is the
// id alone that keeps finger 2 out of the log.
TEST(Input, SecondFingerIsIgnoredWhileOneIsFollowed) {
  Tree t;
  auto r = t.d.makeRect(nullptr, 100, 100, 300, 300);
  t.listen(r, "r", true);
  t.engine.touch(TouchPhase::Began, 10, 10, 1);
  t.engine.touch(TouchPhase::Began, 20, 20, 2);
  t.engine.touch(TouchPhase::Moved, 25, 25, 2);
  t.engine.touch(TouchPhase::Ended, 20, 20, 1);
  EXPECT_EQ(t.log, (std::vector<std::string>{"r:0", "r:2"}));
}

// The blocker is in front, and invisible but hit-testable, so it takes the tap and its true keeps
// it from below, as with touches.
TEST(Input, TapsFollowShortTouchesAndHaveTheirOwnPropagation) {
  Tree t;
  auto below = t.d.makeRect(nullptr, 100, 100, 100, 100);
  auto blocker = t.d.makeRect(nullptr, 100, 100, 100, 100);
  blocker->alpha = 0;
  blocker->isHitTestable = true;
  int belowTaps = 0, blockerTaps = 0;
  below->addTapListener([&](const TapEvent&) { return ++belowTaps, true; });
  blocker->addTapListener([&](const TapEvent&) { return ++blockerTaps, true; });
  t.tapAt(100, 100);
  EXPECT_EQ(blockerTaps, 1);
  EXPECT_EQ(belowTaps, 0);
  // A drag is no tap.
  t.engine.touch(TouchPhase::Began, 60, 60);
  // Both ends lie inside the blocker, which covers 50 to 150; it is the 60 units between them that
  // make this no tap.
  t.engine.touch(TouchPhase::Ended, 120, 60);
  EXPECT_EQ(blockerTaps, 1);
}

// The listener hears one closing event, phase 3 rather than 2, so it can tell a broken-off touch
// from a release, and no finger is followed afterwards.
TEST(Input, SuspendCancelsTheTouchUnderWay) {
  Tree t;
  auto r = t.d.makeRect(nullptr, 100, 100, 100, 100);
  t.listen(r, "r", true);
  t.engine.touch(TouchPhase::Began, 100, 100);
  t.engine.systemEvent(SystemEventType::Suspend);
  EXPECT_EQ(t.log, (std::vector<std::string>{"r:0", "r:3"}));
  EXPECT_FALSE(t.engine.input().touchActive());
}

// The child is 400 wide in a window of 100, so a hit on the child's own rectangle is not enough:
// the point must be in the window too, as 120, 120 is and 300, 300 is not.
TEST(Input, ContainersClipHitsToTheirWindow) {
  Tree t;
  auto c = t.d.makeContainer(nullptr, 100, 100);
  c->x = 100;
  c->y = 100;
  auto inside = t.d.makeRect(c.get(), 0, 0, 400, 400);
  t.listen(inside, "in", true);
  t.tapAt(300, 300);
  EXPECT_TRUE(t.log.empty());
  t.tapAt(120, 120);
  EXPECT_FALSE(t.log.empty());
}

// Unrotated, the bar covers x 50 to 150 and y 95 to 105; turned by 90 degrees the two ranges
// change places. So 140, 100 now misses and 100, 140 hits.
TEST(Input, RotatedObjectsAreHitByTheirOwnRectangle) {
  Tree t;
  auto r = t.d.makeRect(nullptr, 100, 100, 100, 10);
  r->rotation = 90;
  t.listen(r, "r", true);
  t.tapAt(140, 100);  // inside the unrotated box only
  EXPECT_TRUE(t.log.empty());
  t.tapAt(100, 140);
  EXPECT_FALSE(t.log.empty());
}

}  // namespace
}  // namespace eng
