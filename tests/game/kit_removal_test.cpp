// An object removed in the middle of its work: its kit tween, its transition, its timer and its drag all
// end with it, silently, and the finger it held is free again.
#include <gtest/gtest.h>

#include "KitFixture.h"
#include "engine/core/Console.h"
#include "engine/runtime/Scope.h"
#include "game/common/comp_drag.h"
#include "game/common/comp_easingx.h"

namespace game {
namespace {

using test::KitFixture;

TEST(Removal, AnObjectRemovedMidWorkLeavesNothingRunningAndNoWarning) {
  for (const bool removeGroup : {false, true}) {
    SCOPED_TRACE(removeGroup ? "its group removed" : "the object removed");
    KitFixture k;
    auto& e = k.e();
    auto group = e.display().makeGroup(k.view().get());
    auto tile = e.display().makeRect(group.get(), 100, 100, 40, 40);
    e.console().clear();
    int calls = 0;
    auto count = [&calls](auto&&...) { ++calls; };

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
    drag.attach(tile);

    e.touch(eng::TouchPhase::Began, 100, 100);
    e.touch(eng::TouchPhase::Moved, 110, 100);
    k.f.advance(450);
    const int before = calls;
    (removeGroup ? eng::ObjectPtr(group) : eng::ObjectPtr(tile))->removeSelf();

    EXPECT_EQ(k.g().tweens->activeCount(), 0u) << "the tween went at once";
    EXPECT_TRUE(life.ended());
    EXPECT_EQ(e.input().focus(), nullptr);
    EXPECT_FALSE(drag.isDragging());
    EXPECT_EQ(ends, std::vector<DragEnd>{DragEnd::Removed});
    e.touch(eng::TouchPhase::Moved, 200, 100);
    e.touch(eng::TouchPhase::Ended, 200, 100);
    k.f.advance(3000);
    EXPECT_EQ(calls, before);
    EXPECT_EQ(e.transitions().activeCount(), 0u);
    EXPECT_EQ(e.timers().activeCount(), 0u);
    EXPECT_FALSE(e.console().contains("Object Missing"));
    EXPECT_FLOAT_EQ(tile->x, 110) << "the rest of the touch moved nothing";
  }
}

}  // namespace
}  // namespace game
