// An object removed in the middle of its work: its kit tween, its transition, its timer and its drag all
// end with it, silently, and the finger it held is free again, wherever in a frame the removal comes.
#include <gtest/gtest.h>

#include <ostream>

#include "KitFixture.h"
#include "engine/core/Console.h"
#include "engine/runtime/Scope.h"
#include "game/common/comp_drag.h"
#include "game/common/comp_easingx.h"

namespace game {
namespace {

using test::KitFixture;

// What removes the object, at 450 ms: the test between frames, or something else's callback in a frame.
enum class RemovedBy { Test, Timer, Transition, AnotherTween, ItsOwnDragMove };

struct RemovalCase {
  const char* name;
  RemovedBy by;
  bool removeGroup;  // the object's group goes instead of the object
};

void PrintTo(const RemovalCase& c, std::ostream* os) {
  *os << c.name;
}

class Removal : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(Removal, LeavesNothingRunningAndNoWarning) {
  const RemovalCase& c = GetParam();
  KitFixture k;
  auto& e = k.e();
  auto group = e.display().makeGroup(k.view().get());
  auto tile = e.display().makeRect(group.get(), 100, 100, 40, 40);
  e.console().clear();
  int calls = 0;
  auto count = [&calls](auto&&...) { ++calls; };
  int before = -1;
  auto remove = [&] {
    if (before >= 0) return;
    before = calls;
    (c.removeGroup ? eng::ObjectPtr(group) : eng::ObjectPtr(tile))->removeSelf();
  };

  // Work of the others, made first so that within each kind it comes before the tile's.
  auto other = e.display().makeRect(k.view().get(), 300, 100, 10, 10);
  switch (c.by) {
    case RemovedBy::Timer:
      e.after(450, [&](int) { remove(); });
      break;
    case RemovedBy::Transition:
      e.wait(450, remove);
      break;
    case RemovedBy::AnotherTween: {
      TweenParams p;
      p.x = 400;
      p.time = 900;
      p.onFrac = TweenFrac{0.5, [&](const eng::ObjectPtr&) { remove(); }};
      k.g().tweens->to(other, p);
      break;
    }
    case RemovedBy::Test:
    case RemovedBy::ItsOwnDragMove:
      break;
  }

  TweenParams fade;
  fade.alpha = 0;
  fade.time = 1000;
  fade.onComplete = count;
  k.g().tweens->to(tile, fade);
  eng::TransitionSpec spin;
  spin.rotation = 90;
  spin.timeMs = 1000;
  spin.onComplete = count;
  e.to(tile, spin);
  e.afterWhile(tile, 100, count, 0);
  e.waitOn(tile, 800, count, "tileTimer");
  eng::Scope life{e};
  life.endWith(tile);
  life.wait(900, count);
  Drag drag{e};
  std::vector<DragEnd> ends;
  drag.onEnd = [&ends](const DragEvent& d) { ends.push_back(d.reason); };
  drag.onMoved = [&](const DragEvent& d) {
    ++calls;
    if (c.by == RemovedBy::ItsOwnDragMove && d.x >= 120) remove();
  };
  drag.attach(tile);

  e.touch(eng::TouchPhase::Began, 100, 100);
  e.touch(eng::TouchPhase::Moved, 110, 100);
  k.f.advance(450);
  if (c.by == RemovedBy::Test) remove();
  if (c.by == RemovedBy::ItsOwnDragMove) e.touch(eng::TouchPhase::Moved, 120, 100);
  k.f.advance(20);
  ASSERT_GE(before, 0) << "nothing removed the object";
  const float xAtRemoval = tile->x;

  EXPECT_EQ(k.g().tweens->activeCount(), c.by == RemovedBy::AnotherTween ? 1u : 0u);
  EXPECT_TRUE(life.ended());
  EXPECT_EQ(e.input().focus(), nullptr);
  EXPECT_FALSE(drag.isDragging());
  EXPECT_EQ(ends, std::vector<DragEnd>{DragEnd::Removed});
  e.touch(eng::TouchPhase::Moved, 200, 100);
  e.touch(eng::TouchPhase::Ended, 200, 100);
  k.f.advance(3000);
  EXPECT_EQ(calls, before);
  EXPECT_EQ(k.g().tweens->activeCount(), 0u);
  EXPECT_EQ(e.transitions().activeCount(), 0u);
  EXPECT_EQ(e.timers().activeCount(), 0u);
  EXPECT_FALSE(e.console().contains("Object Missing"));
  EXPECT_FALSE(e.console().contains(std::string(eng::Console::kFaultPrefix)));
  EXPECT_FLOAT_EQ(tile->x, xAtRemoval) << "the rest of the touch moved it";
}

INSTANTIATE_TEST_SUITE_P(Where, Removal,
                         ::testing::Values(RemovalCase{"BetweenFrames", RemovedBy::Test, false},
                                           RemovalCase{"ItsGroupBetweenFrames", RemovedBy::Test, true},
                                           RemovalCase{"InATimer", RemovedBy::Timer, false},
                                           RemovalCase{"ItsGroupInATransition", RemovedBy::Transition, true},
                                           RemovalCase{"InAnotherTween", RemovedBy::AnotherTween, false},
                                           RemovalCase{"InItsOwnDragMove", RemovedBy::ItsOwnDragMove, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
