// The kit's drag: grab offset, clamp, throttle, a cancelled touch, removal mid-drag, refusal, one finger
// at a time; and drop targets by overlap and by distance.
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "game/common/comp_drag.h"

namespace game {
namespace {

using eng::TouchPhase;

// A 40 x 40 square centred at (100, 100) in a group that may be moved and scaled, a log of what the drag
// reported, and a button under everything that counts the touches that begin on it.
struct Rig {
  // The engine comes first because the members after it are built from it, and it is destroyed
  // last, after the drag. The display objects are made from back to front, so below lies under the
  // rest and sibling starts in front of obj. A test feeds touches to the engine, the drag moves
  // obj and reports through its callbacks, and the log keeps those reports in order for
  // comparison.
  eng::Engine e{eng::EngineConfig{}};
  std::shared_ptr<eng::Rect> below = e.display().makeRect(nullptr, 240, 160, 480, 320);
  std::shared_ptr<eng::Group> parent = e.display().makeGroup();
  std::shared_ptr<eng::Rect> obj = e.display().makeRect(parent.get(), 100, 100, 40, 40);
  std::shared_ptr<eng::Rect> sibling = e.display().makeRect(parent.get(), 300, 100, 40, 40);
  Drag drag{e};
  std::vector<std::string> log;
  int fellThrough = 0;

  Rig() {
    below->addTouchListener([this](const eng::TouchEvent& t) {
      if (t.phase == TouchPhase::Began) ++fellThrough;
      return true;
    });
    drag.onBegin = [this](const DragEvent&) { log.push_back("begin"); };
    drag.onMoved = [this](const DragEvent& d) {
      // An entry such as moved@600:106 holds the clock time and the object's x, both cut to whole
      // numbers, so a single string shows when a report came and where.
      log.push_back("moved@" + std::to_string(int(e.nowMs())) + ":" + std::to_string(int(d.x)));
    };
    drag.onEnd = [this](const DragEvent& d) {
      // Indexed by the value of the end reason, so this order must follow the enum's.
      static const char* names[] = {"released", "cancelled", "removed"};
      log.push_back(names[static_cast<int>(d.reason)]);
    };
    drag.attach(obj);
  }
  void touch(TouchPhase p, float x, float y, int id = 0) { e.touch(p, x, y, id); }
};

struct DragCase {
  const char* name;
  // Runs after the drag is attached, so these cases also show that options and handlers set later
  // still take effect. May be null.
  std::function<void(Rig&)> setup;
  std::function<void(Rig&)> play;  // touches, frames
  float x, y;                      // where the object ends
  std::vector<std::string> log;
  bool focusAfter = false;  // the object still holds the focus at the end
};

// Lets the test framework print the case's name instead of its raw bytes. It is found by argument
// lookup, so it must stay in the namespace of DragCase.
void PrintTo(const DragCase& c, std::ostream* os) {
  *os << c.name;
}

class DragCases : public ::testing::TestWithParam<DragCase> {};

TEST_P(DragCases, MoveTheObjectAndReportAsTheyShould) {
  const DragCase& c = GetParam();
  Rig r;
  // Calling an empty std::function throws, and several cases have no setup.
  if (c.setup) c.setup(r);
  c.play(r);
  EXPECT_FLOAT_EQ(r.obj->x, c.x);
  EXPECT_FLOAT_EQ(r.obj->y, c.y);
  EXPECT_EQ(r.log, c.log);
  // Ended drags must have given up the focus, while cases that stop in the middle of a drag must
  // still hold it.
  EXPECT_EQ(r.e.input().focus() == r.obj, c.focusAfter);
}

const DragCase kDragCases[] = {
    {"GrabOffsetKeptSoTheObjectDoesNotJump",
     nullptr,
     [](Rig& r) {
       // The grab is 15 right of the centre and 10 above it. The object keeps that offset: the
       // finger at (135, 140) puts it at (120, 150).
       r.touch(TouchPhase::Began, 115, 90);  // off the centre
       r.touch(TouchPhase::Moved, 135, 140);
       r.touch(TouchPhase::Ended, 135, 140);
     },
     120,
     150,
     {"begin", "moved@0:120", "released"}},
    {"CentreOnTheFinger",
     [](Rig& r) { r.drag.options.centreOnFinger = true; },
     [](Rig& r) {
       // The same touches as above, but the grab offset is dropped and the centre lands on the
       // finger at (135, 140).
       r.touch(TouchPhase::Began, 115, 90);
       r.touch(TouchPhase::Moved, 135, 140);
     },
     135,
     140,
     {"begin", "moved@0:135"},
     true},
    {"ScaledParentMovesInItsOwnUnits",
     [](Rig& r) {
       r.parent->setScale(0.5f);
       r.parent->x = 40;
     },
     [](Rig& r) {
       r.touch(TouchPhase::Began, 95, 50);  // the square's centre on the screen
       // The finger goes 10 right and 5 up on the screen. At half scale that is 20 and 10 in the
       // parent's units, so the object goes from (100, 100) to (120, 90).
       r.touch(TouchPhase::Moved, 105, 45);
     },
     120,
     90,
     {"begin", "moved@0:120"},
     true},
    {"ClampedToItsLimits",
     [](Rig& r) { r.drag.options.clamp = [] {
                    return eng::Bounds{0, 0, 150, 120};
                  }; },
     [](Rig& r) {
       r.touch(TouchPhase::Began, 100, 100);
       // Each axis is limited separately: 400 becomes 150 and -50 becomes 0. The report carries
       // the limited x, not the finger's.
       r.touch(TouchPhase::Moved, 400, -50);
     },
     150,
     0,
     {"begin", "moved@0:150"},
     true},
    {"OffsetHoldsItUpAndLeftOfTheFinger",
     [](Rig& r) {
       r.drag.options.offsetX = -20;
       r.drag.options.offsetY = -20;
     },
     [](Rig& r) {
       r.touch(TouchPhase::Began, 100, 100);
       // Grabbed at the centre, the object would follow to (110, 100); the offset of -20 on both
       // axes makes that (90, 80).
       r.touch(TouchPhase::Moved, 110, 100);
     },
     90,
     80,
     {"begin", "moved@0:90"},
     true},
    {"ThrottledToOneReportAWindowAndNoneWhileHeldStill",
     [](Rig& r) { r.drag.options.throttleMs = 500; },
     [](Rig& r) {
       r.touch(TouchPhase::Began, 100, 100);
       // Moves arrive at 100, 200 and so on up to 1200 ms, with x from 101 to 112. The first is
       // reported at once and the next when 500 ms have passed, at 600 and 1100. Only reports are
       // held back: the object itself follows every move and ends at 112.
       for (int i = 1; i <= 12; ++i) {
         r.e.advance(100);
         r.touch(TouchPhase::Moved, 100.0f + i, 100);
       }
       r.e.advance(2000);  // held still: nothing more
       r.touch(TouchPhase::Ended, 112, 100);
     },
     112,
     100,
     {"begin", "moved@100:101", "moved@600:106", "moved@1100:111", "released"}},
    {"ACancelledTouchEndsLikeARelease",
     nullptr,
     [](Rig& r) {
       r.touch(TouchPhase::Began, 100, 100);
       r.touch(TouchPhase::Moved, 130, 100);
       // Suspending the app cancels the touch in progress; the drag must end and free the focus,
       // or it would swallow the next touch.
       r.e.systemEvent(eng::SystemEventType::Suspend);
       r.touch(TouchPhase::Began, 300, 100);  // the next touch is free to start anywhere
     },
     130,
     100,
     {"begin", "moved@0:130", "cancelled"}},
    {"RemovedMidDragGivesUpTheFocus",
     nullptr,
     [](Rig& r) {
       r.touch(TouchPhase::Began, 100, 100);
       r.touch(TouchPhase::Moved, 120, 100);
       // The drag ends with the reason removed and the object keeps its last place; the later
       // touches find nothing to move.
       r.obj->removeSelf();
       r.touch(TouchPhase::Moved, 200, 100);
       r.touch(TouchPhase::Ended, 200, 100);
     },
     120,
     100,
     {"begin", "moved@0:120", "removed"}},
    {"RefusedTouchFallsThrough",
     [](Rig& r) { r.drag.canBegin = [](const eng::TouchEvent&) { return DragStart::PassThrough; }; },
     [](Rig& r) {
       r.touch(TouchPhase::Began, 100, 100);
       r.touch(TouchPhase::Moved, 150, 100);
       // The button underneath saw the start of the touch, so the refusal did not consume it.
       EXPECT_EQ(r.fellThrough, 1);
     },
     100,
     100,
     {}},
    {"SwallowedTouchMovesNothing",
     [](Rig& r) { r.drag.canBegin = [](const eng::TouchEvent&) { return DragStart::Swallow; }; },
     [](Rig& r) {
       r.touch(TouchPhase::Began, 100, 100);
       r.touch(TouchPhase::Moved, 150, 100);
       // Swallow refuses the drag as well, but keeps the touch from the button underneath.
       EXPECT_EQ(r.fellThrough, 0);
     },
     100,
     100,
     {}},
    {"AnotherFingerIsIgnored",
     nullptr,
     [](Rig& r) {
       r.touch(TouchPhase::Began, 100, 100, 0);
       eng::TouchEvent second;
       second.phase = TouchPhase::Began;
       second.id = 1;
       // Handed straight to the object, bypassing the input routing. The second finger's touch
       // counts as taken, yet it must neither restart the drag nor move the object to 400.
       EXPECT_TRUE(r.obj->deliverTouch(second));
       second.phase = TouchPhase::Moved;
       second.x = 400;
       r.obj->deliverTouch(second);
       r.touch(TouchPhase::Moved, 110, 100, 0);
     },
     110,
     100,
     {"begin", "moved@0:110"},
     true},
    {"ReleaseByTheOwnerEndsItSilently",
     nullptr,
     [](Rig& r) {
       r.drag.onMove = [&r](const DragEvent& d) {
         // Releases from inside the drag's own callback. The object still ends at 120, the place
         // of that move, but neither a moved report nor an end is logged and the later moves have
         // no effect.
         if (d.x >= 120) r.drag.release();
         return true;
       };
       r.touch(TouchPhase::Began, 100, 100);
       r.touch(TouchPhase::Moved, 120, 100);
       r.touch(TouchPhase::Moved, 160, 100);
       r.touch(TouchPhase::Ended, 160, 100);
     },
     120,
     100,
     {"begin"}},
};

// The case names become test names, so they have to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, DragCases, ::testing::ValuesIn(kDragCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Drag, ComesToTheFrontAndADestroyedDragLeavesTheObjectInert) {
  Rig r;
  r.touch(TouchPhase::Began, 100, 100);
  // The sibling was created later and was in front, so only the start of the drag can have made
  // obj the last child.
  EXPECT_EQ(r.parent->childAt(r.parent->childCount() - 1), r.obj);
  r.touch(TouchPhase::Ended, 100, 100);
  // On the heap so that it can be destroyed before its object; its listener would otherwise call
  // into a dead drag.
  auto other = std::make_unique<Drag>(r.e);
  other->attach(r.sibling);
  other.reset();
  EXPECT_FALSE(r.sibling->hasTouchListeners());
  // Detaching does the same while the drag itself lives on: the touches that follow leave the
  // object at 100.
  r.drag.detach();
  r.touch(TouchPhase::Began, 100, 100);
  r.touch(TouchPhase::Moved, 150, 100);
  EXPECT_FLOAT_EQ(r.obj->x, 100);
}

TEST(DropTargets, OverlapTakesTheFirstHitAndDistanceTheNearestStrictlyWithinReach) {
  eng::Engine e{eng::EngineConfig{}};
  auto& d = e.display();
  auto tile = d.makeRect(nullptr, 100, 100, 20, 20);
  auto farm = d.makeRect(nullptr, 120, 100, 20, 20);   // shares the edge x = 110
  auto sea = d.makeRect(nullptr, 100, 115, 20, 20);    // overlaps too, but comes second
  auto apart = d.makeRect(nullptr, 131, 100, 20, 20);  // one unit clear of the tile
  DropTargets overlap;
  // The order of adding decides among several hits. The tile spans 90 to 110: apart starts at 121
  // and misses, farm touches at 110 and wins over sea, which also overlaps.
  for (const auto& t : {apart, farm, sea}) overlap.add(t);
  EXPECT_EQ(overlap.targetOf(*tile), farm);
  // A removed target is passed over without having to be taken off the list.
  farm->removeSelf();
  EXPECT_EQ(overlap.targetOf(*tile), sea);

  // Here the distance between centres decides, with a reach of 20; apart, at 31, is out of reach
  // even though it was added first.
  DropTargets near(DropTargets::Test::Distance, 20);
  for (const auto& t : {apart, sea}) near.add(t);
  EXPECT_EQ(near.targetOf(*tile), sea);  // 15 away, against 31
  sea->y = 120;                          // exactly 20: not within reach
  // Nothing within reach gives null, so a caller must be ready for a drop on no target.
  EXPECT_EQ(near.targetOf(*tile), nullptr);
}

}  // namespace
}  // namespace game
